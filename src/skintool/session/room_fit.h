// Whether a text fits where a label or the button of a loaded skin draws it, measured in the
// widget's own font as it draws the text: centred, and cut at the widget's edges.
#pragma once

#include <string>
#include <vector>

#include "skintool/session/skin_session.h"

namespace skintool {

// What is cut ("`v.0.4 English` is 208 pixels wide in font_default; the label holds 136,
// so ...; make the font smaller ..."), one text for each way; empty when it fits, when the
// widget has no font or no size, and for a label that takes its text's size. text is
// Windows-1252.
std::vector<std::string> RoomProblems(const SkinSession& session, const HWidget& widget,
                                      const std::string& text);

// The version label's text for a language's Name, as the main form makes it.
std::string VersionText(const std::string& name);

}  // namespace skintool
