// `check` on the shipped skin with three of its files replaced by the parts of the fuzzed
// input (current.mui, background.bmp, font_main.rcs; see fuzz::SplitParts): the readers
// check adds to the program's own (the files' encodings, the pictures' formats, the metrics)
// on top of the program's load of the skin.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_kit.h"

namespace {

const char* const kSkinFiles[] = {
    "resources.ini", "fonts.ini",     "OraculixMainForm.ini", "current.mui",   "font_default.ini",
    "font_main.ini", "font_main.rcs", "font_default.bmp",     "font_main.bmp", "background.bmp",
    "button.bmp",    "label.bmp",     "answer.wav",
};
const char* const kFuzzed[] = {"current.mui", "background.bmp", "font_main.rcs"};

void CopyShippedSkin() {
    for (const char* name : kSkinFiles) {
        std::ifstream file(std::string(ORACULIX_DEFAULT_SKIN) + "/" + name, std::ios::binary);
        fuzz::WriteFile(name, std::string(std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool copied = (CopyShippedSkin(), true);
    const auto parts = fuzz::SplitParts(data, size, std::size(kFuzzed));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        fuzz::WriteFile(kFuzzed[i], parts[i]);
    }
    if (copied) {
        fuzz::RunKitQuietly({"check", fuzz::Folder()});
    }
    return 0;
}
