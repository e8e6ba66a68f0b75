// The journal of a set of files as the next output in a skin folder meets it: the input is
// the journal, beside the files and temporary names a killed font command leaves. However
// the journal reads, what is outside the folder stays as it was, and afterwards no journal
// and no temporary name of the ended writer is left in it.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "device/host/output.h"
#include "fuzz/fuzz_files.h"

namespace {

namespace fs = std::filesystem;

// A writer that has ended: no process has this id.
constexpr char kEnded[] = ".~ox2147483646-1.";

void Put(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A hidden name that ends in the ended writer's mark and a suffix of 1 to 16 letters and
// digits: one of its temporary names. (A file a set put in place may hold the mark anywhere
// else, or before a longer suffix: its name is then no writer's.)
bool IsEndedWritersName(const std::string& name) {
    const std::size_t mark = name.rfind(kEnded);
    if (name.empty() || name[0] != '.' || mark == std::string::npos) {
        return false;
    }
    const std::string suffix = name.substr(mark + std::string_view(kEnded).size());
    return !suffix.empty() && suffix.size() <= 16 &&
           std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path root = fuzz::Folder();
    const fs::path skin = root / "skin";
    std::error_code ignored;
    fs::remove_all(skin, ignored);
    fs::create_directories(skin / "fonts");
    Put(root / "outside.ini", "outside");
    for (const char* name : {"font_main.ini", "font_main.bmp", "font_main.rcs"}) {
        Put(skin / name, "old");
        Put(skin / ("." + std::string(name) + kEnded + "AAAAAA"), "new");
        Put(skin / ("." + std::string(name) + kEnded + "ZZZZZZ"), "old");
    }
    Put(skin / "fonts" / "kept.ini", "kept");
    Put(skin / (std::string(device::kJournalStem) + kEnded + "JJJJJJ"),
        std::string_view(reinterpret_cast<const char*>(data), size));

    device::TidyFolder(skin.string(), true);

    if (Read(root / "outside.ini") != "outside" || Read(skin / "fonts" / "kept.ini") != "kept") {
        std::abort();
    }
    for (const auto& entry : fs::directory_iterator(skin, ignored)) {
        if (IsEndedWritersName(entry.path().filename().string())) {
            std::abort();  // a journal or a temporary name of the ended writer is left
        }
    }
    for (const auto& entry : fs::directory_iterator(root, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name != "skin" && name != "outside.ini") {
            std::abort();  // something was moved out of the folder
        }
    }
    return 0;
}
