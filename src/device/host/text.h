// UTF-8, the host's text (file names, window titles), to and from UTF-16, the device's wide
// text. A malformed sequence or a lone surrogate becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace device {

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace device
