/*
 * Converts text between UTF-8 and Windows' UTF-16, and keeps the reason of the last failed host
 * call. Widened and Narrowed are strict: one invalid sequence makes the whole result empty.
 * KeepLastError stores a reason that LastError later returns, and a success in between does not
 * clear it.
 */
#include "device/host/win32/text.h"

#include <windows.h>

#include "device/host/host.h"

namespace {

// Each thread has its own reason, so a failure on one does not replace what another is about to
// report.
std::string& Reason() {
    static thread_local std::string reason;
    return reason;
}

}  // namespace

namespace device::host {

std::wstring Widened(std::string_view utf8) {
    // Windows takes the size as an int, hence the limit. Empty input and invalid input both give
    // an empty result, so a caller that must tell them apart checks the input first.
    if (utf8.empty() || utf8.size() > 0x7FFFFFFF) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    // The first call only measures and the second fills. As the size is passed explicitly, no
    // terminating null is counted: the two bytes of "é" give length 1.
    const int length =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(),
                            length) != length) {
        return {};
    }
    return wide;
}

std::string Narrowed(std::wstring_view wide) {
    if (wide.empty() || wide.size() > 0x7FFFFFFF) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size,
                                           nullptr, 0, nullptr, nullptr);
    if (length <= 0) {
        return {};
    }
    std::string utf8(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), size, utf8.data(), length,
                            nullptr, nullptr) != length) {
        return {};
    }
    return utf8;
}

std::string Shown(std::wstring_view wide) {
    std::u16string text(wide.begin(), wide.end());
    return device::Utf16ToUtf8(text);
}

void KeepLastError() {
    // This has to be the first call, because those below may overwrite the thread's last error.
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason =
        length == 0 ? "error " + std::to_string(error) : Narrowed(std::wstring_view(text, length));
    LocalFree(text);
    // System messages end in a full stop and a line break. "Access is denied.\r\n" becomes "Access
    // is denied", which fits inside a longer sentence.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == '.' || reason.back() == ' ')) {
        reason.pop_back();
    }
    KeepLastError(std::move(reason));
}

void KeepLastError(std::string reason) {
    Reason() = std::move(reason);
}

std::string LastError() {
    return Reason();
}

}  // namespace device::host
