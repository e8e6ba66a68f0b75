// Writes the language files of a skin, each in the first code page that holds its texts
// (Windows-1252 for the Western ones, which then name none): languages/<code>.mui for
// every language of data/languages/ and current.mui, the English one. Every answer is
// checked against the skin's answer font of its code page first, so no answer is ever too wide or
// too tall for the ball, and no text breaks the INI grammar.
//
//   make_languages <skin folder> <default|vga> <data/languages>     (after make_fonts)

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/layout.h"
#include "device/codepage.h"
#include "languages/language_files.h"
#include "skin/font.h"
#include "skintool/formats/bytes.h"
#include "skintool/formats/codepage.h"
#include "skintool/session/text_fit.h"

namespace {

const char* const kVersionPrefix = "v." ORACULIX_VERSION " ";
constexpr int kPlaqueOrnamentWidth = 8;  // design pixels at each end of the version plaque

// Why the text cannot be a value of the language file, or "" when it can: the INI reader
// trims spaces, takes # as a comment and a control character as part of the text.
std::string GrammarProblem(const std::string& text) {
    if (text.empty()) {
        return "it is empty";
    }
    if (text.front() == ' ' || text.back() == ' ') {
        return "it starts or ends with a space, which the program trims";
    }
    if (text.size() > 200) {
        return "it is " + std::to_string(text.size()) + " bytes, more than 200";
    }
    for (char c : text) {
        if (c == '#') {
            return "`#` starts a comment, so the program would cut it there";
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            return "it holds a control character, which the program shows as nothing";
        }
    }
    return "";
}

// Why the UTF-8 text cannot be written in the code page, else what it is written as.
std::string CodePageProblem(const std::string& utf8, std::string& narrow, UINT codePage) {
    if (skintool::Utf8ToCodePage(codePage, utf8, narrow)) {
        return "";
    }
    for (std::size_t at = 0; at < utf8.size();) {
        std::size_t length = 1;
        while (at + length < utf8.size() && (utf8[at + length] & 0xC0) == 0x80) {
            ++length;
        }
        std::string one;
        if (!skintool::Utf8ToCodePage(codePage, utf8.substr(at, length), one)) {
            return "`" + utf8.substr(at, length) + "` is not a Windows-" +
                   std::to_string(codePage) + " character, which the program cannot show";
        }
        at += length;
    }
    return "it is not valid UTF-8";
}

// What is wrong with an answer or name as it would be written, or "".
std::string TextProblem(const std::string& utf8, std::string& narrow, UINT codePage) {
    const std::string problem = CodePageProblem(utf8, narrow, codePage);
    return problem.empty() ? GrammarProblem(narrow) : problem;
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

bool NameFits(const tools::SkinLayout& layout, const HFont& fixed, const std::string& name) {
    const int room = layout.versionLabel.Width() - 2 * kPlaqueOrnamentWidth * layout.scale;
    const auto characters = static_cast<int>(std::string(kVersionPrefix).size() + name.size());
    return characters * fixed.Width() <= room;
}

// The keys of the answers as `oraculix-skin answers` gives them: a01, a02 ...
std::string KeyOf(std::size_t index, std::size_t count) {
    const std::string digits = std::to_string(index + 1);
    const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
    return "a" + std::string(width - digits.size(), '0') + digits;
}

// The code page of the language's name and answers; 0 after saying why there is none.
UINT CodePageOf(const tools::Language& language) {
    std::vector<skintool::TextLine> lines{{0, language.name}};
    for (std::size_t i = 0; i < language.answers.size(); ++i) {
        lines.push_back({i + 1, language.answers[i]});
    }
    std::vector<skintool::ScriptFinding> findings;
    const UINT codePage = skintool::ChooseCodePage(lines, 0, findings);
    for (const skintool::ScriptFinding& finding : findings) {
        const int line = finding.line == 0 ? language.nameLine : language.lines[finding.line - 1];
        std::fprintf(stderr, "%s:%d: %s\n", language.path.c_str(), line, finding.message.c_str());
    }
    return codePage;
}

bool MakeLanguageFile(const tools::Language& language, UINT codePage, const HFontList& fonts,
                      const tools::SkinLayout& layout, std::string& file) {
    const HFont& font = *fonts.FindFont("font_main");
    const HFont* fixed = fonts.FindFont("font_default");
    std::string name;
    std::string why = TextProblem(language.name, name, codePage);
    if (why.empty() && (fixed == nullptr || !NameFits(layout, *fixed, name))) {
        why = "it does not fit the version label of the " + layout.folderName + " skin";
    }
    if (!why.empty()) {
        std::fprintf(stderr, "%s:%d: the name \"%s\": %s\n", language.path.c_str(),
                     language.nameLine, language.name.c_str(), why.c_str());
        return false;
    }
    const std::string page = std::to_string(codePage);
    file = "# Oraculix language file, Windows-" + page +
           ". \"Name\" follows the version number; the\n"
           "# answers are taken in the sorted order of their keys, and \"&\" breaks a line.\n"
           "[MAIN]\nName=" +
           name + "\n" + (codePage == device::kWesternCodePage ? "" : "CodePage=" + page + "\n") +
           "\n[ANSWERS]\n";
    bool allFit = true;
    for (std::size_t i = 0; i < language.answers.size(); ++i) {
        const std::string key = KeyOf(i, language.answers.size());
        std::string text;
        why = TextProblem(language.answers[i], text, codePage);
        if (why.empty() && !AnswerFits(font, layout, text, why)) {
            why = "in the " + layout.folderName + " skin " + why;
        }
        if (!why.empty()) {
            std::fprintf(stderr, "%s:%d: %s \"%s\": %s\n", language.path.c_str(), language.lines[i],
                         key.c_str(), language.answers[i].c_str(), why.c_str());
            allFit = false;
        }
        file += key + "=" + text + "\n";
    }
    return allFit;
}

// The same key holds the same answer in every language: each has as many as English.
bool SameKeysEverywhere(const std::vector<tools::Language>& languages) {
    const tools::Language& english = languages.front();
    bool same = true;
    for (const tools::Language& language : languages) {
        if (language.answers.size() != english.answers.size()) {
            std::fprintf(stderr,
                         "%s:%d: %zu answers end here, but %s has %zu: every language needs "
                         "one for each English answer, on the same line\n",
                         language.path.c_str(), language.lines.back(), language.answers.size(),
                         english.path.c_str(), english.answers.size());
            same = false;
        }
    }
    return same;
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
    // Every problem of every language is told, and nothing is written unless there is none.
    bool allMade = SameKeysEverywhere(languages);
    std::vector<std::string> files(languages.size());
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const UINT codePage = CodePageOf(languages[i]);
        if (codePage == 0) {
            allMade = false;
            continue;
        }
        // Answers are measured with the program's own font code, on the fonts just made for
        // the language's code page.
        HFontList fonts;
        fonts.SetFolder(out + "/");
        if (!fonts.Load((out + "/fonts.ini").c_str(), codePage) ||
            fonts.FindFont("font_main") == nullptr || fonts.FindFont("font_default") == nullptr) {
            std::fprintf(stderr,
                         "make_languages needs the skin's font_main and font_default: run "
                         "make_fonts\n");
            return 1;
        }
        allMade = MakeLanguageFile(languages[i], codePage, fonts, layout, files[i]) && allMade;
    }
    if (!allMade) {
        return 1;
    }
    mkdir((out + "/languages").c_str(), 0755);
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (!skintool::WriteFile(out + "/languages/" + languages[i].code + ".mui", files[i])) {
            return 1;
        }
    }
    return skintool::WriteFile(out + "/current.mui", files.front()) ? 0 : 1;
}
