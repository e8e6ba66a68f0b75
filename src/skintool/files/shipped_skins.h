// The shipped skins where the program finds its installed skins: beside the source tree's
// build folder, or PREFIX/share/oraculix/skins of an installed copy.
#pragma once

#include <string>

namespace skintool {

// The shipped skin of that name ("default", "vga"); empty when none is installed.
std::string ShippedSkin(const std::string& name);

}  // namespace skintool
