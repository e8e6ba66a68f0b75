// oraculix-skin watch DIR [OUT.png]: check (and preview) the skin again on every change.
#include <filesystem>
#include <sstream>

#include "skintool/check/context.h"
#include "skintool/commands/commands.h"
#include "skintool/files/folder_watch.h"
#include "skintool/files/input_file.h"
#include "skintool/files/output_file.h"

namespace skintool {
namespace {

constexpr char kHelp[] =
    "Usage: oraculix-skin watch DIR [OUT.png] [--reveal SHEET.png] [--screen WxH]\n"
    "                           [--answer TEXT] [--poll]\n"
    "\n"
    "Checks the skin in DIR as check does and, with OUT.png, writes its preview; then, on\n"
    "every change of a file of the skin, checks it again, printing only what changed (a new\n"
    "finding as check prints it, one that went away as fixed: FINDING, then the count), and\n"
    "writes the preview (and the reveal sheet) again. It runs until it is interrupted\n"
    "(Ctrl+C) or DIR is removed. Hidden files (an editor's swap files) do not count.\n"
    "\n"
    "  --reveal SHEET.png  also write every frame of an answer's reveal, as reveal does\n"
    "  --screen WxH        the screen, for the check and the pictures alike\n"
    "  --answer TEXT       the answer the preview shows (UTF-8, & breaks a line)\n"
    "  --poll              look at the files once a second instead of waiting for the\n"
    "                      kernel's notice (for a network file system, whose changes made\n"
    "                      on another machine send none)\n"
    "  --help              show this help\n"
    "\n"
    "Exit status: 1 when DIR is gone, 2 for a usage error.\n";

// What the command line asked for, kept for every round. An empty preview or sheet means that
// picture is not wanted. hasAnswer is separate from answer so that an answer given as empty text
// differs from none given. screen stays text because it is handed on as an argument to the picture
// commands.
struct WatchRequest {
    std::string folder;
    std::string preview;
    std::string sheet;
    std::string screen;
    bool hasScreen = false;
    bool hasAnswer = false;
    std::string answer;
};

// The printed line is what identifies a finding from one round to the next, so a finding whose
// text changes in any way is reported as one fixed and one new.
std::vector<std::string> FindingLines(const Findings& findings) {
    std::vector<std::string> lines;
    for (const Finding& finding : findings.Sorted()) {
        lines.push_back(Findings::Line(finding));
    }
    return lines;
}

// Runs preview or reveal as its own command does, saying only what went wrong.
void WritePicture(const Io& io, const WatchRequest& request, const std::string& command,
                  const std::string& out) {
    // The arguments are laid out as a command line would have them. An option that was not given
    // is left out, so the picture command falls back on its own default.
    Args args = {request.folder, out};
    if (request.hasScreen) {
        args.insert(args.end(), {"--screen", request.screen});
    }
    if (request.hasAnswer) {
        args.insert(args.end(), {"--answer", request.answer});
    }
    // Both streams of the command are caught in strings: a success prints nothing, and a failure
    // passes on its error text alone. No status is returned, so a picture that cannot be made does
    // not end the watch.
    std::ostringstream said;
    std::ostringstream failed;
    const Io quiet{said, failed};
    if ((command == "preview" ? RunPreview(args, quiet) : RunReveal(args, quiet)) != kClean) {
        io.out << failed.str();
    }
}

// One round: the check, what changed since the last (all of it the first time), and the
// pictures.
void Round(const Io& io, const WatchRequest& request, std::vector<std::string>& last) {
    // The result of ParseSize is not looked at because ParseWatch has already accepted the same
    // text. Without --screen the default ScreenSize stands.
    ScreenSize screen;
    if (request.hasScreen) {
        ParseSize(request.screen, screen.width, screen.height);
    }
    const Findings findings = CheckSkin(request.folder, screen);
    const std::vector<std::string> now = FindingLines(findings);
    // With A and B in last and B and C in now, this loop prints "fixed: A" and the next prints C;
    // B stays silent. Lines are searched for by their whole text, so if one of two equal lines
    // goes away nothing is printed.
    for (const std::string& line : last) {
        if (std::find(now.begin(), now.end(), line) == now.end()) {
            io.out << "fixed: " << line << "\n";
        }
    }
    for (const std::string& line : now) {
        if (std::find(last.begin(), last.end(), line) == last.end()) {
            io.out << line << "\n";
        }
    }
    last = now;
    // The pictures are made whatever the check found, so errors in the skin do not hold back the
    // preview.
    if (!request.preview.empty()) {
        WritePicture(io, request, "preview", request.preview);
    }
    if (!request.sheet.empty()) {
        WritePicture(io, request, "reveal", request.sheet);
    }
    // The counts cover all present findings, not just those printed above. std::endl flushes,
    // which matters because the process may then sleep in Wait for a long time and a pipe or log
    // would otherwise lack this round.
    io.out << findings.ErrorCount() << (findings.ErrorCount() == 1 ? " error, " : " errors, ")
           << findings.WarningCount() << (findings.WarningCount() == 1 ? " warning" : " warnings")
           << std::endl;
}

// The names of the outputs that lie in the skin's folder, whose writing is no change.
std::set<std::string> OutputsInFolder(const WatchRequest& request) {
    namespace fs = std::filesystem;
    // Each round writes its pictures, so an output directly in the skin's folder would wake the
    // watch again after every round if its name were not set aside here.
    std::set<std::string> names;
    std::error_code error;
    // Both sides are made canonical so that different spellings of one folder, through ".." or a
    // symbolic link, compare equal. The weak form is needed for outputs, which need not exist
    // before the first round.
    const fs::path folder = fs::weakly_canonical(request.folder, error);
    for (const std::string& out : {request.preview, request.sheet}) {
        if (out.empty()) {
            continue;
        }
        // absolute comes first because a relative name of which nothing exists yet could stay
        // relative, and its parent would then not match the folder.
        const fs::path path = fs::weakly_canonical(fs::absolute(out, error), error);
        if (path.parent_path() == folder) {
            names.insert(path.filename().string());
        }
    }
    return names;
}

// Fills request and poll, and returns kGoOn once all of the arguments have passed; with another
// status the caller stops before anything is watched or written.
int ParseWatch(const Args& args, const Io& io, WatchRequest& request, bool& poll) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {"--reveal", "--screen", "--answer"},
                                               {"--poll"}, "watch", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.empty() || parsed.positional.size() > 2) {
        return UsageError(io, "watch", "expects a skin folder and, if wanted, an output .png");
    }
    request.folder = parsed.positional[0];
    request.preview = parsed.positional.size() == 2 ? parsed.positional[1] : "";
    request.sheet = parsed.Value("--reveal");
    request.hasScreen = parsed.Has("--screen");
    request.screen = parsed.Value("--screen");
    request.hasAnswer = parsed.Has("--answer");
    request.answer = parsed.Value("--answer");
    poll = parsed.Has("--poll");
    // The numbers themselves are dropped. Parsing here turns a bad size into a usage error at the
    // start, and lets Round parse the text again without a test.
    int width = 0;
    int height = 0;
    if (request.hasScreen && !ParseSize(request.screen, width, height)) {
        return UsageError(io, "watch", "--screen takes WIDTHxHEIGHT, such as 240x320");
    }
    for (const std::string& out : {request.preview, request.sheet}) {
        if (!out.empty() && !HasExtension(out, ".png")) {
            io.err << "oraculix-skin watch: " << out
                   << ": watch writes PNG pictures; name the output NAME.png\n";
            return kUsage;
        }
    }
    // Tested before the watch is made, so a folder missing from the start is a usage error, while
    // one that goes away later ends RunWatch with kFailed.
    if (!IsReadableFolder(request.folder)) {
        io.err << "oraculix-skin watch: " << request.folder << ": not a folder that can be read\n";
        return kUsage;
    }
    return kGoOn;
}

}  // namespace

int RunWatch(const Args& args, const Io& io) {
    WatchRequest request;
    bool poll = false;
    if (const int status = ParseWatch(args, io, request, poll); status != kGoOn) {
        return status;
    }
    // The watch must exist before the first round: it records the state of the folder when made,
    // so a file saved while that round runs is reported by the first Wait.
    FolderWatch watch(request.folder, OutputsInFolder(request), poll);
    io.out << "watching " << request.folder << " (" << watch.How() << "); Ctrl+C stops"
           << std::endl;
    std::vector<std::string> last;
    Round(io, request, last);
    for (;;) {
        // An empty set can serve as the sign that the folder is gone because Wait keeps waiting
        // when only ignored or hidden files changed.
        const std::set<std::string> changed = watch.Wait();
        if (changed.empty()) {
            io.out << "oraculix-skin watch: " << request.folder << " is gone; stopped" << std::endl;
            return kFailed;
        }
        std::string names;
        for (const std::string& name : changed) {
            names += (names.empty() ? "" : ", ") + name;
        }
        // Flushed before the round starts, so the names show while the check and the pictures are
        // still being made.
        io.out << "changed: " << names << std::endl;
        Round(io, request, last);
    }
}

}  // namespace skintool
