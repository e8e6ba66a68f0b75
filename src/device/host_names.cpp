/*
 * Finds host files by names whose case may differ from the one on disk, using POSIX calls.
 * FindIgnoringCase walks a relative path part by part, takes an exact entry where there is one,
 * and otherwise searches the folder for an entry whose folded name is equal. Folding works on
 * UTF-16 units and covers a fixed set of Latin letters, the same for lookups and for
 * SameNameIgnoringCase.
 */
#include "device/host_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "device/utf.h"

namespace {

// Small letters lie 0x20 above the capitals in both ranges: 0xC4 becomes 0xE4. 0xD7 is the
// multiplication sign and has no small form. Letters outside these cases, such as Greek ones,
// match only in the same case.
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

// An empty folder means the root: "" and "a" give "/a".
std::string Join(const std::string& folder, std::string_view name) {
    return folder.empty() || folder.back() != '/' ? folder + "/" + std::string(name)
                                                  : folder + std::string(name);
}

bool Exists(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a link whose target is missing still counts as an exact
    // entry.
    return lstat(path.c_str(), &status) == 0;
}

// The entry of folder that differs from name only in case, first in byte order; empty when
// there is none.
std::string CaselessEntry(const std::string& folder, std::string_view name) {
    DIR* directory = opendir(folder.empty() ? "/" : folder.c_str());
    if (directory == nullptr) {
        return {};
    }
    const std::u16string wanted = Folded(name);
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view entryName(entry->d_name);
        if (entryName != "." && entryName != ".." && Folded(entryName) == wanted) {
            matches.emplace_back(entryName);
        }
    }
    closedir(directory);
    if (matches.empty()) {
        return {};
    }
    // readdir promises no order, so the smallest name is taken to make the choice repeatable:
    // "README" wins over "Readme".
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

namespace device {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return Folded(a) == Folded(b);
}

// With "maps/City.dat" on disk under "/data", the relative path "Maps//city.dat" gives
// "/data/maps/City.dat". The result need not exist.
std::string FindIgnoringCase(const std::string& folder, std::string_view relative) {
    std::string path = folder;
    while (!relative.empty()) {
        const std::size_t slash = relative.find('/');
        const std::string_view name = relative.substr(0, slash);
        relative =
            slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        // Leading, doubled and trailing slashes give empty parts, which are dropped.
        if (name.empty()) {
            continue;
        }
        const std::string exact = Join(path, name);
        if (name == "." || name == ".." || Exists(exact)) {
            path = exact;
            continue;
        }
        const std::string entry = CaselessEntry(path, name);
        // A part with no match keeps the caller's spelling, so the result is still a full path
        // that can be reported or created.
        path = Join(path, entry.empty() ? name : std::string_view(entry));
    }
    return path;
}

bool IsReadableFile(const std::string& hostPath) {
    struct stat status {};
    // stat follows links, so a link to a regular file passes. The type is tested too, because a
    // folder can also grant read permission.
    return stat(hostPath.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(hostPath.c_str(), R_OK) == 0;
}

bool IsFolder(const std::string& hostPath) {
    struct stat status {};
    return stat(hostPath.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace device
