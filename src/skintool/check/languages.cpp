// The language files of languages/: the program reads one of them as current.mui when the
// user chooses it, so each is read here with the program's own INI reader, the look-ups
// made as the main form makes them in current.mui, and checked as current.mui is.
#include <algorithm>

#include "device/host/names.h"
#include "device/host/text.h"
#include "skin/ini_file.h"
#include "skintool/check/context.h"
#include "skintool/formats/language_text.h"

namespace skintool {
namespace {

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
    ini.GetInt("MAIN", "CodePage", 0);
}

}  // namespace

std::vector<IniDocument> ReadLanguageFiles(const SkinSession& session) {
    // current.mui is checked as the program reads it, with the rest of the skin.
    std::vector<std::string> paths = LanguageFilesOf(session.Folder());
    const std::string current = device::FindIgnoringCase(session.Folder(), "current.mui");
    std::erase(paths, current);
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
