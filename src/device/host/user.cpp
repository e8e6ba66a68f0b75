/*
 * Turns environment values, handed in by the caller and null when unset, into the user's data
 * folder and a language code. Both results are empty when no value is usable.
 */
#include "device/host/host.h"

namespace device::host {

namespace {

std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

// A failed read is not reported: the caller gets the names gathered until then, perhaps none.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    ReadFolder(folder, names);
    return names;
}

// A relative XDG_DATA_HOME is passed over like an unset one; "/data/" gives "/data/oraculix".
std::string XdgUserFolder(const char* xdgDataHome, const char* home) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return WithoutTrailingSlashes(xdgDataHome) + "/oraculix";
    }
    if (home != nullptr && home[0] == '/') {
        return WithoutTrailingSlashes(home) + "/.local/share/oraculix";
    }
    return {};
}

std::string LocaleLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* locale = nullptr;
    // The first value that is not empty decides alone: with LC_ALL "C" the result is empty,
    // whatever LANG holds.
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr) {
        return {};
    }
    // language[_part]...[.charset][@modifier]; the region is the first part of two letters
    // (Windows names a script before it: zh_Hant_TW).
    std::vector<std::string> parts(1);
    for (const char* c = locale; *c != '\0' && *c != '.' && *c != '@'; ++c) {
        if (*c == '_') {
            parts.emplace_back();
        } else if (!IsLetter(*c) && !(parts.size() > 1 && *c >= '0' && *c <= '9')) {
            return {};
        } else if (parts.back().size() < 8) {
            // Cutting a part at eight characters changes no result, since a language has at most
            // three and a region two.
            parts.back() += *c;
        }
    }
    std::string code = parts[0];
    if (code.size() < 2 || code.size() > 3) {
        return {};
    }
    for (char& c : code) {
        c = static_cast<char>(c | 0x20);
    }
    // "de_DE.UTF-8" gives "de-DE"; "es_419" has no part of two letters and stays "es".
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 2 && IsLetter(parts[i][0]) && IsLetter(parts[i][1])) {
            code += '-';
            for (char c : parts[i]) {
                code += static_cast<char>(c & ~0x20);
            }
            break;
        }
    }
    return code;
}

}  // namespace device::host
