// oraculix-skin new DIR [--vga | --screen WxH] [--blank]: a new skin folder, a copy of a
// shipped skin or a minimal one.
#include <algorithm>
#include <string_view>
#include <vector>

#include "device/host/file.h"
#include "device/host/host.h"
#include "device/host/output.h"
#include "skintool/commands/commands.h"
#include "skintool/files/output_file.h"
#include "skintool/files/shipped_skins.h"
#include "skintool/formats/bmp_writer.h"

namespace skintool {
namespace {

namespace host = device::host;
using host::PathKind;

constexpr char kHelp[] =
    "Usage: oraculix-skin new DIR [--vga | --screen WxH] [--blank]\n"
    "\n"
    "Makes DIR a new skin: a copy of the shipped default skin (240x320), or with --vga of\n"
    "the VGA skin (480x640), ready to edit. DIR must not exist yet or be empty: the skin is\n"
    "made beside it and put in its place in one step, so a command ended before that leaves\n"
    "no half skin. An empty DIR is replaced (its mode kept): a shell standing in it sees\n"
    "the skin after cd DIR.\n"
    "\n"
    "  --vga           copy the VGA skin (the same as --screen 480x640)\n"
    "  --screen WxH    the screen the skin is for: 240x320 or 480x640 copy the shipped skin\n"
    "                  of that screen; any other size needs --blank\n"
    "  --blank         a minimal skin that checks clean instead: one plain background of the\n"
    "                  screen's size, the shipped skin's two fonts and sound, the layout\n"
    "                  (form, answer area, colours) and one answer\n"
    "  --help          show this help\n";

// The largest screen a blank skin is made for: the program's own limit on a window's side
// is far beyond it, and a background of this size is 48 MiB.
constexpr int kLargestSide = 4096;

// No file of a shipped skin comes near this.
constexpr std::size_t kLargestSkinFile = 64 * 1024 * 1024;

bool CopyTree(const std::string& from, const std::string& to, device::OutputFailure& failure);

// Why an entry of a shipped skin that is no folder could not be read as a file.
const char* WhyNotCopied(PathKind kind) {
    switch (kind) {
        case PathKind::Missing:
            return "a link to nothing";
        case PathKind::Other:
            return "not a regular file";
        case PathKind::File:
        case PathKind::Folder:
            break;
    }
    return "it cannot be read, or is larger than the 64 MiB of a skin file";
}

// Copies one entry of a shipped skin: a folder with all it holds, anything else read as a
// file, so that what cannot be read (a link to nothing, a FIFO, a file past the bound) fails
// the copy instead of leaving the new skin without it.
bool CopyEntry(const std::string& source, const std::string& target,
               device::OutputFailure& failure) {
    const PathKind kind = host::KindOf(source);
    if (kind == PathKind::Folder) {
        if (!host::CreateFolder(target)) {
            failure = {target, host::LastError(), false};
            return false;
        }
        return CopyTree(source, target, failure);
    }
    std::vector<std::uint8_t> bytes;
    if (kind != PathKind::File || !device::ReadWholeHostFile(source, kLargestSkinFile, bytes)) {
        failure = {source, WhyNotCopied(kind), false};
        return false;
    }
    return device::CreateHostFile(
        target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        device::NewFileMode(), failure);
}

// Copies everything of from into the new folder to, which nobody else can reach until it is
// moved into place. What of from cannot be read is a failure naming it (in from), as what
// cannot be written is (in to).
bool CopyTree(const std::string& from, const std::string& to, device::OutputFailure& failure) {
    std::vector<std::string> names;
    if (!host::ReadFolder(from, names)) {
        failure = {from, host::LastError(), false};
        return false;
    }
    for (const std::string& name : names) {
        if (!CopyEntry(from + "/" + name, to + "/" + name, failure)) {
            return false;
        }
    }
    return true;
}

// The name of a file of the new skin as the user knows it, not the staged one.
std::string AsNamed(const std::string& path, const std::string& staged, const std::string& target) {
    return path.compare(0, staged.size(), staged) == 0 ? target + path.substr(staged.size()) : path;
}

// --- a blank skin ------------------------------------------------------------------------

struct BlankFile {
    std::string name;
    std::string text;
};

// The layout of a blank skin on a width x height screen: the answer area is the middle
// half of the screen, and there is no button or version line to place.
std::string BlankForm(int width, int height) {
    const int left = width / 4;
    const int top = height / 4;
    return "# The main window of the skin (" + std::to_string(width) + " x " +
           std::to_string(height) +
           "). Colours are 0xRRGGBB with uppercase hexadecimal digits.\n"
           "[Form]\n"
           "resource=background\n"
           "font=font_default\n"
           "\n"
           "# The answer area; tapping it asks.\n"
           "[MessageRect]\n"
           "left=" +
           std::to_string(left) + "\n" + "top=" + std::to_string(top) + "\n" +
           "right=" + std::to_string(width - 1 - left) + "\n" +
           "bottom=" + std::to_string(height - 1 - top) + "\n" +
           "\n"
           "# Answers fade in from black to answerTextColor in answerEffectTime milliseconds.\n"
           "[MAIN]\n"
           "answerTextColor=0xFFE7A6\n"
           "answerEffectTime=800\n";
}

std::vector<BlankFile> BlankFiles(int width, int height) {
    return {
        {"OraculixMainForm.ini", BlankForm(width, height)},
        {"resources.ini",
         "# The bitmaps of the skin: each section is one resource and its .bmp \"fileName\".\n"
         "[background]\nfileName=background.bmp\n"},
        {"fonts.ini",
         "# The bitmap fonts of this skin: name = description file.\n"
         "[fonts]\nfont_default=font_default.ini\nfont_main=font_main.ini\n"},
        {"current.mui",
         "# Oraculix language file, Windows-1252. \"&\" breaks a line of an answer.\n"
         "[MAIN]\nName=English\n\n[ANSWERS]\na01=Yes\n"},
    };
}

// The files a blank skin takes from the shipped one as they are.
const char* const kBlankCopies[] = {"font_default.ini", "font_default.bmp", "font_main.ini",
                                    "font_main.bmp",    "font_main.rcs",    "answer.wav"};

bool MakeBlank(const std::string& shipped, const std::string& staged, int width, int height,
               device::OutputFailure& failure) {
    for (const char* name : kBlankCopies) {
        if (!CopyEntry(shipped + "/" + name, staged + "/" + name, failure)) {
            return false;
        }
    }
    for (const BlankFile& file : BlankFiles(width, height)) {
        if (!device::CreateHostFile(staged + "/" + file.name, file.text, device::NewFileMode(),
                                    failure)) {
            return false;
        }
    }
    const std::vector<std::uint8_t> background =
        EncodeBmp24(MakePicture24(width, height, Rgb8{0x20, 0x18, 0x40}));
    return device::CreateHostFile(
        staged + "/background.bmp",
        std::string_view(reinterpret_cast<const char*>(background.data()), background.size()),
        device::NewFileMode(), failure);
}

// The screen a new skin is for, from --vga and --screen; false after a usage error.
bool NewScreen(const Arguments& parsed, const Io& io, int& width, int& height, int& status) {
    width = 240;
    height = 320;
    if (parsed.Has("--vga")) {
        width = 480;
        height = 640;
    }
    if (!parsed.Has("--screen")) {
        return true;
    }
    int w = 0;
    int h = 0;
    if (parsed.Has("--vga")) {
        status = UsageError(io, "new", "--vga and --screen name the screen twice; give one");
        return false;
    }
    if (!ParseSize(parsed.Value("--screen"), w, h) || w > kLargestSide || h > kLargestSide) {
        status = UsageError(io, "new",
                            "--screen takes WIDTHxHEIGHT, each 1 to " +
                                std::to_string(kLargestSide) + ", such as 240x320");
        return false;
    }
    width = w;
    height = h;
    const bool handheld = (w == 240 && h == 320) || (w == 480 && h == 640);
    if (!handheld && !parsed.Has("--blank")) {
        status = UsageError(io, "new",
                            "no shipped skin is laid out for " + parsed.Value("--screen") +
                                " (they are 240x320 and 480x640); add --blank for a minimal "
                                "skin of that size");
        return false;
    }
    return true;
}

}  // namespace

int RunNew(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status =
            parsed.ParseCommand(args, {"--screen"}, {"--vga", "--blank"}, "new", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.size() != 1) {
        return UsageError(io, "new", "expects the folder to make");
    }
    int width = 0;
    int height = 0;
    if (int status = kUsage; !NewScreen(parsed, io, width, height, status)) {
        return status;
    }
    const std::string target = parsed.positional[0];
    std::vector<std::string> there;
    const bool replacing = host::KindOf(target) == PathKind::Folder;
    if (host::KindOf(target) != PathKind::Missing &&
        !(host::ReadFolder(target, there) && there.empty())) {
        io.err << "oraculix-skin new: " << target
               << ": exists and is not an empty folder; name a new one\n";
        return kFailed;
    }
    // A blank skin of a screen at least as large as the VGA one takes the VGA skin's fonts.
    const bool blank = parsed.Has("--blank");
    const std::string name =
        (blank ? std::min(width, height) >= 480 : width == 480) ? "vga" : "default";
    const std::string source = ShippedSkin(name);
    if (source.empty()) {
        io.err << "oraculix-skin new: the shipped " << name
               << " skin is not installed beside this program\n";
        return kFailed;
    }
    device::HostOutput output;
    const std::string staged = output.BeginFolder(target);
    device::OutputFailure failure;
    if (staged.empty()) {
        return SayCannotWrite(io, "new", output.Failure());
    }
    if (blank ? !MakeBlank(source, staged, width, height, failure)
              : !CopyTree(source, staged, failure)) {
        if (failure.file.compare(0, source.size(), source) == 0) {
            io.err << "oraculix-skin new: cannot read " << failure.file << ": " << failure.reason
                   << "\n";
            return kFailed;
        }
        failure.file = AsNamed(failure.file, staged, target);
        return SayCannotWrite(io, "new", failure);
    }
    if (!output.Commit()) {
        return SayCannotWrite(io, "new", output.Failure());
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (blank) {
        io.out << "made " << target << ", a blank " << size << " skin with the fonts of the "
               << name << " skin; check it with: oraculix-skin check " << target
               << (size == "240x320" ? "" : " --screen " + size) << "\n";
    } else {
        io.out << "made " << target << " from the " << name
               << " skin; check it with: oraculix-skin check " << target << "\n";
    }
    if (size != "240x320") {
        io.out << "the program shows it so with: oraculix --screen " << size << " --skin " << target
               << "\n";
    }
    if (replacing) {
        io.out << "a shell standing in " << target << " sees the skin after: cd " << target << "\n";
    }
    return kClean;
}

}  // namespace skintool
