// The languages the skins ship: one UTF-8 text file per language in data/languages/, named
// by its code (de.txt), the only place that lists them. Each starts with two lines naming
// the language, then an empty line, then the answers, one a line ("&" breaks a line on the
// screen), the same answer on the same line in every language:
//
//   Name: Deutsch
//   In English: German
//
//   Ja, ohne Zweifel
#pragma once

#include <string>
#include <vector>

namespace tools {

struct Language {
    std::string code;     // the file's name without .txt: languages/<code>.mui in the skin
    std::string name;     // "Name": "MAIN" "Name", shown after the version number
    std::string english;  // "In English": the language's name in the package's texts
    std::vector<std::string> answers;
    std::string path;        // the file, as found in the folder given
    std::vector<int> lines;  // the line of the file each answer is on, from 1
    int nameLine = 0;        // the line of "Name:"
};

// Every language file of folder, English first (it becomes current.mui), then by code.
// False, with the reason in error, when a file cannot be read or lacks its names.
bool ReadLanguages(const std::string& folder, std::vector<Language>& languages, std::string& error);

}  // namespace tools
