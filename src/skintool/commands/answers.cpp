// oraculix-skin answers IN.txt OUT.mui --name NAME [--fit DIR]: a language file from UTF-8
// text, one answer a line, in the code page the program reads.
#include <algorithm>
#include <sstream>

#include "device/codepage.h"
#include "device/files.h"
#include "device/host/file.h"
#include "device/host/names.h"
#include "device/host/text.h"
#include "device/setup/paths.h"
#include "skin/ini_file.h"
#include "skintool/check/findings.h"
#include "skintool/commands/commands.h"
#include "skintool/commands/language_file.h"
#include "skintool/files/input_file.h"
#include "skintool/files/output_file.h"
#include "skintool/files/shipped_skins.h"
#include "skintool/files/temporary_file.h"
#include "skintool/formats/codepage.h"
#include "skintool/session/text_fit.h"

namespace skintool {
namespace {

constexpr char kHelp[] =
    "Usage: oraculix-skin answers IN.txt OUT.mui --name NAME [--codepage N] [--fit DIR]\n"
    "                             [--force]\n"
    "\n"
    "Writes a language file from UTF-8 text, one answer a line; \\n or & in an answer\n"
    "breaks its line on the screen. NAME follows the version number in the version label.\n"
    "The file is written in the first code page that holds every character of the answers\n"
    "and the name: Windows-1252 (Western), 1250 (Central European), 1251 (Cyrillic), 1253\n"
    "(Greek), 1254 (Turkish) or 1257 (Baltic). A character none of them holds, a script\n"
    "written right to left, two scripts no one code page holds, or a control character such\n"
    "as a tab is an error naming each line and column. Empty lines are left out.\n"
    "\n"
    "  --name NAME  the language's name (required)\n"
    "  --codepage N write the file in code page N (one of those above)\n"
    "  --fit DIR    every answer must fit the answer area of the skin in DIR, in the font\n"
    "               the program shows answers of that code page in (what it would cut is an error, "
    "as check\n"
    "               calls it); with the shipped skins' crystal ball, an answer that leaves\n"
    "               the ball (the middle of the area, 75/88 of its width and 2/3 of its\n"
    "               height) is a warning\n"
    "  --force      replace OUT.mui even when it is read-only\n"
    "  --help       show this help\n";

// The reader takes a line whole when it is no longer than this.
constexpr std::size_t kLongestLine = HIniFile::kLineBytes - 1;

// The program reads no more of a language file than any file; no character of its code page
// takes more than 3 bytes in UTF-8, so a larger text cannot become a file it reads whole.
constexpr auto kLargestLanguageFile = static_cast<std::int64_t>(crt::kLargestRead);

// A background of either handheld screen at 24 bits, with room for its headers.
constexpr std::size_t kLargestBackground = 2 * 1024 * 1024;
constexpr std::int64_t kLargestText = 3 * kLargestLanguageFile + 3;

// The author's text, no more of it than kLargestText bytes; empty when it does not read.
std::string ReadAll(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    ReadInputFile(path, kLargestText, "a language file holds", bytes, why);
    return std::string(bytes.begin(), bytes.end());
}

// The column (in characters) of the first control character of utf8, which the program
// would draw as nothing or take as the end of the line; 0 when there is none.
std::size_t ControlColumn(const std::string& utf8, std::string& named) {
    const std::u16string wide = device::Utf8ToUtf16(utf8);
    std::size_t column = 0;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const bool low = wide[i] >= 0xDC00 && wide[i] <= 0xDFFF;
        column += low ? 0 : 1;
        if (wide[i] < 0x20 || (wide[i] >= 0x7F && wide[i] < 0xA0)) {
            named = UnicodeName(wide[i]);
            return column;
        }
    }
    return 0;
}

// The column (in characters) of the first invisible character of utf8 (a zero-width space,
// a direction mark), which no code page holds; 0 when there is none.
std::size_t InvisibleColumn(const std::string& utf8, std::string& named) {
    const std::u16string wide = device::Utf8ToUtf16(utf8);
    std::size_t column = 0;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        ++column;
        char32_t code = wide[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < wide.size()) {
            code = 0x10000 + ((code - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        if (IsInvisible(code)) {
            named = UnicodeName(code);
            return column;
        }
    }
    return 0;
}

struct Answer {
    std::size_t line;
    std::string text;  // in the language's code page, & for each line break
};

struct Language {
    UINT codePage = 0;
    std::string name;  // in the code page
    std::vector<Answer> answers;
};

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

std::string WithBreaks(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at)) {
        text.replace(at, 2, "&");
    }
    return text;
}

// The answers' lines as the author wrote them, trimmed, empty ones left out.
std::vector<TextLine> AnswerLines(const std::string& text) {
    std::vector<TextLine> lines;
    std::istringstream in(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = Trimmed(line);
        if (!line.empty()) {
            lines.push_back({number, line});
        }
    }
    return lines;
}

void Report(const std::string& in, const ScriptFinding& finding, const Io& io) {
    if (finding.line == 0) {
        io.err << in << ": error: in --name, " << finding.message << "\n";
    } else {
        io.err << in << ":" << finding.line << ":" << finding.column
               << ": error: " << finding.message << "\n";
    }
}

// Reads the answers in the code page the answers and the name need (forced when not 0); false
// after reporting every line the program could not show.
bool ReadAnswers(const std::string& in, const std::string& text, const std::string& nameUtf8,
                 UINT forced, const Io& io, Language& language) {
    // Control and invisible characters first: no code page shows them.
    bool clean = true;
    std::vector<TextLine> lines{{0, nameUtf8}};
    for (const TextLine& line : AnswerLines(text)) {
        std::string named;
        if (const std::size_t at = ControlColumn(line.utf8, named); at != 0) {
            io.err << in << ":" << line.number << ":" << at << ": error: the control character "
                   << named
                   << " is no character the program shows; leave it out (\\n or & breaks "
                      "the line)\n";
            clean = false;
        } else if (const std::size_t column = InvisibleColumn(line.utf8, named); column != 0) {
            io.err << in << ":" << line.number << ":" << column << ": error: " << named
                   << ", an invisible character, is in no code page the program draws; leave "
                      "it out\n";
            clean = false;
        } else {
            lines.push_back(line);
        }
    }
    std::vector<ScriptFinding> findings;
    language.codePage = ChooseCodePage(lines, forced, findings);
    for (const ScriptFinding& finding : findings) {
        Report(in, finding, io);
    }
    clean = clean && language.codePage != 0;
    for (std::size_t i = 1; i < lines.size() && clean; ++i) {
        const TextLine& line = lines[i];
        std::string narrow;
        if (line.utf8.find('#') != std::string::npos) {
            io.err << in << ":" << line.number << ":" << line.utf8.find('#') + 1
                   << ": error: `#` starts a comment in a language file, so the program would "
                      "cut the answer there\n";
            clean = false;
        } else if (Utf8ToCodePage(language.codePage, WithBreaks(line.utf8), narrow)) {
            language.answers.push_back({line.number, narrow});
        }
    }
    if (clean && !Utf8ToCodePage(language.codePage, nameUtf8, language.name)) {
        clean = false;
    }
    return clean;
}

std::string KeyOf(std::size_t index, std::size_t count) {
    std::string digits = std::to_string(index + 1);
    const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
    return "a" + std::string(width - digits.size(), '0') + digits;
}

// Without a CodePage key the program reads Windows-1252, so a Western language's file stays
// as it always was.
std::string LanguageFile(const Language& language) {
    const std::vector<Answer>& answers = language.answers;
    const bool western = language.codePage == device::kWesternCodePage;
    std::string file = "# Oraculix language file, Windows-" + std::to_string(language.codePage) +
                       ". \"Name\" follows the version number; the\n"
                       "# answers are taken in the sorted order of their keys, and \"&\" breaks "
                       "a line.\n"
                       "[MAIN]\nName=" +
                       language.name + "\n" +
                       (western ? "" : "CodePage=" + std::to_string(language.codePage) + "\n") +
                       "\n[ANSWERS]\n";
    for (std::size_t i = 0; i < answers.size(); ++i) {
        file += KeyOf(i, answers.size()) + "=" + answers[i].text + "\n";
    }
    return file;
}

bool CheckLengths(const std::string& in, const std::vector<Answer>& answers, const Io& io) {
    bool clean = true;
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const std::size_t length = KeyOf(i, answers.size()).size() + 1 + answers[i].text.size();
        if (length > kLongestLine) {
            io.err << in << ":" << answers[i].line << ": error: the answer is " << length
                   << " bytes as a line of the language file; the program reads at most "
                   << kLongestLine << "\n";
            clean = false;
        }
    }
    return clean;
}

// Whether the skin shows its answers in the crystal ball of the shipped skins: its background
// is one of theirs, of which the ball is a part.
bool HasBall(const std::string& skin) {
    std::vector<std::uint8_t> own;
    if (!device::ReadWholeHostFile(device::FindIgnoringCase(skin, "background.bmp"),
                                   kLargestBackground, own)) {
        return false;
    }
    for (const char* name : {"default", "vga"}) {
        const std::string shipped = ShippedSkin(name);
        std::vector<std::uint8_t> theirs;
        if (!shipped.empty() &&
            device::ReadWholeHostFile(shipped + "/background.bmp", kLargestBackground, theirs) &&
            theirs == own) {
            return true;
        }
    }
    return false;
}

// The one fit rule: what the program would cut off the answer area is an error, as check
// calls it; where the skin has a ball, an answer that leaves it is a warning.
bool CheckFit(const std::string& in, const std::string& skin, const Language& language,
              const Io& io) {
    const TemporaryFile measured(LanguageFile(language));
    if (measured.Path().empty()) {
        io.err << in << ": error: no temporary file to measure the answers in " << skin << "\n";
        return false;
    }
    SkinSession session(skin, ChooseScreen(skin, {}), measured.Path());
    const bool ball = HasBall(skin);
    bool clean = true;
    for (const Answer& answer : language.answers) {
        std::string shown = answer.text;
        for (char& c : shown) {
            c = c == '&' ? '\n' : c;
        }
        const std::vector<std::string> cut = FitProblems(session, shown);
        for (const std::string& problem : cut) {
            io.err << in << ":" << answer.line << ": error: the answer " << problem << "\n";
            clean = false;
        }
        if (!ball || !cut.empty()) {
            continue;
        }
        for (const std::string& problem : BallFitProblems(session, shown)) {
            io.err << in << ":" << answer.line << ": warning: the answer " << problem
                   << " (it leaves the crystal ball of " << skin << ")\n";
        }
    }
    return clean;
}

}  // namespace

int RunAnswers(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {"--name", "--fit", "--codepage"}, {"--force"},
                                               "answers", kHelp, io);
        status != kGoOn) {
        return status;
    }
    if (parsed.positional.size() != 2) {
        return UsageError(io, "answers", "expects a text file and an output .mui");
    }
    if (!parsed.Has("--name") || parsed.Value("--name").empty()) {
        return UsageError(io, "answers", "--name NAME is required");
    }
    const std::string& in = parsed.positional[0];
    const std::string& name = parsed.Value("--name");
    if (std::any_of(name.begin(), name.end(), [](char c) {
            const auto code = static_cast<unsigned char>(c);
            return c == '#' || code < 0x20 || code == 0x7F;
        })) {
        return UsageError(io, "answers", "--name must not hold # or a control character");
    }
    UINT forced = 0;
    if (parsed.Has("--codepage") && !ParseCodePage(parsed.Value("--codepage"), forced)) {
        return UsageError(io, "answers", kCodePageUsage);
    }
    std::string why;
    if (!CheckInputFile(in, kLargestText, "a language file holds", why)) {
        io.err << "oraculix-skin answers: " << in << ": " << why << "\n";
        return kUsage;
    }
    if (parsed.Has("--fit") && !IsReadableFolder(parsed.Value("--fit"))) {
        io.err << "oraculix-skin answers: " << parsed.Value("--fit") << ": "
               << WhyUnreadable(parsed.Value("--fit"), true) << "\n";
        return kUsage;
    }
    Language language;
    const bool readable = ReadAnswers(in, ReadAll(in), name, forced, io, language);
    if (!readable || !CheckLengths(in, language.answers, io) ||
        (parsed.Has("--fit") && !CheckFit(in, parsed.Value("--fit"), language, io))) {
        return kFailed;
    }
    if (language.answers.empty()) {
        io.err << "oraculix-skin answers: " << in << ": no answers (one a line)\n";
        return kFailed;
    }
    const std::string file = LanguageFile(language);
    if (static_cast<std::int64_t>(file.size()) > kLargestLanguageFile) {
        io.err << "oraculix-skin answers: " << in << ": the language file would be "
               << SizeText(static_cast<std::int64_t>(file.size())) << "; the program reads "
               << SizeText(kLargestLanguageFile) << " of it\n";
        return kFailed;
    }
    device::OutputFailure failure;
    if (!WriteWhole(parsed.positional[1], file, parsed.Has("--force"), failure)) {
        return SayCannotWrite(io, "answers", failure);
    }
    return kClean;
}

bool ParseCodePage(const std::string& text, UINT& codePage) {
    for (UINT known : device::kCodePages) {
        if (text == std::to_string(known)) {
            codePage = known;
            return true;
        }
    }
    return false;
}

bool MakeLanguageFile(const std::string& in, const std::string& name, UINT forced,
                      const std::vector<std::string>& fitSkins, const Io& io, std::string& file,
                      UINT& codePage) {
    if (std::string why; !CheckInputFile(in, kLargestText, "a language file holds", why)) {
        io.err << in << ": error: " << why << "\n";
        return false;
    }
    Language language;
    bool clean = ReadAnswers(in, ReadAll(in), name, forced, io, language) &&
                 CheckLengths(in, language.answers, io);
    for (const std::string& skin : fitSkins) {
        clean = clean && CheckFit(in, skin, language, io);
    }
    if (clean && language.answers.empty()) {
        io.err << in << ": error: no answers (one a line)\n";
        clean = false;
    }
    file = clean ? LanguageFile(language) : "";
    codePage = language.codePage;
    return clean;
}

}  // namespace skintool
