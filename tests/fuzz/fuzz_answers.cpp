// The kit's answers import: the fuzzed bytes as the author's UTF-8 text, converted by
// `answers` to a language file (read bounded, checked line by line, written whole); a text
// that is refused leaves the language file of the input before as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_kit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteFile("answers.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string out = fuzz::Folder() + "/out.mui";
    fuzz::RunWriterQuietly({"answers", fuzz::Folder() + "/answers.txt", out, "--name", "Fuzz"},
                           out);
    return 0;
}
