// oraculix-skin answers IN.txt OUT.mui --name NAME [--fit DIR]: a language file from UTF-8
// text, one answer a line, in the code page the program reads.
#include <algorithm>
#include <sstream>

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
#include "skintool/formats/cp1252.h"
#include "skintool/session/text_fit.h"

namespace skintool {
namespace {

constexpr char kHelp[] =
    "Usage: oraculix-skin answers IN.txt OUT.mui --name NAME [--fit DIR] [--force]\n"
    "\n"
    "Writes a language file from UTF-8 text, one answer a line; \\n or & in an answer\n"
    "breaks its line on the screen. NAME follows the version number in the version label.\n"
    "Every character must be one of Windows-1252, the code page the program reads; one that\n"
    "is not, or a control character such as a tab, is an error naming its line and column.\n"
    "Empty lines are left out.\n"
    "\n"
    "  --name NAME  the language's name (required)\n"
    "  --fit DIR    every answer must fit the answer area of the skin in DIR, in the font\n"
    "               the program shows answers in (what it would cut is an error, as check\n"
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

// The column (counted in characters) of the first character of utf8 that the code page
// lacks; 0 when there is none.
std::size_t BadColumn(const std::string& utf8, std::string& character) {
    const std::u16string wide = device::Utf8ToUtf16(utf8);
    std::size_t column = 0;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        ++column;
        std::size_t units = wide[i] >= 0xD800 && wide[i] <= 0xDBFF && i + 1 < wide.size() ? 2 : 1;
        const std::u16string one = wide.substr(i, units);
        std::string narrow;
        if (!Utf8ToCp1252(device::Utf16ToUtf8(one), narrow) || one == u"\uFFFD") {
            character = device::Utf16ToUtf8(one);
            return column;
        }
        i += units - 1;
    }
    return 0;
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

struct Answer {
    std::size_t line;
    std::string text;  // Windows-1252, & for each line break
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

// Reads the answers; false after reporting every line the program could not show.
bool ReadAnswers(const std::string& in, const std::string& text, const Io& io,
                 std::vector<Answer>& answers) {
    bool clean = true;
    std::istringstream lines(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::size_t number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        line = Trimmed(line);
        if (line.empty()) {
            continue;
        }
        std::string character;
        std::string narrow;
        if (const std::size_t column = BadColumn(line, character); column != 0) {
            const std::u16string wide = device::Utf8ToUtf16(character);
            const char32_t code = wide.size() == 2
                                      ? 0x10000 + ((wide[0] - 0xD800) << 10) + (wide[1] - 0xDC00)
                                      : wide[0];
            io.err << in << ":" << number << ":" << column << ": error: "
                   << (IsInvisible(code) ? UnicodeName(code) + ", an invisible character,"
                       : code < 0x20 || (code >= 0x7F && code < 0xA0)
                           ? UnicodeName(code) + ", a control character,"
                           : "`" + character + "`")
                   << " is not a Windows-1252 character, which the program cannot show\n";
            clean = false;
        } else if (const std::size_t at = ControlColumn(line, character); at != 0) {
            io.err << in << ":" << number << ":" << at << ": error: the control character "
                   << character
                   << " is no character the program shows; leave it out (\\n or & breaks "
                      "the line)\n";
            clean = false;
        } else if (line.find('#') != std::string::npos) {
            io.err << in << ":" << number << ":" << line.find('#') + 1
                   << ": error: `#` starts a comment in a language file, so the program would "
                      "cut the answer there\n";
            clean = false;
        } else if (Utf8ToCp1252(WithBreaks(line), narrow)) {
            answers.push_back({number, narrow});
        }
    }
    return clean;
}

std::string KeyOf(std::size_t index, std::size_t count) {
    std::string digits = std::to_string(index + 1);
    const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
    return "a" + std::string(width - digits.size(), '0') + digits;
}

std::string LanguageFile(const std::string& name, const std::vector<Answer>& answers) {
    std::string file =
        "# Oraculix language file, Windows-1252. \"Name\" follows the version number; the\n"
        "# answers are taken in the sorted order of their keys, and \"&\" breaks a line.\n"
        "[MAIN]\nName=" +
        name + "\n\n[ANSWERS]\n";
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
bool CheckFit(const std::string& in, const std::string& skin, const std::vector<Answer>& answers,
              const Io& io) {
    SkinSession session(skin, ChooseScreen(skin, {}));
    const bool ball = HasBall(skin);
    bool clean = true;
    for (const Answer& answer : answers) {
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
    if (const int status =
            parsed.ParseCommand(args, {"--name", "--fit"}, {"--force"}, "answers", kHelp, io);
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
    std::string name;
    if (!Utf8ToCp1252(parsed.Value("--name"), name) ||
        std::any_of(name.begin(), name.end(), [](char c) {
            const auto code = static_cast<unsigned char>(c);
            return c == '#' || code < 0x20 || code == 0x7F;
        })) {
        return UsageError(io, "answers",
                          "--name must be Windows-1252 characters without # or a control "
                          "character");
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
    std::vector<Answer> answers;
    const bool readable = ReadAnswers(in, ReadAll(in), io, answers);
    if (!readable || !CheckLengths(in, answers, io) ||
        (parsed.Has("--fit") && !CheckFit(in, parsed.Value("--fit"), answers, io))) {
        return kFailed;
    }
    if (answers.empty()) {
        io.err << "oraculix-skin answers: " << in << ": no answers (one a line)\n";
        return kFailed;
    }
    const std::string file = LanguageFile(name, answers);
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

bool MakeLanguageFile(const std::string& in, const std::string& name,
                      const std::vector<std::string>& fitSkins, const Io& io, std::string& file) {
    if (std::string why; !CheckInputFile(in, kLargestText, "a language file holds", why)) {
        io.err << in << ": error: " << why << "\n";
        return false;
    }
    std::vector<Answer> answers;
    bool clean = ReadAnswers(in, ReadAll(in), io, answers) && CheckLengths(in, answers, io);
    for (const std::string& skin : fitSkins) {
        clean = clean && CheckFit(in, skin, answers, io);
    }
    if (clean && answers.empty()) {
        io.err << in << ": error: no answers (one a line)\n";
        clean = false;
    }
    file = clean ? LanguageFile(name, answers) : "";
    return clean;
}

}  // namespace skintool
