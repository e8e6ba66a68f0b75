// The oracle's answers in every language the skins ship, in UTF-8; "&" breaks a line.
// The same key holds the same answer in every language.
#pragma once

#include <span>
#include <string_view>

namespace tools {

struct Answer {
    std::string_view key;
    std::string_view text;
};

struct Language {
    std::string_view fileName;  // in the skin's languages folder
    std::string_view name;      // "MAIN" "Name": shown after the version number
    std::span<const Answer> answers;
};

std::span<const Language> ShippedLanguages();  // English first: it becomes current.mui

}  // namespace tools
