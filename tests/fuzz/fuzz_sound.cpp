// The kit's sound import: the fuzzed bytes as a sound file, converted by `sound` as an
// author would, through libsndfile's readers of every format it knows. What is written must
// be a WAV the device plays; a sound that is refused leaves the .wav before as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/wave.h"
#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_kit.h"

// libvorbis, under libsndfile, leaks its stream information when an Ogg file's headers are
// broken (libsndfile/libsndfile#922, open): a few KiB once per refused file of a command
// that then ends. The leak checker leaves what libvorbis itself allocated; every other leak
// is still a finding.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libvorbis.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteFile("in.sound", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string in = fuzz::Folder() + "/in.sound";
    const std::string out = fuzz::Folder() + "/out.wav";
    if (fuzz::RunWriterQuietly({"sound", in, out}, out) == 0) {
        const std::string wave = fuzz::BytesOrNone(out);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(wave.data());
        if (wave.size() > device::kLargestWaveFile ||
            device::WaveLength(bytes, wave.size()) != wave.size()) {
            std::abort();
        }
    }
    return 0;
}
