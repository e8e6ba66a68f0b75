#include "device/host/names.h"

#include <algorithm>
#include <vector>

#include "device/host/host.h"
#include "device/host/primitives.h"
#include "device/host/text.h"

namespace {

char16_t FoldCase(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<char16_t>(c + 0x20);
    }
    switch (c) {
        case 0x0160:  // S with caron
        case 0x0152:  // OE ligature
        case 0x017D:  // Z with caron
            return static_cast<char16_t>(c + 1);
        case 0x0178:  // Y with diaeresis
            return 0x00FF;
        default:
            return c;
    }
}

std::u16string Folded(std::string_view name) {
    std::u16string folded = device::Utf8ToUtf16(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), FoldCase);
    return folded;
}

// The entry of folder that differs from name only in case, first in byte order; empty when
// there is none.
std::string CaselessEntry(const std::string& folder, std::string_view name) {
    const std::u16string wanted = Folded(name);
    std::vector<std::string> matches;
    for (std::string& entryName : device::host::FolderEntries(folder)) {
        if (Folded(entryName) == wanted) {
            matches.push_back(std::move(entryName));
        }
    }
    if (matches.empty()) {
        return {};
    }
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

namespace device {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return Folded(a) == Folded(b);
}

std::string FindIgnoringCase(const std::string& folder, std::string_view relative) {
    std::string path = folder;
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string_view name = relative.substr(0, slash);
        relative =
            slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        // "." names the folder itself, and an extended-length Windows path takes no ".".
        if (name.empty() || name == ".") {
            continue;
        }
        const std::string exact = device::host::JoinPath(path, name);
        if (name == ".." || device::host::Exists(exact)) {
            path = exact;
            continue;
        }
        const std::string entry = CaselessEntry(path, name);
        path = device::host::JoinPath(path, entry.empty() ? name : std::string_view(entry));
    }
    return path;
}

namespace host {

std::string JoinPath(const std::string& folder, std::string_view name) {
    // An empty folder is the root, as FolderEntries has it.
    if (!folder.empty() && IsSeparator(folder.back())) {
        return folder + std::string(name);
    }
    return folder + PreferredSeparator() + std::string(name);
}

}  // namespace host

bool IsReadableFile(const std::string& hostPath) {
    return host::IsReadableFile(hostPath);
}

bool IsFolder(const std::string& hostPath) {
    return host::IsFolder(hostPath);
}

}  // namespace device
