// oraculix-skin language add CODE ANSWERS.txt --name NAME [--skin DIR | --user]: a new
// language in one step, converted, measured in the skin's fonts and installed where the
// program looks for languages.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "device/host/host.h"
#include "device/host/names.h"
#include "device/host/output.h"
#include "device/host/text.h"
#include "device/setup/languages.h"
#include "device/setup/program_folder.h"
#include "skin/ini_file.h"
#include "skintool/commands/commands.h"
#include "skintool/commands/language_file.h"
#include "skintool/files/input_file.h"
#include "skintool/files/output_file.h"
#include "skintool/files/shipped_skins.h"
#include "skintool/files/temporary_file.h"
#include "skintool/formats/codepage.h"
#include "skintool/session/codepage_fonts.h"
#include "skintool/session/room_fit.h"

namespace skintool {
namespace {

// The options named here are listed again in RunLanguage, which tells the parser which of them
// take a value; a new option has to go in both places.
constexpr char kHelp[] =
    "Usage: oraculix-skin language add CODE ANSWERS.txt --name NAME [--codepage N]\n"
    "                                  [--skin DIR | --user]\n"
    "\n"
    "Adds a language: makes its language file from UTF-8 text, one answer a line (as\n"
    "`answers` reads it), in the first code page that holds all of it and the name,\n"
    "checks that the skin has fonts for that code page, that every answer fits the answer\n"
    "area and that NAME fits the version label, in those fonts, and installs it as\n"
    "languages/CODE.mui where the program finds it. CODE is the language's code as a locale\n"
    "names it: two or three letters (it for it_IT.UTF-8), or with its region (pt-BR for\n"
    "pt_BR.UTF-8, which the program picks before pt); a file of that code is replaced.\n"
    "\n"
    "  --name NAME  the language's name, shown after the version number (required)\n"
    "  --codepage N write it in code page N: 1252, 1250, 1251, 1253, 1254 or 1257\n"
    "  --skin DIR   install it in the skin in DIR\n"
    "  --user       install it in your own folder, $XDG_DATA_HOME/oraculix (by default\n"
    "               ~/.local/share/oraculix), over every installed skin; measured in each\n"
    "               (the default)\n"
    "  --force      replace a language the program ships (de, en ...)\n"
    "  --help       show this help\n"
    "\n"
    "Replacing a language of fewer answers than the one it replaces is a warning.\n"
    "\n"
    "The Cancel button's text is not a language's: it stays the skin's own, in its\n"
    "OraculixMainForm.ini.\n";

// Filled by ChooseTarget and read by the later steps of Add. With --skin the one skin is both
// measured and installed into; otherwise the texts are measured in the shipped skins but installed
// in the user's folder, so skins and folder name different places.
struct Target {
    std::vector<std::string> skins;  // whose fonts the texts are measured in
    std::string folder;              // where languages/ goes
    bool user = false;
};

// Tells whether text is made of ASCII letters alone, with a length from least to most, both
// included. The ranges are compared directly, so the locale of the process has no say and a byte
// of a UTF-8 sequence is refused.
bool Letters(const std::string& text, std::size_t least, std::size_t most) {
    if (text.size() < least || text.size() > most) {
        return false;
    }
    for (char c : text) {
        if ((c < 'a' || c > 'z') && (c < 'A' || c > 'Z')) {
            return false;
        }
    }
    return true;
}

// The code as the program takes it from a file name and a locale: "it", "pt-BR" (from any
// case, or pt_BR); empty when it is neither.
std::string ValidCode(const std::string& text) {
    // Without a separator dash is npos, so substr takes the whole text as the language and the
    // region stays empty. A trailing separator is different: "pt-" has a dash and an empty region,
    // which fails the test for two letters.
    const std::size_t dash = text.find_first_of("-_");
    const std::string language = text.substr(0, dash);
    const std::string region = dash == std::string::npos ? "" : text.substr(dash + 1);
    if (!Letters(language, 2, 3) || (dash != std::string::npos && !Letters(region, 2, 2))) {
        return {};
    }
    std::string code;
    for (char c : language) {
        // Setting bit 0x20 makes an ASCII letter lowercase and clearing it, as for the region
        // below, makes it uppercase: 'P' 0x50 becomes 'p' 0x70, 'b' 0x62 becomes 'B' 0x42. This
        // holds for letters alone, so Letters has to come first.
        code += static_cast<char>(c | 0x20);
    }
    if (!region.empty()) {
        code += '-';
        for (char c : region) {
            code += static_cast<char>(c & ~0x20);
        }
    }
    return code;
}

// Every skin the language is for must draw its code page; false after naming each that does
// not, with what makes its fonts.
bool CheckCodePageFonts(const Target& target, UINT codePage, const Io& io) {
    // One skin without the fonts does not end the loop, so a single run reports every skin that
    // needs work.
    bool clean = true;
    for (const std::string& skin : target.skins) {
        const std::vector<std::string> missing = FontsWithoutCodePage(skin, codePage);
        if (missing.empty()) {
            continue;
        }
        std::string names;
        for (const std::string& name : missing) {
            names += (names.empty() ? "" : ", ") + name;
        }
        io.err << "oraculix-skin language: " << skin << " has no fonts for "
               << CodePageName(codePage) << " (" << names
               << "), so the program would draw the language's letters as others; "
               << CodePageFontsRemedy(skin, codePage) << "\n";
        clean = false;
    }
    return clean;
}

// Decides where the language goes and which skins it is measured in. False after saying why on
// io.err; target may then be partly filled and must not be used.
bool ChooseTarget(const Arguments& parsed, const Io& io, Target& target) {
    if (parsed.Has("--skin")) {
        target.folder = parsed.Value("--skin");
        target.skins = {target.folder};
        if (!IsReadableFolder(target.folder)) {
            io.err << "oraculix-skin language: " << target.folder << ": "
                   << WhyUnreadable(target.folder, true) << "\n";
            return false;
        }
        return true;
    }
    // Reached with --user and with neither option, so --user itself is not tested here. Add has
    // already refused --user together with --skin.
    target.user = true;
    target.folder = device::host::UserFolder();
    if (target.folder.empty()) {
        io.err << "oraculix-skin language: no folder of your own: set HOME or XDG_DATA_HOME\n";
        return false;
    }
    // A shipped skin that is not found is passed over: one of the two is enough to measure in, and
    // having neither is the failure below.
    for (const char* name : {"default", "vga"}) {
        if (const std::string skin = ShippedSkin(name); !skin.empty()) {
            target.skins.push_back(skin);
        }
    }
    if (target.skins.empty()) {
        io.err << "oraculix-skin language: no installed skin beside this program to measure "
                  "the answers in; use --skin DIR\n";
        return false;
    }
    return true;
}

// The name in the version label of each skin, in the fonts of the language file: a warning
// for each way it is cut.
void CheckName(const Target& target, const std::string& file, const Io& io) {
    // The session reads its language from a path, while the new file exists only as bytes so far.
    // The temporary file is declared outside the loop so that it outlives every session that is
    // given its path.
    const TemporaryFile language(file);
    for (const std::string& skin : target.skins) {
        SkinSession session(skin, ChooseScreen(skin, {}), language.Path());
        for (const std::string& problem : RoomProblems(session, *session.Form().versionLabel,
                                                       session.Form().versionLabel->text)) {
            io.err << "oraculix-skin language: warning: in " << skin << ", the version label "
                   << problem << "\n";
        }
    }
}

// The codes of the languages the shipped skins hold.
std::vector<std::string> ShippedCodes() {
    // A language that both skins hold is listed twice, which does no harm because Add only
    // searches the list.
    std::vector<std::string> codes;
    for (const char* skin : {"default", "vga"}) {
        const std::string folder = ShippedSkin(skin);
        if (folder.empty()) {
            continue;
        }
        for (const std::string& name : device::host::FolderEntries(folder + "/languages")) {
            if (HasExtension(name, ".mui")) {
                // Drops the four characters of the extension: "de.mui" gives "de".
                std::string code = name.substr(0, name.size() - 4);
                for (char& c : code) {
                    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                }
                codes.push_back(code);
            }
        }
    }
    return codes;
}

// The number of answers of a language file the program reads; 0 when it has none.
std::int32_t AnswerCount(const std::string& hostPath) {
    HIniFile ini;
    // A file that does not load counts as 0 answers, so replacing it never brings the warning
    // about lost answers.
    return ini.Load(device::Utf8ToUtf16(hostPath).c_str()) ? ini.KeyCount("ANSWERS") : 0;
}

// The answers of a language file as MakeLanguageFile writes it: the key lines after
// [ANSWERS].
std::int32_t AnswersMade(const std::string& file) {
    std::istringstream text(file);
    bool answers = false;
    std::int32_t count = 0;
    for (std::string line; std::getline(text, line);) {
        // The flag turns on at the section's header and off at the next line that starts with '['.
        // For [MAIN], Name=English, [ANSWERS], a01=Yes the count is 1: the Name line comes before
        // the section, and the header itself has no '='.
        answers = line == "[ANSWERS]" || (answers && line.rfind('[', 0) != 0);
        count += answers && line.find('=') != std::string::npos ? 1 : 0;
    }
    return count;
}

// A file that replaces another of more answers loses some of them: a warning.
void SayWhatIsReplaced(const std::string& path, const std::string& file, const Io& io) {
    // With no file at the path nothing is replaced, so there is nothing to compare.
    if (device::host::KindOf(path) != device::host::PathKind::File) {
        return;
    }
    const std::int32_t before = AnswerCount(path);
    const std::int32_t after = AnswersMade(file);
    // Only a loss is reported; as many answers or more pass in silence. With 20 before and 12
    // after, the warning says that 8 are gone.
    if (after < before) {
        io.err << "oraculix-skin language: warning: " << path << " held " << before
               << " answers and is replaced by " << after << ", so " << before - after
               << " of them are gone\n";
    }
}

// The skin's own languages folder, whatever the case of its name; a new one otherwise.
bool LanguagesFolder(const Target& target, std::string& folder, const Io& io) {
    // Sets folder to the place the file goes and creates it when needed. False after reporting the
    // reason.
    device::OutputFailure failure;
    if (target.user) {
        folder = target.folder + "/languages";
        if (!device::MakePrivateFolders(folder, failure)) {
            io.err << "oraculix-skin language: cannot install in " << folder << ": "
                   << failure.reason << "\n";
            return false;
        }
        return true;
    }
    // A skin may spell the folder Languages. Using the one it has avoids a second folder beside it
    // that differs only in case.
    folder = device::FindIgnoringCase(target.folder, "languages");
    if (device::IsFolder(folder)) {
        return true;
    }
    folder = target.folder + "/languages";
    if (!device::host::CreateFolder(folder)) {
        // Taken before the call to Exists below, which could replace the system's last error with
        // its own.
        const std::string reason = device::host::LastError();
        io.err << "oraculix-skin language: cannot make " << folder << ": "
               << (device::host::Exists(folder)
                       ? "it is in the way: it is not a folder; move it away"
                       : reason)
               << "\n";
        return false;
    }
    return true;
}

// The next step depends on the place. A language in the user's folder can be chosen by its code,
// while one in a skin has to be copied to that skin's current.mui to be shown.
void SayWhatNow(const Target& target, const std::string& code, const std::string& path,
                const Io& io) {
    io.out << "installed " << path << "\n";
    if (target.user) {
        io.out << "`oraculix --language " << code
               << "` chooses it; with no choice made, a locale of that language picks it\n";
    } else {
        io.out << "`oraculix --skin " << target.folder << "` shows it once it is the skin's "
               << "current.mui: cp " << path << " " << target.folder << "/current.mui\n";
    }
}

// Runs from the cheap checks to the costly ones: arguments, input file, target, conversion and
// measuring. The languages folder is made only after all of these have passed, so a refused
// language leaves the place of installation untouched.
int Add(const Arguments& parsed, const Io& io) {
    // The subcommand is still the first positional argument, so CODE is at index 1 and the text
    // file at index 2.
    if (parsed.positional.size() != 3) {
        return UsageError(io, "language", "add expects CODE and a text file of answers");
    }
    const std::string code = ValidCode(parsed.positional[1]);
    if (code.empty()) {
        return UsageError(io, "language",
                          "CODE is two or three letters, such as it, or with a region, such as "
                          "pt-BR");
    }
    if (parsed.Has("--skin") && parsed.Has("--user")) {
        return UsageError(io, "language", "--skin and --user name two places; give one");
    }
    if (!parsed.Has("--name") || parsed.Value("--name").empty()) {
        return UsageError(io, "language", "--name NAME is required");
    }
    const std::string& name = parsed.Value("--name");
    if (std::any_of(name.begin(), name.end(), [](char c) {
            // UTF-8 bytes from 0x80 up are negative where char is signed and would pass for
            // control characters. As unsigned values they are above 0x7F, so accented names are
            // accepted.
            const auto byte = static_cast<unsigned char>(c);
            return c == '#' || byte < 0x20 || byte == 0x7F;
        })) {
        return UsageError(io, "language", "--name must not hold # or a control character");
    }
    // Stays 0 without --codepage, which leaves the choice of code page to MakeLanguageFile.
    UINT forced = 0;
    if (parsed.Has("--codepage") && !ParseCodePage(parsed.Value("--codepage"), forced)) {
        return UsageError(io, "language", kCodePageUsage);
    }
    const std::string& in = parsed.positional[2];
    if (!IsReadableFile(in)) {
        io.err << "oraculix-skin language: " << in << ": " << WhyUnreadable(in, false) << "\n";
        return kUsage;
    }
    // Checked for either target: a file in the user's folder would hide the shipped language just
    // as one in the skin would replace it.
    const std::vector<std::string> shipped = ShippedCodes();
    if (!parsed.Has("--force") &&
        std::find(shipped.begin(), shipped.end(), code) != shipped.end()) {
        io.err << "oraculix-skin language: `" << code
               << "` is a language the program ships; choose another CODE, or give --force to "
                  "replace it with yours\n";
        return kUsage;
    }
    Target target;
    if (!ChooseTarget(parsed, io, target)) {
        return kUsage;
    }
    std::string file;
    // Set by the first call of MakeLanguageFile, which measures nothing because its list of skins
    // is empty. The font check needs this value, and the second call makes the file again, this
    // time measured in the skins. The || keeps that order and stops at the first step that fails.
    UINT codePage = 0;
    // Measured in the skins' fonts for the code page only once it is known they have them.
    if (!MakeLanguageFile(in, name, forced, {}, io, file, codePage) ||
        !CheckCodePageFonts(target, codePage, io) ||
        !MakeLanguageFile(in, name, forced, target.skins, io, file, codePage)) {
        return kFailed;
    }
    // Has no result to test: a name that is cut in the version label is a warning and does not
    // stop the installation.
    CheckName(target, file, io);
    std::string folder;
    if (!LanguagesFolder(target, folder, io)) {
        return kFailed;
    }
    // A file already there under another case of the same name is the one replaced, so the folder
    // does not end up with two files for one code.
    const std::string path = device::FindIgnoringCase(folder, code + ".mui");
    // Has to come before the write, since the old answers can no longer be counted once the file
    // is replaced.
    SayWhatIsReplaced(path, file, io);
    device::OutputFailure failure;
    if (!device::WriteHostFile(path, file, false, failure)) {
        io.err << "oraculix-skin language: cannot write " << failure.file << ": " << failure.reason
               << "\n";
        return kFailed;
    }
    SayWhatNow(target, code, path, io);
    return kClean;
}

}  // namespace

// Any status but kGoOn means the parser has already settled the run, so it is returned as it is.
int RunLanguage(const Args& args, const Io& io) {
    Arguments parsed;
    if (const int status = parsed.ParseCommand(args, {"--name", "--skin", "--codepage"},
                                               {"--user", "--force"}, "language", kHelp, io);
        status != kGoOn) {
        return status;
    }
    // The empty test comes first, so that index 0 is not read from an empty list.
    if (parsed.positional.empty() || parsed.positional[0] != "add") {
        return UsageError(io, "language", "the one subcommand is add");
    }
    return Add(parsed, io);
}

}  // namespace skintool
