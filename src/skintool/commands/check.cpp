// oraculix-skin check DIR: the skin read as the program reads it, every problem reported.
#include "skintool/check/context.h"
#include "skintool/commands/commands.h"
#include "skintool/files/input_file.h"

namespace skintool {
namespace {

constexpr char kHelp[] =
    "Usage: oraculix-skin check DIR [--screen WxH]\n"
    "\n"
    "Reads the skin in DIR as the program reads it and reports every problem, one line each,\n"
    "as FILE:LINE: error: ... or FILE:LINE: warning: ..., sorted, then a count.\n"
    "Errors are what the program leaves out or does not read as meant; warnings are what it\n"
    "allows but an author rarely means.\n"
    "\n"
    "  --screen WxH  the screen to lay the skin out on (default: 240x320, the program's own,\n"
    "                or 480x640 for a skin laid out for that screen only, which is noted)\n"
    "  --help        show this help\n"
    "\n"
    "Exit status: 0 without errors (warnings allowed), 1 with errors, 2 for a usage error or\n"
    "a DIR that cannot be read.\n";

}  // namespace

int RunCheck(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {"--screen"}, {}, "check", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.size() != 1) {
        return UsageError(io, "check", "expects one skin folder");
    }
    ScreenSize requested;
    if (parsed.Has("--screen") &&
        !ParseSize(parsed.Value("--screen"), requested.width, requested.height)) {
        return UsageError(io, "check", "--screen takes WIDTHxHEIGHT, such as 240x320");
    }
    const std::string folder = parsed.positional[0];
    if (!IsReadableFolder(folder)) {
        io.err << "oraculix-skin check: " << folder << ": not a folder that can be read\n";
        return kUsage;
    }
    SkinSession session(folder, ProgramScreen(folder, requested));
    Findings findings;
    CheckContext context(session, findings);
    if (!parsed.Has("--screen")) {
        NoteScreen(context);
    }
    CheckSkinFiles(context);
    CheckIniFiles(context);
    CheckNames(context);
    CheckLayout(context);
    CheckTexts(context);
    findings.Print(io.out);
    return findings.ErrorCount() > 0 ? kFailed : kClean;
}

}  // namespace skintool
