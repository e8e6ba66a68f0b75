// The bitmap loader: the fuzzed bytes as a .bmp file, loaded by the device and converted by
// the resource list, every byte and pixel of the results read.
#include <cstddef>
#include <cstdint>
#include <string>

#include "device/backends/core.h"
#include "device/gdi.h"
#include "device/host/text.h"
#include "fuzz/fuzz_files.h"
#include "skin/resources.h"

namespace {

// Sums bmWidthBytes * bmHeight bytes, so padding at the row ends is read too, and a buffer smaller
// than its own header fields say is overrun here, where a memory checker can see it. The sum may
// wrap, which is harmless for an unsigned type.
std::uint32_t Touch(const BITMAP& info) {
    const auto* bytes = static_cast<const std::uint8_t*>(info.bmBits);
    std::uint32_t sum = 0;
    const std::size_t count =
        static_cast<std::size_t>(info.bmWidthBytes) * static_cast<std::size_t>(info.bmHeight);
    for (std::size_t i = 0; i < count; ++i) {
        sum += bytes[i];
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::WriteFile("fuzz.bmp", std::string_view(reinterpret_cast<const char*>(data), size));
    std::uint32_t sum = 0;
    HBITMAP handle = SHLoadDIBitmap(device::Utf8ToUtf16(path).c_str());
    if (handle != nullptr) {
        BITMAP info = {};
        // Only a full-size answer means every field of info was filled in, bmBits among them.
        if (GetObjectW(handle, sizeof info, &info) == static_cast<int>(sizeof info)) {
            sum += Touch(info);
        }
        std::uint32_t colors[256];
        sum += static_cast<std::uint32_t>(device::BitmapColorTable(handle, colors, 256));
        DeleteObject(handle);
    }
    // The same file goes through the second loader even when the first gave no handle.
    HResources resources;
    const HBitmap* bitmap = resources.GetBitmap(resources.LoadBitmap(path.c_str()));
    if (bitmap != nullptr) {
        for (std::uint16_t pixel : bitmap->pixels) {
            sum += pixel;
        }
    }
    // Making the result depend on sum keeps the compiler from dropping the reads above as unused.
    return sum == UINT32_MAX ? 1 : 0;
}
