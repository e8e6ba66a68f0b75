#include "device/host/win32/text.h"

#include <windows.h>

#include "device/host/host.h"

namespace {

std::string& Reason() {
    static thread_local std::string reason;
    return reason;
}

}  // namespace

namespace device::host {

std::wstring Widened(std::string_view utf8) {
    if (utf8.empty() || utf8.size() > 0x7FFFFFFF) {
        return {};
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrowed(std::wstring_view wide) {
    if (wide.empty() || wide.size() > 0x7FFFFFFF) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

void KeepLastError() {
    const DWORD error = GetLastError();
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason =
        length == 0 ? "error " + std::to_string(error) : Narrowed(std::wstring_view(text, length));
    LocalFree(text);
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
