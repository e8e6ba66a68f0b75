/*
 * Reads the .txt files of a folder into Language records, with "en" always in front. ReadLanguages
 * gathers and sorts the paths, then hands them one by one to ReadLanguage, which fills a fresh
 * record. The parser has two states: it takes names until the first empty line and answers after
 * it. The first file that fails ends the whole run, with its path and the reason in error.
 */
#include "languages/language_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace tools {
namespace {

// Carriage returns go along with the spaces, so a file with CRLF line ends parses the same and its
// "\r" lines count as empty. Tabs stay.
std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \r");
    return first == std::string::npos
               ? ""
               : text.substr(first, text.find_last_not_of(" \r") - first + 1);
}

bool ReadLanguage(const std::filesystem::path& path, Language& language, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = path.string() + ": cannot be read";
        return false;
    }
    language.code = path.stem().string();
    language.path = path.string();
    bool inHeader = true;
    int number = 0;
    for (std::string line; std::getline(file, line);) {
        ++number;
        line = Trimmed(line);
        if (inHeader && line.empty()) {
            inHeader = false;
        } else if (inHeader && line.rfind("Name:", 0) == 0) {
            language.name = Trimmed(line.substr(5));
            language.nameLine = number;
        } else if (inHeader && line.rfind("In English:", 0) == 0) {
            language.english = Trimmed(line.substr(11));
        } else if (inHeader) {
            error = path.string() + ":" + std::to_string(number) + ": \"" + line +
                    "\" before the empty line after the names";
            return false;
        } else if (!line.empty()) {
            // The two vectors grow together, so lines[i] is the line of answers[i]. Empty lines
            // between answers are skipped but still counted.
            language.answers.push_back(line);
            language.lines.push_back(number);
        }
    }
    if (language.name.empty() || language.english.empty() || language.answers.empty()) {
        error = path.string() + ": needs \"Name:\", \"In English:\", an empty line and answers";
        return false;
    }
    return true;
}

}  // namespace

bool ReadLanguages(const std::string& folder, std::vector<Language>& languages,
                   std::string& error) {
    std::vector<std::filesystem::path> paths;
    std::error_code failure;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        if (entry.path().extension() == ".txt") {
            paths.push_back(entry.path());
        }
    }
    // Past this check paths is not empty, which languages.front() below relies on.
    if (failure || paths.empty()) {
        error = folder + ": no language files (CODE.txt)";
        return false;
    }
    // The pair's first member is false only for "en", and false sorts before true: de, en, fr
    // become en, de, fr.
    std::sort(paths.begin(), paths.end(), [](const auto& a, const auto& b) {
        return std::make_pair(a.stem() != "en", a.stem()) <
               std::make_pair(b.stem() != "en", b.stem());
    });
    languages.clear();
    for (const auto& path : paths) {
        Language language;
        if (!ReadLanguage(path, language, error)) {
            return false;
        }
        languages.push_back(std::move(language));
    }
    if (languages.front().code != "en") {
        error = folder + ": no en.txt, whose answers the skins' current.mui holds";
        return false;
    }
    return true;
}

}  // namespace tools
