// Whether an answer fits the answer area of a loaded skin, measured in the answer area's own
// font as it draws the answer: each line centred on its own, the lines stacked.
#pragma once

#include <string>
#include <vector>

#include "skintool/skin_session.h"

namespace skintool {

// What does not fit ("is 183 pixels wide, the answer area 176x108, ..."), one text for each
// way; empty when it fits or the area has no font. text is Windows-1252, a line feed for
// each line break.
std::vector<std::string> FitProblems(const SkinSession& session, const std::string& text);

}  // namespace skintool
