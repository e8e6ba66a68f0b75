// The language files of languages/: the program reads one of them as current.mui when the
// user chooses it, so each is read here with the program's own INI reader, the look-ups
// made as the main form makes them in current.mui, and checked as current.mui is.
#include <algorithm>
#include <filesystem>

#include "device/host_names.h"
#include "device/utf.h"
#include "skin/ini_file.h"
#include "skintool/check_context.h"

namespace skintool {
namespace {

bool IsLanguageFile(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    const std::string name = entry.path().filename().string();
    return name.size() > 4 && device::SameNameIgnoringCase(name.substr(name.size() - 4), ".mui") &&
           entry.is_regular_file(error);
}

// The reads of the main form in its language file: the name, then every answer.
void ReadAsTheFormDoes(const HIniFile& ini) {
    ini.GetString("MAIN", "Name", "Unknown");
    const std::int32_t count = ini.KeyCount("ANSWERS");
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string key = ini.KeyName("ANSWERS", i);
        if (!key.empty()) {
            ini.GetString("ANSWERS", key, "");
        }
    }
}

}  // namespace

std::vector<IniDocument> ReadLanguageFiles(const SkinSession& session) {
    const std::string folder = device::FindIgnoringCase(session.Folder(), "languages");
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (IsLanguageFile(entry)) {
            paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<IniDocument> documents;
    for (const std::string& path : paths) {
        SkinRecord record;
        SetSkinObserver(&record);
        HIniFile ini;
        if (ini.Load(device::Utf8ToUtf16(path).c_str())) {
            ReadAsTheFormDoes(ini);
        }
        SetSkinObserver(nullptr);
        if (!record.documents.empty() && record.documents.front().opened) {
            documents.push_back(std::move(record.documents.front()));
        }
    }
    return documents;
}

}  // namespace skintool
