// Windows' virtual-key codes are the device's own (the handheld's system defines the same
// values), so a key passes as it is; only the left and right forms of Shift, Ctrl and Alt,
// which the handheld does not tell apart, become one, and keys it has no code for are left
// out.
#include "device/backends/win32/window_state.h"

namespace win32 {

std::uint32_t VirtualKey(WPARAM key, LPARAM) {
    switch (key) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        case VK_PROCESSKEY:
        case VK_PACKET:
            return 0;
        default:
            return key > 0 && key < 0xFF ? static_cast<std::uint32_t>(key) : 0;
    }
}

}  // namespace win32
