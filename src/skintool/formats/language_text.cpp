/*
 * Finds the language files of a skin folder and answers questions about one file at a time. Each
 * question reads the file anew through ReadLanguage. The code page and the name are left to the
 * device's own parser, while TextCharactersOf scans the bytes itself.
 */
#include "skintool/formats/language_text.h"

#include <algorithm>

#include "device/files.h"
#include "device/host/file.h"
#include "device/host/host.h"
#include "device/host/names.h"
#include "device/setup/languages.h"
#include "skintool/files/output_file.h"

namespace skintool {

std::vector<std::string> LanguageFilesOf(const std::string& folder) {
    std::vector<std::string> files;
    const std::string current = device::FindIgnoringCase(folder, "current.mui");
    const bool hasCurrent = device::IsReadableFile(current);
    if (hasCurrent) {
        files.push_back(current);
    }
    const std::string languages = device::FindIgnoringCase(folder, "languages");
    for (const std::string& name : device::host::FolderEntries(languages)) {
        const std::string path = languages + "/" + name;
        if (HasExtension(name, ".mui") && device::IsReadableFile(path)) {
            files.push_back(path);
        }
    }
    // current.mui stays first; the languages folder's files follow in name order.
    std::sort(files.begin() + (hasCurrent ? 1 : 0), files.end());
    return files;
}

namespace {

// As the program reads it: its first crt::kLargestRead bytes at most.
std::vector<std::uint8_t> ReadLanguage(const std::string& hostPath) {
    const device::HostFile file(hostPath);
    // A negative size becomes an empty buffer.
    std::vector<std::uint8_t> bytes(
        static_cast<std::size_t>(std::clamp<std::int64_t>(file.Size(), 0, crt::kLargestRead)));
    // Cut to what was really read, so that no zero bytes trail a short read; a failed read leaves
    // nothing.
    bytes.resize(static_cast<std::size_t>(
        std::max<std::int64_t>(0, file.ReadAt(0, bytes.data(), bytes.size()))));
    return bytes;
}

}  // namespace

UINT CodePageOfLanguage(const std::string& hostPath) {
    const std::vector<std::uint8_t> bytes = ReadLanguage(hostPath);
    return device::LanguageCodePage(std::string(bytes.begin(), bytes.end()));
}

std::string LanguageNameOf(const std::string& hostPath) {
    const std::vector<std::uint8_t> bytes = ReadLanguage(hostPath);
    return device::LanguageName(std::string(bytes.begin(), bytes.end()));
}

// One pass with a state that starts over at each newline. From "Key=A&B #x" it takes the space, A
// and B; in "a=b=c" the second '=' belongs to the value and counts.
std::vector<std::uint8_t> TextCharactersOf(const std::string& hostPath) {
    const std::vector<std::uint8_t> bytes = ReadLanguage(hostPath);
    std::vector<bool> seen(256, false);
    enum class State { kKey, kValue, kSkipped } state = State::kKey;
    bool lineStart = true;
    for (std::uint8_t byte : bytes) {
        if (byte == '\n') {
            state = State::kKey;
            lineStart = true;
            continue;
        }
        // Leading blanks do not end the line's start, so an indented comment or section header is
        // still skipped whole.
        if (lineStart && byte != ' ' && byte != '\t') {
            lineStart = false;
            state = byte == '#' || byte == '[' ? State::kSkipped : state;
        }
        if (state == State::kKey && byte == '=') {
            state = State::kValue;
        } else if (state == State::kValue && byte == '#') {
            state = State::kSkipped;
        } else if (state == State::kValue && byte >= 0x20 && byte != '&') {
            // The limit of 0x20 also drops the carriage return before a newline.
            seen[byte] = true;
        }
    }
    std::vector<std::uint8_t> characters;
    // Going by code gives each character once, in ascending order.
    for (int code = 0x20; code < 256; ++code) {
        if (seen[static_cast<std::size_t>(code)]) {
            characters.push_back(static_cast<std::uint8_t>(code));
        }
    }
    return characters;
}

}  // namespace skintool
