// Writes the language files of a skin, Windows-1252 encoded: languages/<code>.mui for
// every language of data/languages/ and current.mui, the English one. Every answer is
// checked against the skin's answer font first, so no answer is ever too wide or too tall
// for the ball, and no text breaks the INI grammar.
//
//   make_languages <skin folder> <default|vga> <data/languages>     (after make_fonts)

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/layout.h"
#include "languages/language_files.h"
#include "skin/font.h"
#include "skintool/formats/bytes.h"
#include "skintool/formats/cp1252.h"
#include "skintool/session/text_fit.h"

namespace {

const char* const kVersionPrefix = "v." ORACULIX_VERSION " ";
constexpr int kPlaqueOrnamentWidth = 8;  // design pixels at each end of the version plaque

bool BreaksIniGrammar(const std::string& text) {
    if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.size() > 200) {
        return true;
    }
    for (char c : text) {
        if (c == '#' || static_cast<unsigned char>(c) < 0x20) {
            return true;
        }
    }
    return false;
}

// The kit's own rule (`oraculix-skin answers --fit`): every way the answer does not fit the
// ball, each in why.
bool AnswerFits(const HFont& font, const tools::SkinLayout& layout, const std::string& text,
                std::string& why) {
    std::string shown = text;
    std::replace(shown.begin(), shown.end(), '&', '\n');
    const std::vector<std::string> problems = skintool::BallFitProblems(
        &font, shown, layout.messageRect.Width(), layout.messageRect.Height());
    why.clear();
    for (const std::string& problem : problems) {
        why += (why.empty() ? "it " : "; it ") + problem;
    }
    return problems.empty();
}

bool NameFits(const tools::SkinLayout& layout, const std::string& name) {
    const int room = layout.versionLabel.Width() - 2 * kPlaqueOrnamentWidth * layout.scale;
    const auto characters = static_cast<int>(std::string(kVersionPrefix).size() + name.size());
    return characters * layout.fonts.fixedCellWidth <= room;
}

// The keys of the answers as `oraculix-skin answers` gives them: a01, a02 ...
std::string KeyOf(std::size_t index, std::size_t count) {
    const std::string digits = std::to_string(index + 1);
    const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
    return "a" + std::string(width - digits.size(), '0') + digits;
}

bool MakeLanguageFile(const tools::Language& language, const HFont& font,
                      const tools::SkinLayout& layout, std::string& file) {
    std::string name;
    if (!skintool::Utf8ToCp1252(language.name, name) || BreaksIniGrammar(name) ||
        !NameFits(layout, name)) {
        std::fprintf(stderr, "%s: the name does not suit the version label\n",
                     language.code.c_str());
        return false;
    }
    file =
        "# Oraculix language file, Windows-1252. \"Name\" follows the version number; the\n"
        "# answers are taken in the sorted order of their keys, and \"&\" breaks a line.\n"
        "[MAIN]\nName=" +
        name + "\n\n[ANSWERS]\n";
    bool allFit = true;
    for (std::size_t i = 0; i < language.answers.size(); ++i) {
        const std::string key = KeyOf(i, language.answers.size());
        std::string text;
        std::string why = "it breaks the INI grammar or the code page";
        if (!skintool::Utf8ToCp1252(language.answers[i], text) || BreaksIniGrammar(text) ||
            !AnswerFits(font, layout, text, why)) {
            std::fprintf(stderr, "%s.txt, %s skin, %s \"%s\": %s\n", language.code.c_str(),
                         layout.folderName.c_str(), key.c_str(), language.answers[i].c_str(),
                         why.c_str());
            allFit = false;
        }
        file += key + "=" + text + "\n";
    }
    return allFit;
}

// The same key holds the same answer in every language: each has as many as English.
bool SameKeysEverywhere(const std::vector<tools::Language>& languages) {
    for (const tools::Language& language : languages) {
        if (language.answers.size() != languages.front().answers.size()) {
            std::fprintf(stderr,
                         "%s.txt has %zu answers, en.txt %zu: every language needs one "
                         "for each English answer, on the same line\n",
                         language.code.c_str(), language.answers.size(),
                         languages.front().answers.size());
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    tools::SkinLayout layout;
    if (argc != 4 || !tools::LayoutForName(argv[2], layout)) {
        std::fprintf(stderr, "usage: make_languages <skin folder> <default|vga> <languages>\n");
        return 2;
    }
    std::vector<tools::Language> languages;
    std::string error;
    if (!tools::ReadLanguages(argv[3], languages, error)) {
        std::fprintf(stderr, "make_languages: %s\n", error.c_str());
        return 1;
    }
    const std::string out = argv[1];
    // Answers are measured with the program's own font code, on the font just made.
    HFontList fonts;
    fonts.SetFolder(out + "/");
    const HFont* font =
        fonts.Load((out + "/fonts.ini").c_str()) ? fonts.FindFont("font_main") : nullptr;
    if (font == nullptr) {
        std::fprintf(stderr, "make_languages needs the skin's font_main: run make_fonts\n");
        return 1;
    }
    if (!SameKeysEverywhere(languages)) {
        return 1;
    }
    mkdir((out + "/languages").c_str(), 0755);
    bool allMade = true;
    for (const tools::Language& language : languages) {
        std::string file;
        if (!MakeLanguageFile(language, *font, layout, file)) {
            allMade = false;
            continue;
        }
        if (!skintool::WriteFile(out + "/languages/" + language.code + ".mui", file)) {
            return 1;
        }
        if (&language == &languages.front() && !skintool::WriteFile(out + "/current.mui", file)) {
            return 1;
        }
    }
    return allMade ? 0 : 1;
}
