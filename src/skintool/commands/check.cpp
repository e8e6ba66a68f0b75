// oraculix-skin check DIR: the skin read as the program reads it, every problem reported.
#include "device/host/output.h"
#include "skintool/check/context.h"
#include "skintool/commands/commands.h"
#include "skintool/files/input_file.h"

namespace skintool {
namespace {

// Settles the options before it touches the folder, then lets CheckSkin read the skin. Ahead of
// that read, TidyFolder deals with sets of files that an interrupted command left, and the stale
// temporary files it names join the findings as warnings afterwards. The report goes to standard
// output, while usage errors and notes on tidied sets go to the error stream, so JSON output stays
// parseable. The exit status comes from the counts in the findings once those warnings are in.
constexpr char kHelp[] =
    "Usage: oraculix-skin check DIR [--screen WxH] [--format=text|json] [--werror]\n"
    "\n"
    "Reads the skin in DIR as the program reads it and reports every problem, one line each,\n"
    "as FILE:LINE:COLUMN: error: ... or FILE:LINE:COLUMN: warning: ... (FILE:LINE: where no\n"
    "column applies, FILE: for a file as a whole), sorted, then a count.\n"
    "Errors are what the program leaves out or does not read as meant; warnings are what it\n"
    "allows but an author rarely means.\n"
    "\n"
    "  --screen WxH   the screen to lay the skin out on (default: the size of the skin's\n"
    "                 background when it is 240x320 or 480x640, else 240x320); a note\n"
    "                 names the command line that shows the skin so when that is 480x640\n"
    "  --format=json  the findings as one JSON array of objects with file, line, column,\n"
    "                 severity, message and fix (null where none applies), for editors and\n"
    "                 CI; no count line\n"
    "  --werror       warnings fail too (exit status 1), for CI\n"
    "  --help         show this help\n"
    "\n"
    "Exit status: 0 without errors (warnings allowed unless --werror), 1 with errors, 2 for a\n"
    "usage error or a DIR that cannot be read.\n"
    "\n"
    "A set of files that a kit command killed half way through left (a font's NAME.ini,\n"
    "NAME.bmp and NAME.rcs) is completed first, or put back as it was, in one line each;\n"
    "temporary files such a command left are named as warnings.\n";

}  // namespace

int RunCheck(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status =
            parsed.ParseCommand(args, {"--screen", "--format"}, {"--werror"}, "check", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.size() != 1) {
        return UsageError(io, "check", "expects one skin folder");
    }
    // Without --screen this reaches CheckSkin as constructed; a malformed size ends the command
    // before the folder is looked at.
    ScreenSize requested;
    if (parsed.Has("--screen") &&
        !ParseSize(parsed.Value("--screen"), requested.width, requested.height)) {
        return UsageError(io, "check", "--screen takes WIDTHxHEIGHT, such as 240x320");
    }
    // Value gives an empty string for an absent option, hence the Has test; an explicit --format=
    // is empty too and is refused below.
    const std::string format = parsed.Has("--format") ? parsed.Value("--format") : "text";
    if (format != "text" && format != "json") {
        return UsageError(io, "check", "--format takes text or json, not '" + format + "'");
    }
    const std::string folder = parsed.positional[0];
    if (!IsReadableFolder(folder)) {
        io.err << "oraculix-skin check: " << folder << ": " << WhyUnreadable(folder, true) << "\n";
        return kUsage;
    }
    // Must come before CheckSkin, or the check would report on a half-replaced font rather than on
    // the set as completed or put back.
    const device::Leftovers left = device::TidyFolder(folder, false);
    for (const std::string& set : left.sets) {
        io.err << "oraculix-skin check: " << Printable(set) << "\n";
    }
    Findings findings = CheckSkin(folder, requested);
    // Added before the printing and counting below, so a single stale file shows in the report and
    // is enough for status 1 under --werror.
    for (const std::string& name : left.stale) {
        findings.Warning(name, 0,
                         "a temporary file that a kit command left when it was ended before it "
                         "was done; the next command that writes in this folder removes it");
    }
    if (format == "json") {
        findings.PrintJson(io.out);
    } else {
        findings.Print(io.out);
    }
    // No errors and two warnings give kClean, or kFailed with --werror; one error gives kFailed
    // either way.
    const bool failed =
        findings.ErrorCount() > 0 || (parsed.Has("--werror") && findings.WarningCount() > 0);
    return failed ? kFailed : kClean;
}

}  // namespace skintool
