// A language file made from a text of answers, one a line in UTF-8, as `answers` makes it;
// for the commands that make one.
#pragma once

#include <string>
#include <vector>

#include "device/types.h"
#include "skintool/commands/cli.h"

namespace skintool {

// The file's bytes for the answers of the UTF-8 text file in, named name (UTF-8, without #
// or a line break), in the code page they need (forced when not 0; codePage tells which),
// each answer checked to fit the answer area of every skin folder of fitSkins in that code
// page's fonts. False after reporting on io.err every line that is not.
bool MakeLanguageFile(const std::string& in, const std::string& name, UINT forced,
                      const std::vector<std::string>& fitSkins, const Io& io, std::string& file,
                      UINT& codePage);

// --codepage N: one of the supported code pages.
bool ParseCodePage(const std::string& text, UINT& codePage);
inline constexpr char kCodePageUsage[] = "--codepage takes 1252, 1250, 1251, 1253, 1254 or 1257";

}  // namespace skintool
