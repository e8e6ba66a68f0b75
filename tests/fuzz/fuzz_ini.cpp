// The INI reader: every section and key of the fuzzed document read as a string, a number
// and a list, and the look-ups past the ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "skin/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::WriteFile("fuzz.ini", std::string_view(reinterpret_cast<const char*>(data), size));
    HIniFile ini;
    if (!ini.Load(path.c_str())) {
        return 0;
    }
    std::size_t seen = 0;
    const std::int32_t sections = ini.SectionCount();
    for (std::int32_t s = 0; s <= sections; ++s) {
        const std::string section = ini.SectionName(s);
        const std::int32_t keys = ini.KeyCount(section);
        for (std::int32_t k = 0; k <= keys; ++k) {
            const std::string key = ini.KeyName(section, k);
            seen += ini.GetString(section, key, "default").size();
            seen += static_cast<std::size_t>(ini.GetInt(section, key, -1) & 1);
            std::int32_t values[8] = {};
            const std::int32_t count = ini.GetIntList(section, key, values, 8);
            for (std::int32_t i = 0; i < count; ++i) {
                seen += static_cast<std::size_t>(values[i] & 1);
            }
        }
    }
    return seen == SIZE_MAX ? 1 : 0;
}
