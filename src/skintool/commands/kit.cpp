/*
 * Picks the subcommand named by the first argument and runs it with the rest. Help and version
 * requests are answered before the table of commands is searched, and "help COMMAND" is rewritten
 * as "COMMAND --help" and sent through again. While a command runs, a scoped object points the
 * device layer's tidying reports at that command's error stream through a shared pointer, so one
 * command at a time can be reporting.
 */
#include <map>
#include <ostream>

#include "device/host/output.h"
#include "skintool/check/findings.h"
#include "skintool/commands/commands.h"

namespace skintool {
namespace {

constexpr char kHelp[] =
    "Usage: oraculix-skin COMMAND [ARGUMENTS]\n"
    "\n"
    "The skin author's and translator's kit of Oraculix: checks, previews and makes skins\n"
    "and their files, and adds languages.\n"
    "\n"
    "Commands:\n"
    "  check DIR                       report every problem of the skin in DIR\n"
    "  preview DIR OUT.png [options]   the frame the program shows for the skin\n"
    "  watch DIR [OUT.png] [options]   check and preview the skin again on every change\n"
    "  reveal DIR OUT.png [options]    every frame of an answer's reveal, side by side\n"
    "  picture IN OUT.bmp              any picture to a .bmp the program loads\n"
    "  font FONT.ttf DIR/NAME --size PX (--fixed | --floating)\n"
    "                                  a bitmap font from a TrueType or OpenType face\n"
    "  answers IN.txt OUT.mui --name NAME [--fit DIR]\n"
    "                                  a language file from UTF-8 text, one answer a line\n"
    "  sound IN OUT.wav                any sound file to a .wav the program plays\n"
    "  new DIR [--vga | --screen WxH] [--blank]\n"
    "                                  a new skin folder, a copy of a shipped skin or a\n"
    "                                  minimal one\n"
    "  language add CODE IN.txt --name NAME [--skin DIR | --user]\n"
    "                                  a new language, made, measured and installed\n"
    "\n"
    "'oraculix-skin COMMAND --help' tells more of each command.\n"
    "  --help     show this help\n"
    "  --version  show the version\n";

using Command = int (*)(const Args&, const Io&);

const std::map<std::string, Command>& Commands() {
    // Built on the first call and kept for the life of the program, so iterators from separate
    // calls of Commands can be compared, as RunKit does with find and end.
    static const std::map<std::string, Command> commands = {
        {"check", RunCheck},     {"preview", RunPreview},   {"reveal", RunReveal},
        {"picture", RunPicture}, {"font", RunFont},         {"answers", RunAnswers},
        {"new", RunNew},         {"language", RunLanguage}, {"sound", RunSound},
        {"watch", RunWatch},
    };
    return commands;
}

// Where a command tells the sets of files its output completed or undid: the standard error
// of the command running, while it runs.
std::ostream* tidyingTold = nullptr;

void TellTidied(const std::string& line) {
    // Without a command running there is no stream to write to, and the line is dropped.
    if (tidyingTold != nullptr) {
        *tidyingTold << "oraculix-skin: " << Printable(line) << "\n";
    }
}

struct TellingTidied {
    explicit TellingTidied(std::ostream& err) {
        // The stream is set before the callback is registered, and the destructor undoes both in
        // reverse, so a report never meets a stream that is not yet set or already gone.
        tidyingTold = &err;
        device::TellTidying(TellTidied);
    }
    ~TellingTidied() {
        device::TellTidying(nullptr);
        tidyingTold = nullptr;
    }
    // A copy would clear the callback and the stream when it died, while the first object still
    // relied on them.
    TellingTidied(const TellingTidied&) = delete;
    TellingTidied& operator=(const TellingTidied&) = delete;
};

}  // namespace

int RunKit(const Args& args, const Io& io) {
    if (args.empty()) {
        return UsageError(io, "", "no command given");
    }
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || (first == "help" && args.size() == 1)) {
        io.out << kHelp;
        return kClean;
    }
    if (first == "--version") {
        io.out << "oraculix-skin " << ORACULIX_VERSION << "\n";
        return kClean;
    }
    if (first == "help") {
        // args[1] exists, because a lone help was answered above. Arguments after it are dropped:
        // "help font x" runs "font --help". "help help" comes through twice and ends at the
        // general help.
        return RunKit({args[1], "--help"}, io);
    }
    auto found = Commands().find(first);
    if (found == Commands().end()) {
        return UsageError(io, "", "unknown command '" + first + "'");
    }
    // Must be a named object: it lives until the command has returned its status, where a
    // temporary would be gone before the command began.
    const TellingTidied telling(io.err);
    return found->second(Args(args.begin() + 1, args.end()), io);
}

}  // namespace skintool
