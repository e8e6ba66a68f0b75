// oraculix-skin preview and reveal: what the program shows for a skin, made by the program's
// own code on the headless device with the test clock.
#include <algorithm>

#include "skintool/commands.h"
#include "skintool/label_font.h"
#include "skintool/png_file.h"
#include "skintool/reveal_run.h"

namespace skintool {
namespace {

constexpr char kPreviewHelp[] =
    "Usage: oraculix-skin preview DIR OUT.png [--screen WxH] [--answer TEXT] [--at MS]\n"
    "                             [--zoom N]\n"
    "\n"
    "Writes the frame the program shows for the skin in DIR, made by the program itself on\n"
    "the headless device: at start, or with --answer (or --at) after a tap on the answer\n"
    "area, MS milliseconds into the reveal (default: its end).\n"
    "\n"
    "  --screen WxH   the screen (default: the size of the skin's background, else 240x320)\n"
    "  --answer TEXT  the answer to show (UTF-8, & breaks a line); default: the program's draw\n"
    "  --at MS        milliseconds after the tap\n"
    "  --zoom N       every pixel as N x N pixels (1 to 16)\n"
    "  --help         show this help\n";

constexpr char kRevealHelp[] =
    "Usage: oraculix-skin reveal DIR OUT.png [--screen WxH] [--answer TEXT]\n"
    "\n"
    "Writes one picture with every frame of an answer's reveal side by side, from the first\n"
    "tick to the end, each labelled with its time after the tap, as the program shades them.\n"
    "\n"
    "  --screen WxH   the screen (default: the size of the skin's background, else 240x320)\n"
    "  --answer TEXT  the answer to show (UTF-8, & breaks a line); default: the program's draw\n"
    "  --help         show this help\n";

// The measures of the reveal sheet, in pixels save for the column count: kGap separates the cells
// and edges the sheet, and kLabelHeight is the strip above each frame for its time.
constexpr int kSheetColumns = 6;
constexpr int kGap = 4;
constexpr int kLabelHeight = 11;

// What both commands take from their arguments. screen keeps its default when --screen is absent
// and ChooseScreen then settles it; hasAnswer tells an empty answer from none.
struct FrameRequest {
    std::string folder;
    std::string out;
    ScreenSize screen;
    bool hasAnswer = false;
    std::string answer;
};

// Parses what preview and reveal share; kClean when it may go on.
int ParseRequest(const Arguments& parsed, const std::string& command, const Io& io,
                 FrameRequest& request) {
    if (parsed.positional.size() != 2) {
        return UsageError(io, command, "expects a skin folder and an output .png");
    }
    request.folder = parsed.positional[0];
    request.out = parsed.positional[1];
    // The size is parsed only when the option is there, and straight into the request; a bad one
    // ends the command before any session is made.
    if (parsed.Has("--screen") &&
        !ParseSize(parsed.Value("--screen"), request.screen.width, request.screen.height)) {
        return UsageError(io, command, "--screen takes WIDTHxHEIGHT, such as 240x320");
    }
    if (parsed.Has("--answer")) {
        request.hasAnswer = true;
        // From here on the answer is held in Windows-1252, not in the UTF-8 of the command line.
        if (!AnswerFromUtf8(parsed.Value("--answer"), request.answer)) {
            return UsageError(io, command,
                              "--answer holds a character outside Windows-1252, which the "
                              "program cannot show");
        }
    }
    // Checked last, so a malformed option is reported before a bad folder.
    if (!IsReadableFolder(request.folder)) {
        io.err << "oraculix-skin " << command << ": " << request.folder
               << ": not a folder that can be read\n";
        return kUsage;
    }
    return kClean;
}

int Write(const Io& io, const std::string& command, const std::string& out, const RgbImage& image) {
    std::string error;
    if (!WritePng(out, image, error)) {
        io.err << "oraculix-skin " << command << ": cannot write " << out << ": " << error << "\n";
        return kFailed;
    }
    return kClean;
}

// Copies a frame row by row into the sheet. Nothing is clipped: the frame must fit at left, top,
// which Sheet sees to by sizing the sheet from the same cell measures.
void Blit(RgbImage& sheet, const RgbImage& frame, int left, int top) {
    for (int y = 0; y < frame.height; ++y) {
        // Both pictures are packed at three bytes a pixel. On a sheet 1468 wide, a frame at left
        // 248, top 15 starts at byte (15 * 1468 + 248) * 3 = 66804.
        std::copy_n(
            &frame.rgb[static_cast<std::size_t>(y * frame.width) * 3],
            static_cast<std::size_t>(frame.width) * 3,
            &sheet.rgb[(static_cast<std::size_t>(top + y) * static_cast<std::size_t>(sheet.width) +
                        static_cast<std::size_t>(left)) *
                       3]);
    }
}

// Lays the frames out in reading order, each under its time. frames must not be empty, since the
// column count is a divisor, and every frame must have the size given in screen.
RgbImage Sheet(const std::vector<RevealFrame>& frames, ScreenSize screen) {
    const int count = static_cast<int>(frames.size());
    const int columns = std::min(count, kSheetColumns);
    // Rounds up: 8 frames in 6 columns give (8 + 5) / 6 = 2 rows.
    const int rows = (count + columns - 1) / columns;
    const int cellWidth = screen.width + kGap;
    const int cellHeight = screen.height + kLabelHeight + kGap;
    // Each cell carries a gap on its right and below, and the extra kGap gives the left and top
    // edges. With a 240x320 screen a cell is 244x335, so 8 frames make a sheet of 1468x674.
    RgbImage sheet{columns * cellWidth + kGap, rows * cellHeight + kGap, {}};
    // The same value in all three channels is a dark grey, which shows in the gaps and behind the
    // labels.
    sheet.rgb.assign(
        static_cast<std::size_t>(sheet.width) * static_cast<std::size_t>(sheet.height) * 3, 0x30);
    for (int i = 0; i < count; ++i) {
        // Frame 7 of that sheet falls in column 1, row 1: left is 4 + 244 = 248 and top is 4 + 335
        // = 339.
        const int left = kGap + i % columns * cellWidth;
        const int top = kGap + i / columns * cellHeight;
        DrawLabel(sheet, std::to_string(frames[static_cast<std::size_t>(i)].at) + " ms", left,
                  top + 2);
        // The frame starts below the label strip, so the two do not share rows.
        Blit(sheet,
             FromFrame(frames[static_cast<std::size_t>(i)].pixels, screen.width, screen.height),
             left, top + kLabelHeight);
    }
    return sheet;
}

}  // namespace

int RunPreview(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {"--screen", "--answer", "--at", "--zoom"}, {},
                                               "preview", kPreviewHelp, io);
        status != kGoOn) {
        return status;
    }
    FrameRequest request;
    if (const int status = ParseRequest(parsed, "preview", io, request); status != kClean) {
        return status;
    }
    // -1 stands for --at not given; it cannot clash with a given value, as ParseWhole is told to
    // accept nothing below 0.
    long at = -1;
    long zoom = 1;
    if (parsed.Has("--at") && !ParseWhole(parsed.Value("--at"), 0, 600000, at)) {
        return UsageError(io, "preview", "--at takes milliseconds from 0 to 600000");
    }
    if (parsed.Has("--zoom") && !ParseWhole(parsed.Value("--zoom"), 1, 16, zoom)) {
        return UsageError(io, "preview", "--zoom takes a whole number from 1 to 16");
    }
    SkinSession session(request.folder, ChooseScreen(request.folder, request.screen));
    // Null leaves the answer to the program's own draw. Otherwise this points into request, which
    // must outlive the calls that use it.
    const std::string* answer = request.hasAnswer ? &request.answer : nullptr;
    std::vector<std::uint16_t> frame;
    // Either option asks for a frame after the tap; --at alone shows the program's own draw at
    // that time.
    if (request.hasAnswer || at >= 0) {
        // A given --at wins, 0 included. With --answer alone the length of the reveal is used as
        // the time, which gives its last frame.
        const auto ms = at >= 0 ? static_cast<std::uint32_t>(at) : RevealLength(session, answer);
        frame = FrameAt(session, ms, answer);
    } else {
        // With neither option, the picture is the one at start, with no answer passed.
        frame = session.Run(-1, SkinSession::kTapTime, nullptr);
    }
    if (frame.empty()) {
        io.err << "oraculix-skin preview: the program did not run on the headless device\n";
        return kFailed;
    }
    // Asked of the session and not of the request, whose size may never have been set. FromFrame
    // needs the size the frame was made with.
    const ScreenSize screen = session.Screen();
    // The frame is widened to RGB first and enlarged after, so zoom 16 turns 240x320 into
    // 3840x5120.
    return Write(io, "preview", request.out,
                 Zoomed(FromFrame(frame, screen.width, screen.height), static_cast<int>(zoom)));
}

int RunReveal(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status =
            parsed.ParseCommand(args, {"--screen", "--answer"}, {}, "reveal", kRevealHelp, io);
        status != kGoOn) {
        return status;
    }
    FrameRequest request;
    if (const int status = ParseRequest(parsed, "reveal", io, request); status != kClean) {
        return status;
    }
    SkinSession session(request.folder, ChooseScreen(request.folder, request.screen));
    const std::vector<RevealFrame> frames =
        RevealFrames(session, request.hasAnswer ? &request.answer : nullptr);
    // Besides reporting the failure, this keeps an empty list from Sheet, which divides by the
    // number of columns.
    if (frames.empty()) {
        io.err << "oraculix-skin reveal: the program did not run on the headless device\n";
        return kFailed;
    }
    return Write(io, "reveal", request.out, Sheet(frames, session.Screen()));
}

}  // namespace skintool
