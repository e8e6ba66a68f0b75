// UTF-8 host paths to and from the UTF-16 of Windows' wide calls.
#pragma once

#include <string>
#include <string_view>

namespace device::host {

std::wstring Widened(std::string_view utf8);
std::string Narrowed(std::wstring_view wide);
// Remembers the reason of the last failed host call, from GetLastError or as given.
void KeepLastError();
void KeepLastError(std::string reason);

}  // namespace device::host
