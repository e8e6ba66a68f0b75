// The kit's answers import: the fuzzed bytes as the author's UTF-8 text, converted by
// `answers` to a language file (read bounded, checked line by line, written whole).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_kit.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteFile("answers.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    const int status = fuzz::RunKitQuietly({"answers", fuzz::Folder() + "/answers.txt",
                                            fuzz::Folder() + "/out.mui", "--name", "Fuzz"});
    return status < 0 ? 1 : 0;
}
