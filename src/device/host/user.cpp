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

std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    ReadFolder(folder, names);
    return names;
}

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
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && value[0] != '\0') {
            locale = value;
            break;
        }
    }
    if (locale == nullptr) {
        return {};
    }
    std::string code;
    for (const char* c = locale; *c != '\0' && *c != '_' && *c != '.' && *c != '@'; ++c) {
        if (!IsLetter(*c) || code.size() == 3) {
            return {};
        }
        code += static_cast<char>(*c | 0x20);
    }
    return code.size() >= 2 ? code : std::string();
}

}  // namespace device::host
