// The texts of a skin's language files, for the commands that must know which characters the
// skin shows. The files are read as the program reads them: regular files only, names found
// without regard to case, no more than the program's 4 MiB of each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/types.h"

namespace skintool {

// The host paths of folder's current.mui and of every .mui file of its languages folder.
std::vector<std::string> LanguageFilesOf(const std::string& folder);

// The code page the language file's texts are in, as the program takes it (1252 unless its
// MAIN section names another it has).
UINT CodePageOfLanguage(const std::string& hostPath);

// The language's name (its MAIN Name in its code page) in UTF-8; empty without one.
std::string LanguageNameOf(const std::string& hostPath);

// The bytes (characters of its code page) of the values of a language file: what follows the
// '=' of each key line up to a comment; none when the file does not read.
std::vector<std::uint8_t> TextCharactersOf(const std::string& hostPath);

}  // namespace skintool
