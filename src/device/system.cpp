/*
 * Answers the program's time and module calls from the backend and the program's location. Sleep
 * and SetNextWakeTime share one optional wake time, which a zero-length Sleep uses up.
 */
#include "device/system.h"

#include <algorithm>
#include <optional>
#include <string>

#include "device/backends/backend.h"
#include "device/backends/core.h"
#include "device/setup/paths.h"

namespace {

std::optional<std::uint32_t>& NextWakeTime() {
    static std::optional<std::uint32_t> time;
    return time;
}

}  // namespace

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        const std::optional<std::uint32_t> wakeAt = NextWakeTime();
        // Cleared before the wait, so a wake time left from this round cannot shorten the next
        // one.
        NextWakeTime().reset();
        backend::IdleWait(device::MessagesWaiting(), wakeAt);
    } else {
        backend::SleepMs(milliseconds);
    }
}

void SetNextWakeTime(DWORD time) {
    NextWakeTime() = time;
}

DWORD GetTickCount() {
    return backend::NowMs();
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const std::u16string path = device::ModuleFileName();
    // One place is kept for the zero: with size 5, a path of 10 characters gives count 4 and the
    // zero at buffer[4].
    const DWORD count = std::min<DWORD>(static_cast<DWORD>(path.size()), size - 1);
    std::copy_n(path.begin(), count, buffer);
    buffer[count] = 0;
    return count;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    // The program is the only module there is.
    static char module;
    // The address of the static serves as a unique non-null handle; nothing is stored behind it.
    return moduleName == nullptr ? reinterpret_cast<HMODULE>(&module) : nullptr;
}

namespace device {

void ResetForTests() {
    ResetDisplays();
    ResetWindowManager();
    ResetGenerator();
    ResetProgramLocation();
    ResetCommandLine();
    NextWakeTime().reset();
}

}  // namespace device
