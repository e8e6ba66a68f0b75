// UTF-8, the host's text (file names, window titles), to and from UTF-16, the device's wide
// text. A malformed sequence or a lone surrogate becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace device {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace device

#ifdef _WIN32
// The same for the UTF-16 of Windows' wide calls (host paths, window titles, the command
// line); only the Windows host implements them. Here nothing is replaced: text that does not
// convert exactly gives an empty result, so that a malformed path names no file at all, not
// another one. A file name on NTFS may hold an unpaired surrogate, which no UTF-8 can carry:
// Narrowed gives nothing for it, and the caller refuses or leaves out that name.
namespace device::host {

std::wstring Widened(std::string_view utf8);
std::string Narrowed(std::wstring_view wide);
// wide for a message: an unpaired surrogate becomes U+FFFD.
std::string Shown(std::wstring_view wide);

}  // namespace device::host
#endif
