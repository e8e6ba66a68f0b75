// Whether a skin carries fonts for a language's code page: a section "fonts.<code page>" of
// its fonts.ini naming every font of its "fonts" section.
#pragma once

#include <string>
#include <vector>

#include "device/types.h"
#include "skintool/session/skin_session.h"

namespace skintool {

// The fonts of the "fonts" section of the skin in the folder skin that its section for codePage
// does not name, in their order; empty for 1252 (which is "fonts" itself) and when every font has
// its own.
std::vector<std::string> FontsWithoutCodePage(const std::string& skin, UINT codePage);

// What a skin author runs to give the skin fonts for the code page, for a message.
std::string CodePageFontsRemedy(const std::string& skin, UINT codePage);

}  // namespace skintool
