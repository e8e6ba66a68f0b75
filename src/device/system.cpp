#include "device/system.h"

#include <algorithm>
#include <string>

#include "device/backend.h"
#include "device/internal.h"
#include "device/paths.h"

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        backend::IdleWait(device::MessagesWaiting());
    } else {
        backend::SleepMs(milliseconds);
    }
}

DWORD GetTickCount() {
    return backend::NowMs();
}

DWORD GetModuleFileNameW(HMODULE, LPWSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const std::u16string path = device::ModuleFileName();
    const DWORD count = std::min<DWORD>(static_cast<DWORD>(path.size()), size - 1);
    std::copy_n(path.begin(), count, buffer);
    buffer[count] = 0;
    return count;
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
    // The program is the only module there is.
    static char module;
    return moduleName == nullptr ? reinterpret_cast<HMODULE>(&module) : nullptr;
}

namespace device {

void ResetForTests() {
    ResetDisplays();
    ResetWindowManager();
    ResetGenerator();
    ResetProgramLocation();
    ResetCommandLine();
}

}  // namespace device
