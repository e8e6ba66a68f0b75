// Small skin fixtures for tests: a temporary folder on the host whose paths are also
// device paths (the host path /tmp/x/a.ini is the device path \tmp\x\a.ini), and builders
// of .bmp, .rcs and .wav files byte by byte.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "device/host/text.h"
#include "device/rect.h"
#include "skintool/formats/bmp_writer.h"

namespace testing_support {

// A host path (UTF-8 on every host) as a file system path: on Windows a narrow path would be
// read in the ANSI code page.
inline std::filesystem::path FromUtf8(const std::string& path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// A fresh folder in the temporary folder ($TMPDIR, else /tmp), removed with everything in
// it. When it cannot be made the test fails at once (an exception), so that nothing is ever
// written anywhere else.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::absolute(std::filesystem::temp_directory_path()) /
                               "oraculix-test-XXXXXX")
                                  .string();
        if (!MakeUniqueFolder(pattern)) {
            throw std::runtime_error("cannot make the temporary folder " + pattern + ": " +
                                     std::strerror(errno));
        }
        host_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(host_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The device path of name (which may hold '/' for sub-folders) inside the folder.
    std::string Path(const std::string& name) const {
        std::string path = host_ + "/" + name;
        for (char& c : path) {
            if (c == '/') {
                c = '\\';
            }
        }
        return path;
    }
    std::u16string WidePath(const std::string& name) const {
        return device::Utf8ToUtf16(Path(name));
    }
    // The folder as a device path with its trailing backslash.
    std::string Folder() const { return Path(""); }
    // The folder as a host path, without a trailing slash.
    const std::string& Host() const { return host_; }
    // The host path of name inside the folder.
    std::string HostPath(const std::string& name) const { return host_ + "/" + name; }

    // Writes bytes to name (creating sub-folders) and returns its device path. A file that
    // cannot be written fails the test at once.
    std::string Write(const std::string& name, std::string_view bytes) const {
        const std::filesystem::path file = FromUtf8(HostPath(name));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            throw std::runtime_error("cannot write " + HostPath(name));
        }
        return Path(name);
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        return Write(name,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

  private:
    // Replaces the pattern's XXXXXX with the name of a new folder, as mkdtemp does (Windows
    // has no mkdtemp: there, _mktemp_s picks the name).
    static bool MakeUniqueFolder(std::string& pattern) {
#ifdef _WIN32
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = pattern;
            if (_mktemp_s(name.data(), name.size() + 1) != 0) {
                return false;
            }
            std::error_code error;
            if (std::filesystem::create_directory(name, error)) {
                pattern = name;
                return true;
            }
            if (error != std::errc::file_exists) {
                errno = error.value();
                return false;
            }
        }
        return false;
#else
        return mkdtemp(pattern.data()) != nullptr;
#endif
    }

    std::string host_;
};

using bmp::PutU16;
using bmp::PutU32;

inline std::string U32(std::uint32_t value) {
    std::string bytes(4, '\0');
    PutU32(bytes, 0, value);
    return bytes;
}

// Offsets of the header fields that tests change.
constexpr std::size_t kBmpPixelOffset = bmp::kPixelOffset;
constexpr std::size_t kBmpInfoSize = bmp::kInfoSize;
constexpr std::size_t kBmpWidth = bmp::kWidth;
constexpr std::size_t kBmpHeight = bmp::kHeight;
constexpr std::size_t kBmpPlanes = bmp::kPlanes;
constexpr std::size_t kBmpBitCount = bmp::kBitCount;
constexpr std::size_t kBmpCompression = bmp::kCompression;
constexpr std::size_t kBmpColorsUsed = bmp::kColorsUsed;

// A .bmp file with colorCount palette entries (entry i is blue i, green 2i, red 3i, each mod
// 256) and the stored rows as given (already padded, in stored order).
inline std::string BmpFile(std::int32_t width, std::int32_t height, std::uint16_t bitsPerPixel,
                           std::uint32_t colorCount, const std::string& storedRows) {
    std::vector<std::uint32_t> palette;
    for (std::uint32_t i = 0; i < colorCount; ++i) {
        palette.push_back((i * 3 & 0xFF) << 16 | (i * 2 & 0xFF) << 8 | (i & 0xFF));
    }
    const bool fullPalette = bitsPerPixel <= 8 && colorCount == (1u << bitsPerPixel);
    return bmp::Encode({width, height, bitsPerPixel, fullPalette ? 0 : colorCount}, palette,
                       storedRows);
}

// A 24-bit (or 32-bit) picture of 0xRRGGBB pixels given top row first, stored bottom-up.
inline std::string BmpTrueColor(std::int32_t width, std::int32_t height,
                                const std::vector<std::uint32_t>& topDown,
                                std::uint16_t bitsPerPixel = 24) {
    const std::int32_t bytesPerPixel = bitsPerPixel / 8;
    const std::int32_t stride = (width * bytesPerPixel + 3) / 4 * 4;
    std::string rows(static_cast<std::size_t>(stride) * height, '\0');
    for (std::int32_t row = 0; row < height; ++row) {
        const std::size_t stored = static_cast<std::size_t>(height - 1 - row) * stride;
        for (std::int32_t column = 0; column < width; ++column) {
            const std::uint32_t color = topDown[static_cast<std::size_t>(row * width + column)];
            const std::size_t at = stored + static_cast<std::size_t>(column * bytesPerPixel);
            rows[at] = static_cast<char>(color & 0xFF);
            rows[at + 1] = static_cast<char>(color >> 8 & 0xFF);
            rows[at + 2] = static_cast<char>(color >> 16 & 0xFF);
            if (bytesPerPixel == 4) {
                rows[at + 3] = static_cast<char>(0xAA);
            }
        }
    }
    return BmpFile(width, height, bitsPerPixel, 0, rows);
}

// An 8-bit palette picture of indices given top row first, stored bottom-up, with a full
// palette of 256 entries.
inline std::string BmpIndexed(std::int32_t width, std::int32_t height,
                              const std::vector<std::uint8_t>& topDown) {
    const std::int32_t stride = (width + 3) / 4 * 4;
    std::string rows(static_cast<std::size_t>(stride) * height, '\0');
    for (std::int32_t row = 0; row < height; ++row) {
        for (std::int32_t column = 0; column < width; ++column) {
            rows[static_cast<std::size_t>((height - 1 - row) * stride + column)] =
                static_cast<char>(topDown[static_cast<std::size_t>(row * width + column)]);
        }
    }
    return BmpFile(width, height, 8, 256, rows);
}

// An .rcs metrics file: count, then the rectangles of codes 1, 2, ...
inline std::string RcsFile(std::int32_t count, const std::vector<Rect>& records) {
    std::string file = U32(static_cast<std::uint32_t>(count));
    for (const Rect& r : records) {
        file += U32(static_cast<std::uint32_t>(r.left)) + U32(static_cast<std::uint32_t>(r.top)) +
                U32(static_cast<std::uint32_t>(r.right)) +
                U32(static_cast<std::uint32_t>(r.bottom));
    }
    return file;
}

// A RIFF chunk: four-letter id, size, the bytes and a pad byte after an odd size.
inline std::string RiffChunk(const char* id, const std::string& bytes) {
    return std::string(id, 4) + U32(static_cast<std::uint32_t>(bytes.size())) + bytes +
           (bytes.size() % 2 == 1 ? std::string(1, '\0') : "");
}

// A PCM WAV file: 16-bit mono at rate samples a second with the given sample bytes.
inline std::string WaveFile(const std::string& samples, std::uint32_t rate = 8000) {
    std::string format(16, '\0');
    PutU16(format, 0, 1);  // PCM
    PutU16(format, 2, 1);  // mono
    PutU32(format, 4, rate);
    PutU32(format, 8, rate * 2);
    PutU16(format, 12, 2);
    PutU16(format, 14, 16);
    const std::string body = "WAVE" + RiffChunk("fmt ", format) + RiffChunk("data", samples);
    return "RIFF" + U32(static_cast<std::uint32_t>(body.size())) + body;
}

}  // namespace testing_support
