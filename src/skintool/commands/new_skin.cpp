// oraculix-skin new DIR [--vga]: a new skin folder, a copy of a shipped skin.
#include <string_view>
#include <vector>

#include "device/host/file.h"
#include "device/host/host.h"
#include "device/host/output.h"
#include "skintool/commands/commands.h"
#include "skintool/files/output_file.h"
#include "skintool/files/shipped_skins.h"

namespace skintool {
namespace {

namespace host = device::host;
using host::PathKind;

constexpr char kHelp[] =
    "Usage: oraculix-skin new DIR [--vga]\n"
    "\n"
    "Makes DIR a new skin: a copy of the shipped default skin (240x320), or with --vga of\n"
    "the VGA skin (480x640), ready to edit. DIR must not exist yet or be empty.\n"
    "\n"
    "  --vga   copy the VGA skin\n"
    "  --help  show this help\n";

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

}  // namespace

int RunNew(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {}, {"--vga"}, "new", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.size() != 1) {
        return UsageError(io, "new", "expects the folder to make");
    }
    const std::string target = parsed.positional[0];
    std::vector<std::string> there;
    if (host::KindOf(target) != PathKind::Missing &&
        !(host::ReadFolder(target, there) && there.empty())) {
        io.err << "oraculix-skin new: " << target
               << ": exists and is not an empty folder; name a new one\n";
        return kFailed;
    }
    const std::string name = parsed.Has("--vga") ? "vga" : "default";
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
    if (!CopyTree(source, staged, failure)) {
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
    io.out << "made " << target << " from the " << name
           << " skin; check it with: oraculix-skin check " << target << "\n";
    return kClean;
}

}  // namespace skintool
