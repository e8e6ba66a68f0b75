// A language file made from a text of answers, one a line in UTF-8, as `answers` makes it;
// for the commands that make one.
#pragma once

#include <string>
#include <vector>

#include "skintool/commands/cli.h"

namespace skintool {

// The file's bytes for the answers of the UTF-8 text file in, named name (Windows-1252,
// without # or a line break), each answer checked to fit the answer area of every skin
// folder of fitSkins. False after reporting on io.err every line that is not.
bool MakeLanguageFile(const std::string& in, const std::string& name,
                      const std::vector<std::string>& fitSkins, const Io& io, std::string& file);

}  // namespace skintool
