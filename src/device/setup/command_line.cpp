/*
 * Parses the program's arguments into a CommandLine and acts on the ones that end the run before
 * the program starts. StartCommandLine parses on first use and keeps the result, which
 * RunCommandLine, the running-copy message and the screen and zoom settings then share. Parsing
 * prints nothing: a refusal is left in the error field, and RunCommandLine shows it and picks the
 * exit code.
 */
#include "device/setup/command_line.h"

#include <cstdio>
#include <optional>

#include "device/backends/backend.h"
#include "device/backends/core.h"
#include "device/host/host.h"
#include "device/setup/languages.h"
#include "device/setup/paths.h"

namespace {

std::optional<device::CommandLine>& Cached() {
    // A static inside the function is built on first call, so the cache also works for callers
    // that run before main.
    static std::optional<device::CommandLine> commandLine;
    return commandLine;
}

// Splits "--name=value"; value is nullopt when there is no "=".
void SplitOption(const std::string& argument, std::string& name,
                 std::optional<std::string>& value) {
    const std::size_t equals = argument.find('=');
    // Without an equals sign, substr takes the whole argument. Only the first one splits, so
    // "--skin=a=b" has the value "a=b", and "--zoom=" has an empty value rather than none.
    name = argument.substr(0, equals);
    value = equals == std::string::npos ? std::nullopt
                                        : std::optional<std::string>(argument.substr(equals + 1));
}

std::string Quoted(const std::string& text) {
    return "\"" + text.substr(0, 80) + "\"";
}

// Takes the value of an option that needs one; false with the error set when there is none.
bool TakeValue(const std::vector<std::string>& arguments, std::size_t& i, const std::string& name,
               std::optional<std::string>& value, std::string& error) {
    if (!value) {
        if (i + 1 >= arguments.size()) {
            error = "oraculix: " + name + " needs a value; see oraculix --help";
            return false;
        }
        // Advancing i here makes the caller's loop skip the value. The next argument is taken
        // whatever it looks like: "--skin --zoom" names a folder called "--zoom".
        value = arguments[++i];
    }
    return true;
}

void ParseValued(const std::string& name, const std::string& value, device::CommandLine& line) {
    if (name == "--skin") {
        if (value.empty()) {
            line.error = "oraculix: --skin needs a folder";
        } else {
            line.skin = value;
        }
    } else if (name == "--screen") {
        line.screen = device::ParseScreenSize(value);
        if (!line.screen) {
            line.error = "oraculix: --screen " + Quoted(value) +
                         " is not WIDTHxHEIGHT with sizes from 1 to 4096";
        }
    } else {
        // Reached for any name other than the two above, so a new option that takes a value needs
        // its own branch before this one.
        line.zoom = device::ParseZoom(value);
        if (!line.zoom) {
            line.error =
                "oraculix: --zoom " + Quoted(value) + " is not a whole number from 1 to 64";
        }
    }
}

}  // namespace

namespace device {

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // Stops at the first refusal, so error names the earliest bad argument while fields set before
    // it keep their values; callers must look at error first. A repeated option overwrites the
    // earlier one.
    for (std::size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
        std::string name;
        std::optional<std::string> value;
        SplitOption(arguments[i], name, value);
        const bool bare = !value.has_value();
        // Help and version take no value: "--help=x" is not bare, fails the tests below and ends
        // as an unknown option.
        if ((name == "--help" || name == "-h") && bare) {
            line.help = true;
        } else if ((name == "--version" || name == "-V") && bare) {
            line.version = true;
        } else if (name == "--language") {
            // The name is optional: alone, or followed by another option, it lists.
            if (bare && i + 1 < arguments.size() && arguments[i + 1].rfind("-", 0) != 0) {
                value = arguments[++i];
            }
            // An empty string means list, while nullopt means the option was not given.
            // "--language=" therefore lists too.
            line.language = value.value_or("");
        } else if (name == "--skin" || name == "--screen" || name == "--zoom") {
            if (TakeValue(arguments, i, name, value, line.error)) {
                ParseValued(name, *value, line);
            }
        } else if (name.rfind("-", 0) == 0) {
            line.error =
                "oraculix: unknown option " + Quoted(arguments[i]) + "; see oraculix --help";
        } else {
            line.error =
                "oraculix: unexpected argument " + Quoted(arguments[i]) + "; see oraculix --help";
        }
    }
    return line;
}

// The reference points into the cache, so it must not be used after ResetCommandLine.
const CommandLine& StartCommandLine() {
    std::optional<CommandLine>& line = Cached();
    if (!line) {
        line = ParseCommandLine(backend::ProgramArguments());
    }
    return *line;
}

// The next StartCommandLine reads the arguments from the backend again.
void ResetCommandLine() {
    Cached().reset();
}

std::string Usage() {
    return "Usage: oraculix [OPTION]...\n"
           "Ask a question in your head, tap the crystal ball or release any key, and read the "
           "answer.\n"
           "\n"
           "  --skin DIR            read the skin from DIR\n"
           "  --language            list the languages, marking the one in use\n"
           "  --language NAME       answer in that language from now on (a code such as de, or "
           "its name)\n"
           "  --language auto       follow the locale again\n"
           "  --screen WIDTHxHEIGHT the handheld's screen (as HANDHELD_SCREEN; default 240x320)\n"
           "  --zoom N              desktop pixels per screen pixel (as HANDHELD_ZOOM)\n"
           "  -h, --help            show this help and exit\n"
           "  -V, --version         show the version and exit\n"
           "\n"
           "Without --skin the skin beside the program is used, else the installed one, with\n"
           "the files of " +
           device::host::UserFolderWords() + " laid over it.\n";
}

std::string RunningCopyLine(const CommandLine& line, bool cameForward) {
    // Collects the options that only a new start can honour, in a fixed order whatever order they
    // were typed in.
    std::vector<std::string> left;
    if (line.skin) {
        left.emplace_back("--skin");
    }
    if (line.screen) {
        left.emplace_back("--screen");
    }
    if (line.zoom) {
        left.emplace_back("--zoom");
    }
    std::string said = cameForward
                           ? "oraculix is already running; its window was brought to the front"
                           : "oraculix is already running; its window could not be brought to "
                             "the front (the display server does not let programs do that)";
    for (std::size_t i = 0; i < left.size(); ++i) {
        // Three options read "; --skin, --screen and --zoom apply to a new start"; a single one
        // reads "; --skin applies to a new start".
        said += i == 0 ? "; " : i + 1 == left.size() ? " and " : ", ";
        said += left[i];
    }
    if (!left.empty()) {
        said += left.size() == 1 ? " applies to a new start" : " apply to a new start";
    }
    return said;
}

std::string RunningCopyLine(bool cameForward) {
    return RunningCopyLine(StartCommandLine(), cameForward);
}

std::optional<int> RunCommandLine() {
    const CommandLine& line = StartCommandLine();
    // The error comes before help, so "--help --bogus" shows the failure and returns 2 instead of
    // the usage text.
    if (!line.error.empty()) {
        host::ShowFailure(line.error);
        return 2;
    }
    if (line.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::puts("oraculix " ORACULIX_VERSION);
        return 0;
    }
    // Asked for only now, so that a refused option, help and version are answered without choosing
    // a program folder here.
    const ProgramFolder& folder = CurrentProgramFolder();
    // A folder the user named with --skin must work, or the start ends, even if only languages
    // were asked for. A problem with a folder from another source is just a warning further down.
    if (folder.source == ProgramFolder::Source::SkinOption && !folder.problem.empty()) {
        host::ShowFailure(folder.problem);
        return 2;
    }
    if (line.language) {
        return line.language->empty() ? ListLanguages(folder, stdout)
                                      : ChooseLanguage(folder, *line.language, stdout, stderr);
    }
    // Reached only when the program is going to start; the nullopt below tells the caller to go
    // on.
    if (!folder.problem.empty()) {
        std::fprintf(stderr, "%s\n", folder.problem.c_str());
    }
    return std::nullopt;
}

}  // namespace device
