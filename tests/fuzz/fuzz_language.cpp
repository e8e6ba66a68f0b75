// The languages of an installed skin as --language meets them: the input carries the names of
// up to three language files (one a line), their contents, the skin's and the user's
// current.mui, and the NAME given to --language. The list is printed, the one in use found,
// and the choice made (or refused) in the user's folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/setup/languages.h"
#include "fuzz/fuzz_files.h"

namespace {

constexpr std::size_t kFiles = 3;

// File names as a folder can hold them: one line each, no '/' and no zero byte.
std::vector<std::string> FileNames(std::string_view lines) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (names.size() < kFiles && start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        end = end == std::string_view::npos ? lines.size() : end;
        std::string name(lines.substr(start, end - start).substr(0, 200));
        start = end + 1;
        if (!name.empty() && name != "." && name != ".." &&
            name.find_first_of(std::string_view("/\0", 2)) == std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

void WriteHostFile(const std::string& path, std::string_view bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file != nullptr) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts = fuzz::SplitParts(data, size, kFiles + 4);
    const std::string root = fuzz::Folder() + "/language";
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    std::filesystem::create_directories(root + "/skin/languages");
    const std::vector<std::string> names = FileNames(parts[0]);
    for (std::size_t i = 0; i < names.size(); ++i) {
        WriteHostFile(root + "/skin/languages/" + names[i], parts[1 + i]);
    }
    WriteHostFile(root + "/skin/current.mui", parts[kFiles + 1]);
    if (!parts[kFiles + 2].empty()) {
        std::filesystem::create_directories(root + "/user");
        WriteHostFile(root + "/user/current.mui", parts[kFiles + 2]);
    }

    device::ProgramFolder folder;
    folder.source = device::ProgramFolder::Source::Installed;
    folder.skinFolder = root + "/skin";
    folder.userFolder = root + "/user";
    folder.localeLanguage = names.empty() ? "" : names[0].substr(0, 2);
    std::FILE* out = std::fopen("/dev/null", "w");
    const std::vector<device::LanguageEntry> languages = device::FindLanguages(folder);
    const int inUse = device::LanguageInUse(folder, languages);
    const int listed = device::ListLanguages(folder, out);
    const int chosen =
        device::ChooseLanguage(folder, std::string(parts[kFiles + 3].substr(0, 300)), out, out);
    std::fclose(out);
    if (inUse >= static_cast<int>(languages.size()) || listed != 0 || chosen < 0 || chosen > 2) {
        std::abort();  // an index past the list, or an exit code --language never gives
    }
    return 0;
}
