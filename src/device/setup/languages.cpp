/*
 * Finds the language files in a program folder's layers, tells which one the current.mui in use
 * matches, and keeps or drops the user's choice. Nothing is cached: FindLanguages and
 * LanguageInUse go back to the disk on each call, so after a change the same calls report the new
 * state. A choice is stored as a plain copy of the chosen file, with no note of its code, which is
 * why the language in use is found by comparing contents.
 */
#include "device/setup/languages.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "device/codepage.h"
#include "device/host/file.h"
#include "device/host/host.h"
#include "device/host/names.h"
#include "device/host/output.h"
#include "device/host/text.h"
#include "device/system.h"

namespace {

// Language files are a few kilobytes; anything past this is not one.
constexpr std::size_t kLargestLanguageFile = 1024 * 1024;
constexpr std::size_t kLongestName = 60;

// The whole file when it is a readable regular file of at most kLargestLanguageFile bytes.
std::optional<std::string> ReadSmallFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (!device::ReadWholeHostFile(path, kLargestLanguageFile, bytes)) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

std::string TextToUtf8(const std::string& text, UINT codePage) {
    std::u16string wide(text.size(), u'\0');
    if (!text.empty()) {
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            static_cast<int>(wide.size()));
    }
    return device::Utf16ToUtf8(wide);
}

// Carriage returns count as blanks because MainValue splits at line feeds only; otherwise a value
// from a file with CRLF line ends would keep one at its end.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t\r") - first + 1));
}

// The value of key in the MAIN section; empty without one.
std::string MainValue(const std::string& bytes, std::string_view key) {
    // Goes line by line and returns the first match. Section names match in any case, keys only in
    // the exact case, and any other section header ends MAIN until another [MAIN] line.
    bool inMain = false;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        end = end == std::string::npos ? bytes.size() : end;
        const std::string line = Trimmed(std::string_view(bytes).substr(start, end - start));
        start = end + 1;
        if (!line.empty() && line.front() == '[') {
            inMain = device::SameNameIgnoringCase(line, "[MAIN]");
        } else if (inMain && line.rfind(key, 0) == 0) {
            // Only blanks may stand between the key and the equals sign. For the key Name, "Name =
            // Deutsch" leaves one space there and gives "Deutsch", while "NameShort=De" leaves
            // "Short" and is passed over.
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos &&
                Trimmed(line.substr(key.size(), equals - key.size())).empty()) {
                return Trimmed(line.substr(equals + 1));
            }
        }
    }
    return {};
}

bool EndsWithMui(const std::string& name) {
    // Longer than four characters, so a file called just .mui, which would give an empty code, is
    // not taken.
    return name.size() > 4 && device::SameNameIgnoringCase(name.substr(name.size() - 4), ".mui");
}

// "pt-br" names the language of pt-BR.mui: the language in lower case, the rest upper.
std::string LanguageCode(std::string text) {
    // Set at the first - or _ and not cleared again, so everything after it is put in upper case:
    // PT-br becomes pt-BR. Only ASCII letters change.
    bool region = false;
    for (char& c : text) {
        region = region || c == '-' || c == '_';
        if (!region && c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        } else if (region && c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

// Appends the languages whose code is not yet in the list, so the layer added first wins and codes
// stay unique.
void AddLanguagesOf(const std::string& layer, std::vector<device::LanguageEntry>& languages) {
    const std::string folder = device::FindIgnoringCase(layer, "languages");
    std::vector<std::string> names = device::host::FolderEntries(folder);
    // Listed in byte order, so that of two files of one code the same one wins on every host.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (!EndsWithMui(name)) {
            continue;
        }
        const std::string path = device::host::JoinPath(folder, name);
        const std::string code = LanguageCode(name.substr(0, name.size() - 4));
        // An unreadable file is passed over before its code is taken, so it cannot hide a readable
        // one in a later layer. Of DE.mui and de.mui in one folder, DE.mui sorts first and is
        // kept.
        if (!device::IsReadableFile(path) ||
            std::any_of(languages.begin(), languages.end(),
                        [&](const device::LanguageEntry& known) { return known.code == code; })) {
            continue;
        }
        // A file that is too large or has no Name is still listed, under its code.
        std::string shown = device::LanguageName(ReadSmallFile(path).value_or(""));
        languages.push_back({code, shown.empty() ? code : shown, path});
    }
}

}  // namespace

namespace {

const device::LanguageEntry* FindByName(const std::vector<device::LanguageEntry>& languages,
                                        const std::string& name) {
    for (const device::LanguageEntry& language : languages) {
        if (device::SameNameIgnoringCase(language.code, name) ||
            device::SameNameIgnoringCase(language.name, name)) {
            return &language;
        }
    }
    return nullptr;
}

std::string KnownLanguages(const std::vector<device::LanguageEntry>& languages) {
    std::string known;
    for (const device::LanguageEntry& language : languages) {
        known += (known.empty() ? "" : ", ") + language.code + " (" + language.name + ")";
    }
    return known.empty() ? "none" : known;
}

// Looks everything up again after the change, so it prints what the program will now read. Prints
// nothing when current.mui matches no listed language.
void SayInUse(const device::ProgramFolder& folder, std::FILE* out) {
    const std::vector<device::LanguageEntry> languages = device::FindLanguages(folder);
    const int inUse = device::LanguageInUse(folder, languages);
    if (inUse >= 0) {
        std::fprintf(out, "Language: %s (%s)\n", languages[inUse].name.c_str(),
                     languages[inUse].code.c_str());
    }
}

// Without the user's current.mui, ResolveInProgramFolder goes on to the locale's language, then to
// the skin's own current.mui; that is what "auto" means.
int RemoveChoice(const device::ProgramFolder& folder, std::FILE* out, std::FILE* err) {
    const std::string own = device::FindIgnoringCase(folder.userFolder, "current.mui");
    if (device::IsFolder(own) || !device::host::RemoveFile(own)) {
        std::fprintf(err, "oraculix: cannot remove %s (%s)\n", own.c_str(),
                     device::IsFolder(own) ? "it is a folder" : device::host::LastError().c_str());
        return 1;
    }
    SayInUse(folder, out);
    return 0;
}

}  // namespace

namespace device {

UINT LanguageCodePage(const std::string& bytes) {
    const std::string value = MainValue(bytes, "CodePage");
    UINT number = 0;
    // Six digits at most keep number below 1000000, far from overflow. A character among them that
    // is not a digit, as in 1252a, gives the western code page, and so does a number the device
    // has no page for.
    for (char c : value.substr(0, 6)) {
        if (c < '0' || c > '9') {
            return kWesternCodePage;
        }
        number = number * 10 + static_cast<UINT>(c - '0');
    }
    const UINT supported = SupportedCodePage(number);
    return supported != 0 ? supported : kWesternCodePage;
}

std::string LanguageName(const std::string& bytes) {
    return TextToUtf8(MainValue(bytes, "Name").substr(0, kLongestName), LanguageCodePage(bytes));
}

std::vector<LanguageEntry> FindLanguages(const ProgramFolder& folder) {
    std::vector<LanguageEntry> languages;
    // The user's layer goes first because AddLanguagesOf keeps the first file of a code. Codes are
    // unique by the time of the sort, so it needs no rule for ties.
    if (!folder.userFolder.empty()) {
        AddLanguagesOf(folder.userFolder, languages);
    }
    AddLanguagesOf(folder.skinFolder, languages);
    std::sort(languages.begin(), languages.end(),
              [](const LanguageEntry& a, const LanguageEntry& b) { return a.code < b.code; });
    return languages;
}

bool MakePrivateFolders(const std::string& folder, OutputFailure& failure) {
    // Each parent is made before its child: for /home/me/x the parts are /home, /home/me and
    // /home/me/x, the last one taken when end reaches the size. Starting at 1 keeps the leading /
    // from being a part by itself. An empty folder makes nothing and succeeds.
    for (std::size_t end = 1; end <= folder.size(); ++end) {
        if (end < folder.size() && !host::IsSeparator(folder[end])) {
            continue;
        }
        const std::string part = folder.substr(0, end);
        if (!host::MakeFolder(part)) {
            failure.reason = "cannot make " + part + ": " + host::LastError();
            return false;
        }
        if (!IsFolder(part)) {
            // Most often a file of that name, made by hand or by another program.
            failure.reason = part + " is in the way: it is not a folder; move it away";
            return false;
        }
    }
    return true;
}

int LanguageInUse(const ProgramFolder& folder, const std::vector<LanguageEntry>& languages) {
    const std::string current = ResolveInProgramFolder(folder, "current.mui");
    const std::optional<std::string> bytes = ReadSmallFile(current);
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // The path matches when the locale's file is read in place of current.mui, the contents
        // when current.mui is a copy. Without the test of bytes, an unreadable current.mui would
        // equal an unreadable language file, both being nullopt. Of equal files the first in the
        // list is reported.
        if (languages[i].hostPath == current ||
            (bytes && ReadSmallFile(languages[i].hostPath) == bytes)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ListLanguages(const ProgramFolder& folder, std::FILE* out) {
    const std::vector<LanguageEntry> languages = FindLanguages(folder);
    const int inUse = LanguageInUse(folder, languages);
    for (std::size_t i = 0; i < languages.size(); ++i) {
        std::fprintf(out, "%c %-4s %s\n", static_cast<int>(i) == inUse ? '*' : ' ',
                     languages[i].code.c_str(), languages[i].name.c_str());
    }
    // A current.mui that matches no listed language, such as one edited by hand, still gets a
    // marked line with its own name and path.
    if (inUse < 0) {
        const std::string current = ResolveInProgramFolder(folder, "current.mui");
        const std::optional<std::string> bytes = ReadSmallFile(current);
        std::fprintf(out, "* %s (%s)\n", bytes ? device::LanguageName(*bytes).c_str() : "none",
                     current.c_str());
    }
    return 0;
}

int ChooseLanguage(const ProgramFolder& folder, const std::string& name, std::FILE* out,
                   std::FILE* err) {
    const std::vector<LanguageEntry> languages = FindLanguages(folder);
    const LanguageEntry* chosen = name == "auto" ? nullptr : FindByName(languages, name);
    // The name is checked before the folder, so an unknown one gives 2 even where no choice could
    // be kept. Only lower-case auto is special; Auto is looked up like any other name.
    if (name != "auto" && chosen == nullptr) {
        std::fprintf(err, "oraculix: no language \"%s\"; known: %s\n", name.substr(0, 80).c_str(),
                     KnownLanguages(languages).c_str());
        return 2;
    }
    if (folder.source == ProgramFolder::Source::Installed && folder.userFolder.empty()) {
        std::fprintf(err, "oraculix: no user folder to keep the language in: %s\n",
                     host::NoUserFolderReason().c_str());
        return 1;
    }
    if (folder.source == ProgramFolder::Source::SkinOption || folder.userFolder.empty()) {
        std::fprintf(err,
                     "oraculix: this copy reads its skin from %s, not the installed one; copy "
                     "a file of its languages folder over its current.mui instead\n",
                     folder.skinFolder.c_str());
        return 1;
    }
    if (chosen == nullptr) {
        return RemoveChoice(folder, out, err);
    }
    const std::optional<std::string> bytes = ReadSmallFile(chosen->hostPath);
    const std::string own = host::JoinPath(folder.userFolder, "current.mui");
    OutputFailure failure{own, "", false};
    if (!bytes) {
        failure.reason = "cannot read " + chosen->hostPath;
    } else if (!MakePrivateFolders(folder.userFolder, failure)) {
        failure.file = own;
    } else {
        // Reached only once the user folder exists. The bytes are passed on unchanged, which
        // LanguageInUse relies on to recognise the copy.
        WriteHostFile(own, *bytes, false, failure);
    }
    if (!failure.reason.empty()) {
        std::fprintf(err, "oraculix: cannot write %s (%s)\n", failure.file.c_str(),
                     failure.reason.c_str());
        return 1;
    }
    SayInUse(folder, out);
    std::fprintf(out, "Kept in %s%s\n", own.c_str(),
                 folder.source == ProgramFolder::Source::Executable
                     ? ", this copy's own folder beside the program"
                     : "");
    return 0;
}

}  // namespace device
