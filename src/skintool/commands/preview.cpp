// oraculix-skin preview and reveal: what the program shows for a skin, made by the program's
// own code on the headless device with the test clock.
#include <algorithm>
#include <memory>

#include "device/host/host.h"
#include "device/host/names.h"
#include "device/setup/program_folder.h"
#include "skintool/check/context.h"
#include "skintool/commands/commands.h"
#include "skintool/commands/label_font.h"
#include "skintool/files/input_file.h"
#include "skintool/files/output_file.h"
#include "skintool/files/temporary_file.h"
#include "skintool/formats/codepage.h"
#include "skintool/formats/language_text.h"
#include "skintool/formats/png_file.h"
#include "skintool/session/reveal_run.h"

namespace skintool {
namespace {

// Printed by ParseCommand in RunPreview. The options, the zoom range and the defaults told here
// are set in the code of RunPreview and ParseRequest, so a change there needs the same change in
// this text.
constexpr char kPreviewHelp[] =
    "Usage: oraculix-skin preview DIR OUT.png [--screen WxH] [--language CODE]\n"
    "                             [--answer TEXT] [--at MS] [--zoom N] [--force]\n"
    "\n"
    "Writes the frame the program shows for the skin in DIR, made by the program itself on\n"
    "the headless device: at start, or with --answer (or --at) after a tap on the answer\n"
    "area, MS milliseconds into the reveal (default: its end). A picture larger than\n"
    "512 MiB is refused. When check finds problems in the skin, one line says how many.\n"
    "\n"
    "  --screen WxH   the screen (default: the size of the skin's background when it is\n"
    "                 240x320 or 480x640, else 240x320, as check takes it)\n"
    "  --language CODE  the language to show, from the skin's languages/CODE.mui, else from\n"
    "                 yours ($XDG_DATA_HOME/oraculix/languages); default: its current.mui\n"
    "  --answer TEXT  the answer to show (UTF-8 in any script the program draws, & breaks a\n"
    "                 line), in the fonts of its code page; default: the program's draw\n"
    "  --at MS        milliseconds after the tap\n"
    "  --zoom N       every pixel as N x N pixels (1 to 16)\n"
    "  --force        replace OUT.png even when it is read-only\n"
    "  --help         show this help\n";

// Leaves out --at and --zoom, as does the option list RunReveal passes to ParseCommand, since the
// sheet holds every frame at its own size.
constexpr char kRevealHelp[] =
    "Usage: oraculix-skin reveal DIR OUT.png [--screen WxH] [--language CODE]\n"
    "                            [--answer TEXT] [--force]\n"
    "\n"
    "Writes one picture with every frame of an answer's reveal side by side, from the first\n"
    "tick to the end, each labelled with its time after the tap, as the program shades them.\n"
    "A sheet larger than 512 MiB is refused.\n"
    "\n"
    "  --screen WxH   the screen (default: the size of the skin's background when it is\n"
    "                 240x320 or 480x640, else 240x320, as check takes it)\n"
    "  --language CODE  the language to show (as for preview)\n"
    "  --answer TEXT  the answer to show (UTF-8 in any script the program draws, & breaks a\n"
    "                 line); default: the program's draw\n"
    "  --force        replace OUT.png even when it is read-only\n"
    "  --help         show this help\n";

constexpr int kSheetColumns = 6;
// Grey pixels at the left and top edges of the sheet, and again at the right and bottom of each
// cell, so that all outer borders and the spaces between frames are equally wide.
constexpr int kGap = 4;
constexpr int kLabelHeight = 11;
// One value for red, green and blue alike, which lets the sheet and its labels be filled byte by
// byte.
constexpr std::uint8_t kSheetGrey = 0x30;

// What the command line asks for, filled by ParseRequest and then only read. The screen keeps a
// width of 0 unless --screen was given, and WhatIsShown relies on that to tell the two cases
// apart.
struct FrameRequest {
    std::string folder;
    std::string out;
    ScreenSize screen;
    // Kept apart from the text, so that an empty --answer still counts as an answer and not as the
    // program's own draw.
    bool hasAnswer = false;
    std::string answer;
    bool force = false;
    std::string language;                 // the file read as current.mui; empty: its own
    // Owned here because language holds only the path of this file; the request must therefore
    // outlive the session that is given that path.
    std::unique_ptr<TemporaryFile> made;  // a language made for an answer of its own script
};

// The language file of --language CODE: the skin's, else the user's; empty when neither.
std::string FindLanguage(const std::string& folder, const std::string& code) {
    // Order decides: a language in the skin's folder wins over the user's own of the same code.
    // When the skin's file can't be read, the search goes on to the user's folder.
    std::vector<std::string> places{folder};
    if (const std::string own = device::host::UserFolder(); !own.empty()) {
        places.push_back(own);
    }
    for (const std::string& place : places) {
        const std::string path = device::FindIgnoringCase(place, device::LanguageFile(code));
        if (IsReadableFile(path)) {
            return path;
        }
    }
    return "";
}

// The answer in the code page of the language shown. An answer no code page of that language
// holds brings a language of its own: the shown one's name and the answer, in the code page
// the answer needs. kClean when it may go on.
int ChooseAnswer(const std::string& command, const std::string& utf8, const Io& io,
                 FrameRequest& request) {
    // Without --language the skin's current.mui decides the code page, since that is the language
    // the program will show.
    const std::string shown = request.language.empty()
                                  ? device::FindIgnoringCase(request.folder, "current.mui")
                                  : request.language;
    const UINT codePage = CodePageOfLanguage(shown);
    if (AnswerFromUtf8(utf8, request.answer, codePage)) {
        return kClean;
    }
    std::vector<ScriptFinding> findings;
    // Reached only when the shown language's code page can't hold the text. A result of 0 means
    // that no code page can, and the message below then takes its reason from the first finding,
    // so there must be one.
    const UINT needed = ChooseCodePage({{1, utf8}}, 0, findings);
    // A language named with --language is never swapped for a made one: the user asked for it, so
    // an answer outside its code page is refused. Only the skin's default language may be
    // replaced.
    if (needed == 0 || !request.language.empty()) {
        const std::string why = needed == 0 ? findings.front().message
                                            : "it is not written in " + CodePageName(codePage) +
                                                  ", the code page of that language";
        return UsageError(io, command, "--answer cannot be shown: " + why);
    }
    // Converted again, since the first attempt was for another code page; these are the bytes that
    // match the CodePage line written below.
    AnswerFromUtf8(utf8, request.answer, needed);
    std::string name;
    // The shown language's name may have letters the new code page lacks; a plain ASCII name fits
    // in its place.
    if (!Utf8ToCodePage(needed, LanguageNameOf(shown), name)) {
        name = "Unknown";
    }
    request.made = std::make_unique<TemporaryFile>("[MAIN]\nName=" + name +
                                                   "\nCodePage=" + std::to_string(needed) + "\n");
    if (request.made->Path().empty()) {
        io.err << "oraculix-skin " << command << ": no temporary file for the language\n";
        return kFailed;
    }
    // From here on the request looks as if a language file had been chosen, and the session takes
    // the made file in place of the skin's current.mui.
    request.language = request.made->Path();
    return kClean;
}

// Parses what preview and reveal share; kClean when it may go on.
int ParseRequest(const Arguments& parsed, const std::string& command, const Io& io,
                 FrameRequest& request) {
    if (parsed.positional.size() != 2) {
        return UsageError(io, command, "expects a skin folder and an output .png");
    }
    request.folder = parsed.positional[0];
    request.out = parsed.positional[1];
    request.force = parsed.Has("--force");
    if (parsed.Has("--screen") &&
        !ParseSize(parsed.Value("--screen"), request.screen.width, request.screen.height)) {
        return UsageError(io, command, "--screen takes WIDTHxHEIGHT, such as 240x320");
    }
    if (!HasExtension(request.out, ".png")) {
        io.err << "oraculix-skin " << command << ": " << request.out << ": " << command
               << " writes a PNG picture; name the output NAME.png\n";
        return kUsage;
    }
    if (!IsReadableFolder(request.folder)) {
        io.err << "oraculix-skin " << command << ": " << request.folder << ": "
               << WhyUnreadable(request.folder, true) << "\n";
        return kUsage;
    }
    if (parsed.Has("--language")) {
        request.language = FindLanguage(request.folder, parsed.Value("--language"));
        if (request.language.empty()) {
            // Only the first 80 bytes of the code are repeated, which keeps the message short
            // whatever was typed.
            io.err << "oraculix-skin " << command << ": no language "
                   << parsed.Value("--language").substr(0, 80) << " in " << request.folder
                   << "/languages or in your own folder's\n";
            return kUsage;
        }
    }
    if (parsed.Has("--answer")) {
        request.hasAnswer = true;
        return ChooseAnswer(command, parsed.Value("--answer"), io, request);
    }
    return kClean;
}

// What the picture of the skin laid out on screen shows: the note of the screen, and one line
// when check finds problems in the skin, whose picture shows what the program makes of them.
std::string WhatIsShown(const std::string& command, const FrameRequest& request,
                        ScreenSize screen) {
    const bool requested = request.screen.width > 0;
    std::string said;
    if (const std::string note = ScreenNote(request.folder, screen, requested); !note.empty()) {
        said += "oraculix-skin " + command + ": note: " + note + "\n";
    }
    // Given the screen as requested, not the one laid out, so that check makes its own choice just
    // as the command named in the warning would. That command repeats --screen only when the user
    // gave it, and so the counts agree.
    const Findings findings = CheckSkin(request.folder, request.screen);
    const int errors = findings.ErrorCount();
    const int warnings = findings.WarningCount();
    if (errors + warnings > 0) {
        said += "oraculix-skin " + command + ": warning: `oraculix-skin check " + request.folder +
                (requested ? " --screen " + std::to_string(screen.width) + "x" +
                                 std::to_string(screen.height)
                           : "") +
                "` finds " + std::to_string(errors) + (errors == 1 ? " error" : " errors") +
                " and " + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") +
                " in the skin; the picture shows what the program makes of " +
                (errors + warnings == 1 ? "it" : "them") + "\n";
    }
    return said;
}

// Writes the picture of the skin laid out on screen, then says what it shows (found first,
// so that the lines follow the picture at once).
int Write(const Io& io, const std::string& command, const FrameRequest& request, ScreenSize screen,
          int width, int height, const RowSource& rows) {
    // When the write fails this text is dropped, as there is no picture for it to describe.
    const std::string said = WhatIsShown(command, request, screen);
    device::OutputFailure failure;
    if (!WritePngRows(request.out, width, height, rows, request.force, failure)) {
        return SayCannotWrite(io, command, failure);
    }
    io.err << said;
    return kClean;
}

// Three bytes for each pixel, before any compression. The parameters are long long so that the
// product can't overflow an int: 30000x30000 is already 2,700,000,000 bytes.
long long PictureBytes(long long width, long long height) {
    return width * height * 3;
}

// One line for a picture larger than the kit makes; kFailed.
int SayTooLarge(const Io& io, const std::string& command, long long width, long long height,
                const std::string& what, const std::string& remedy) {
    // The MiB figure is rounded down by the whole-number division.
    io.err << "oraculix-skin " << command << ": " << what << " would be " << width << "x" << height
           << " pixels (" << PictureBytes(width, height) / (1024 * 1024) << " MiB), more than the "
           << kLargestOutputText << " the kit makes; " << remedy << "\n";
    return kFailed;
}

// The sheet of reveal: frames side by side, kSheetColumns to a row, each under its label.
class Sheet {
  public:
    // At least one column even for a count of 0, since Height divides by the columns. Fewer frames
    // than kSheetColumns make a narrower sheet: 4 frames give 4 columns, 14 give 6.
    Sheet(ScreenSize screen, std::size_t count)
        : screen_(screen),
          count_(static_cast<int>(count)),
          columns_(std::max(1, std::min(count_, kSheetColumns))),
          cellWidth_(screen.width + kGap),
          cellHeight_(screen.height + kLabelHeight + kGap) {}

    long long Width() const { return static_cast<long long>(columns_) * cellWidth_ + kGap; }
    long long Height() const {
        // Adding columns_ - 1 rounds the rows up: 14 frames in 6 columns give 19 / 6 = 3 rows. On
        // a 240x320 screen a cell is 335 high, so the sheet is 3 * 335 + 4 = 1009.
        return static_cast<long long>((count_ + columns_ - 1) / columns_) * cellHeight_ + kGap;
    }

    // The labels, each drawn once into a strip of its cell's width.
    void Label(const std::vector<RevealFrame>& frames) {
        for (const RevealFrame& frame : frames) {
            RgbImage label{cellWidth_, kLabelHeight, {}};
            label.rgb.assign(static_cast<std::size_t>(cellWidth_) * kLabelHeight * 3, kSheetGrey);
            DrawLabel(label, std::to_string(frame.at) + " ms", 0, 2);
            labels_.push_back(std::move(label));
        }
    }

    // Makes one pixel row of the sheet, crossing every cell in that row of cells. It fills the
    // whole row with grey first, so gaps and unused cells need no drawing of their own.
    void Row(const std::vector<RevealFrame>& frames, int y, std::uint8_t* rgb) const {
        std::fill_n(rgb, static_cast<std::size_t>(Width()) * 3, kSheetGrey);
        if (y < kGap) {
            return;
        }
        // For a 240x320 screen, y = 700 gives 696 / 335 = cell row 2 and 696 % 335 = 26 within it,
        // which is row 26 - 11 = 15 of the frame.
        const int cellRow = (y - kGap) / cellHeight_;
        const int within = (y - kGap) % cellHeight_;
        for (int column = 0; column < columns_; ++column) {
            const int index = cellRow * columns_ + column;
            // The last row of cells may be part empty. Later columns have higher indexes still, so
            // nothing more is to be drawn.
            if (index >= count_) {
                return;
            }
            // Byte offset of the cell's left edge: column 2 on a 240-wide screen starts at pixel 4
            // + 2 * 244 = 492, byte 1476.
            std::uint8_t* left = rgb + static_cast<std::size_t>(kGap + column * cellWidth_) * 3;
            const auto i = static_cast<std::size_t>(index);
            if (within < kLabelHeight) {
                const auto stride = static_cast<std::size_t>(cellWidth_) * 3;
                // Leaves out the strip's last kGap pixels, so a label too wide for its frame is
                // cut at the frame's edge and the gap stays grey.
                std::copy_n(&labels_[i].rgb[static_cast<std::size_t>(within) * stride],
                            stride - kGap * 3, left);
            } else if (within - kLabelHeight < screen_.height) {
                const std::uint16_t* pixels =
                    &frames[i].pixels[static_cast<std::size_t>(within - kLabelHeight) *
                                      static_cast<std::size_t>(screen_.width)];
                for (int x = 0; x < screen_.width; ++x) {
                    WidenPixel(pixels[x], left + static_cast<std::size_t>(x) * 3);
                }
            }
        }
    }

  private:
    ScreenSize screen_;
    int count_;
    int columns_;
    int cellWidth_;
    int cellHeight_;
    std::vector<RgbImage> labels_;
};

// The most frames whose sheet stays within the kit's largest output.
std::size_t MostSheetFrames(ScreenSize screen) {
    std::size_t most = 0;
    while (most < 4096) {
        const Sheet sheet(screen, most + 1);
        if (PictureBytes(sheet.Width(), sheet.Height()) > kLargestOutput) {
            break;
        }
        ++most;
    }
    return most;
}

}  // namespace

int RunPreview(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status =
            parsed.ParseCommand(args, {"--screen", "--answer", "--at", "--zoom", "--language"},
                                {"--force"}, "preview", kPreviewHelp, io);
        status != kGoOn) {
        return status;
    }
    FrameRequest request;
    if (const int status = ParseRequest(parsed, "preview", io, request); status != kClean) {
        return status;
    }
    // Stands for no --at, which can't be confused with a typed value because ParseWhole accepts
    // only 0 and up; --at 0 is a real moment in the reveal.
    long at = -1;
    long zoom = 1;
    if (parsed.Has("--at") && !ParseWhole(parsed.Value("--at"), 0, 600000, at)) {
        return UsageError(io, "preview", "--at takes milliseconds from 0 to 600000");
    }
    if (parsed.Has("--zoom") && !ParseWhole(parsed.Value("--zoom"), 1, 16, zoom)) {
        return UsageError(io, "preview", "--zoom takes a whole number from 1 to 16");
    }
    // The size is settled and tested before the session is made, so a picture that would be
    // refused costs no run of the program.
    const ScreenSize chosen = ChooseScreen(request.folder, request.screen);
    if (PictureBytes(static_cast<long long>(chosen.width) * zoom,
                     static_cast<long long>(chosen.height) * zoom) > kLargestOutput) {
        return SayTooLarge(io, "preview", chosen.width * zoom, chosen.height * zoom,
                           "the " + std::to_string(chosen.width) + "x" +
                               std::to_string(chosen.height) + " screen at --zoom " +
                               std::to_string(zoom),
                           "use a smaller --zoom or --screen");
    }
    SkinSession session(request.folder, chosen, request.language);
    // Null leaves the draw to the program. The pointer refers into the request, which lives to the
    // end of this function.
    const std::string* answer = request.hasAnswer ? &request.answer : nullptr;
    std::vector<std::uint16_t> frame;
    if (request.hasAnswer || at >= 0) {
        // The default moment is the end of the reveal, measured with the same answer that is then
        // shown.
        const auto ms = at >= 0 ? static_cast<std::uint32_t>(at) : RevealLength(session, answer);
        frame = FrameAt(session, ms, answer);
    } else {
        frame = session.Run(-1, SkinSession::kTapTime, nullptr);
    }
    // Must come before the row function below, which indexes into the frame.
    if (frame.empty()) {
        io.err << "oraculix-skin preview: the program did not run on the headless device\n";
        return kFailed;
    }
    // Read back from the session, since the frame's rows are laid out by the width the session
    // has.
    const ScreenSize screen = session.Screen();
    const int times = static_cast<int>(zoom);
    return Write(io, "preview", request, screen, screen.width * times, screen.height * times,
                 [&](int y, std::uint8_t* rgb) {
                     // Dividing by the zoom repeats pixels both ways: at --zoom 3, output rows 0
                     // to 2 all come from frame row 0, and output column 7 from pixel 7 / 3 = 2.
                     const std::uint16_t* pixels = &frame[static_cast<std::size_t>(y / times) *
                                                          static_cast<std::size_t>(screen.width)];
                     for (int x = 0; x < screen.width * times; ++x) {
                         WidenPixel(pixels[x / times], rgb + static_cast<std::size_t>(x) * 3);
                     }
                 });
}

int RunReveal(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {"--screen", "--answer", "--language"},
                                               {"--force"}, "reveal", kRevealHelp, io);
        status != kGoOn) {
        return status;
    }
    FrameRequest request;
    if (const int status = ParseRequest(parsed, "reveal", io, request); status != kClean) {
        return status;
    }
    const ScreenSize screen = ChooseScreen(request.folder, request.screen);
    // Found before the program runs, so that RevealFrames can be told where to stop instead of
    // collecting frames that no sheet could hold.
    const std::size_t most = MostSheetFrames(screen);
    const Sheet one(screen, 1);
    if (most == 0) {
        return SayTooLarge(io, "reveal", one.Width(), one.Height(), "one frame of the sheet",
                           "use a smaller --screen");
    }
    SkinSession session(request.folder, screen, request.language);
    bool cut = false;
    const std::vector<RevealFrame> frames =
        RevealFrames(session, request.hasAnswer ? &request.answer : nullptr, most, cut);
    if (cut) {
        // The full number of frames isn't known once the run is cut, so the message gives the size
        // with one frame too many, the smallest sheet that is refused.
        const Sheet more(screen, most + 1);
        return SayTooLarge(io, "reveal", more.Width(), more.Height(),
                           "the sheet of more than " + std::to_string(most) + " frames",
                           "use a smaller --screen");
    }
    if (frames.empty()) {
        io.err << "oraculix-skin reveal: the program did not run on the headless device\n";
        return kFailed;
    }
    Sheet sheet(screen, frames.size());
    // Needed before Write, whose row function reads the labels.
    sheet.Label(frames);

    return Write(io, "reveal", request, screen, static_cast<int>(sheet.Width()),
                 static_cast<int>(sheet.Height()),
                 [&](int y, std::uint8_t* rgb) { sheet.Row(frames, y, rgb); });
}

}  // namespace skintool
