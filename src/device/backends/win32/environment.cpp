#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>

#include "device/backends/backend.h"
#include "device/backends/clock.h"
#include "device/host/host.h"
#include "device/host/text.h"
#include "device/setup/settings.h"

namespace {

// A program of the windows subsystem has no console of its own: --help, --version and
// --language print to the console it was started from, unless its output goes elsewhere
// (a pipe or a file) already.
void UseParentConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    const bool outSet = out != nullptr && out != INVALID_HANDLE_VALUE;
    const bool errSet = err != nullptr && err != INVALID_HANDLE_VALUE;
    if ((outSet && errSet) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (!outSet) {
        (void)!std::freopen("CONOUT$", "w", stdout);
    }
    if (!errSet) {
        (void)!std::freopen("CONOUT$", "w", stderr);
    }
}

}  // namespace

namespace backend {

std::vector<std::string> ProgramArguments() {
    static const bool console = (UseParentConsole(), true);
    (void)console;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; words != nullptr && i < count; ++i) {
        const std::wstring_view word(words[i]);
        std::string narrowed = device::host::Narrowed(word);
        if (narrowed.empty() && !word.empty()) {
            // An unpaired surrogate, which an NTFS name may hold: as U+FFFD it would name
            // another file, which is then not found.
            const std::string shown = device::host::Shown(word);
            LocalFree(words);
            device::host::ShowFailure("oraculix: cannot take \"" + shown +
                                      "\": it holds an unpaired surrogate (shown as U+FFFD), "
                                      "which this program cannot name; rename it");
            std::exit(2);
        }
        arguments.push_back(std::move(narrowed));
    }
    LocalFree(words);
    return arguments;
}

device::ScreenSize ScreenSize() {
    return device::DeviceScreen();
}

std::uint32_t NowMs() {
    return device::HostDeviceNow();
}

void SleepMs(std::uint32_t milliseconds) {
    Sleep(milliseconds);
}

}  // namespace backend
