// The languages the project ships, read from the one place that lists them: the files of
// data/languages/, CODE.txt each, whose "Name:" line is the name the program shows.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Code and name of every shipped language, sorted by code.
inline std::vector<std::pair<std::string, std::string>> ShippedLanguages(
    const std::string& sourceFolder) {
    std::vector<std::pair<std::string, std::string>> languages;
    for (const auto& entry :
         std::filesystem::directory_iterator(sourceFolder + "/data/languages")) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream file(entry.path());
        std::string name;
        for (std::string line; std::getline(file, line) && !line.empty();) {
            if (line.rfind("Name:", 0) == 0) {
                name = line.substr(line.find_first_not_of(' ', 5));
            }
        }
        languages.emplace_back(entry.path().stem().string(), name);
    }
    std::sort(languages.begin(), languages.end());
    return languages;
}

}  // namespace testing_support
