// Host file names looked up as the handheld looks them up: without regard to letter case.
// Case is folded for ASCII and for the letters of Windows-1252 (A-Z, the accented letters
// 0xC0-0xDE but the multiplication sign, and the pairs S/Z/OE with caron or ligature and
// Y with diaeresis); a name that is not UTF-8 is compared byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace device {

// True when the two UTF-8 names differ at most in letter case.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The host path of relative (components separated by slashes) under folder: each component
// is the exact name when an entry of that name exists, else the first entry of the same
// folder, in byte order, whose name differs only in case, else the name as given (which then
// does not exist). Never fails; an unreadable folder matches nothing.
std::string FindIgnoringCase(const std::string& folder, std::string_view relative);

// True for an existing regular file that this user may read (a folder, FIFO or device is
// not one). Never blocks.
bool IsReadableFile(const std::string& hostPath);
bool IsFolder(const std::string& hostPath);

}  // namespace device
