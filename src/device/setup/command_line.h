// The device's command line, read before the program starts (the program itself takes no
// arguments): --help, --version, --skin DIR, --language [NAME|auto], --screen WxH and
// --zoom N. The screen and zoom options win over HANDHELD_SCREEN and HANDHELD_ZOOM.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/setup/settings.h"

namespace device {

struct CommandLine {
    bool help = false;
    bool version = false;
    std::optional<std::string> skin;
    std::optional<ScreenSize> screen;
    std::optional<int> zoom;
    std::optional<std::string> language;  // empty: list the languages
    std::string error;  // the one line naming what was refused; empty when all was understood
};

// Options as "--name value" or "--name=value"; the arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// This run's command line, read from the backend once.
const CommandLine& StartCommandLine();

std::string Usage();

// What a start that raised the running copy says: that the copy runs, whether its window
// came to the front, and which of this start's options (--skin, --screen, --zoom) it leaves
// to a new start.
std::string RunningCopyLine(const CommandLine& line, bool cameForward = true);
std::string RunningCopyLine(bool cameForward);

// Does what the command line asks before the program would start, printing what it has to
// say: the exit code when the program must not start (help, version, languages, a refused
// option or skin folder), nullopt when it starts.
std::optional<int> RunCommandLine();

}  // namespace device
