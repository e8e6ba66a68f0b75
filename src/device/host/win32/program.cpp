/*
 * Tells where the program and its user's data are, which language the user has, and shows a fatal
 * message. The lookups return an empty string when Windows gives no usable answer, so callers must
 * check for that before building on the result.
 */
#include <windows.h>

#include <cstdio>
#include <cwchar>

#include "device/host/host.h"
#include "device/host/win32/text.h"

namespace device::host {

std::string RunningExecutable() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (got == 0) {
            return {};
        }
        // A path that does not fit is cut and fills the buffer, so only a smaller count is a whole
        // path. The buffer doubles from 260 until it has reached 32768 characters or more, then
        // the search gives up.
        if (got < path.size()) {
            path.resize(got);
            return Narrowed(path);
        }
        if (path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);
    }
}

std::string UserFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || !IsAbsolute(Narrowed(appData))) {
        return {};
    }
    std::string folder = Narrowed(appData);
    // Stopping at three characters keeps the separator of "C:\\", without which the path would
    // mean the drive's current folder.
    while (folder.size() > 3 && IsSeparator(folder.back())) {
        folder.pop_back();
    }
    return folder + (IsSeparator(folder.back()) ? "" : "\\") + "Oraculix";
}

std::string UserFolderWords() {
    return "%APPDATA%\\Oraculix";
}

std::string NoUserFolderReason() {
    return "APPDATA is not set to an absolute path";
}

void ShowFailure(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // Without a console window the line on stderr may reach nobody, so a message box shows it as
    // well.
    if (GetConsoleWindow() == nullptr) {
        MessageBoxW(nullptr, Widened(line).c_str(), L"Oraculix",
                    MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    }
}

std::string UserLanguage() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH) == 0) {
        return {};
    }
    // "de-DE" names the language as "de_DE" does in a POSIX locale.
    std::string locale = Narrowed(name);
    for (char& c : locale) {
        c = c == '-' ? '_' : c;
    }
    return LocaleLanguage(locale.c_str(), nullptr, nullptr);
}

}  // namespace device::host
