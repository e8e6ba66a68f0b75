// A font: the input carries its description, its picture and its .rcs file; a font that
// loads measures and draws every code, whole and clipped, into a small frame.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "skin/font.h"
#include "widgets/form.h"
#include "widgets/widget.h"

namespace {

constexpr std::int32_t kFrameWidth = 48;
constexpr std::int32_t kFrameHeight = 32;

// Every code drawn as one line, whole (most of it runs off the frame, which clips it) and
// clipped, then each glyph on its own through a small clip.
void DrawEveryCode(HFont& font, const std::string& allCodes) {
    std::vector<std::uint16_t> frame(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    HForm root{nullptr, 0, nullptr};
    root.width = kFrameWidth;
    root.height = kFrameHeight;
    root.rootState.pixels = frame.data();
    root.displayParams = {kFrameWidth, kFrameHeight, 0, 1};
    root.AddFont(&font);
    const Rect clip = {5, 3, 30, 20};
    root.DrawString(allCodes.c_str(), -3, -2, 0xFFFFFF, nullptr);
    root.DrawString(allCodes.c_str(), 2, 4, 0x00FF00, &clip);
    const Rect small = {10, 10, 13, 13};
    for (int code = 0; code < 256; ++code) {
        const Rect glyph = font.GlyphRect(code);
        root.DrawGlyph(&font, glyph.left, glyph.top, glyph.right, glyph.bottom, 9, 9, 0xFF0000,
                       &small);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> parts = fuzz::SplitParts(data, size, 3);
    const std::string path = fuzz::WriteFile("font.ini", parts[0]);
    fuzz::WriteFile("font.bmp", parts[1]);
    fuzz::WriteFile("font.rcs", parts[2]);
    HFont font;
    if (font.Load(path.c_str()) != 0) {
        return 0;
    }
    std::string allCodes;
    for (int code = 1; code < 256; ++code) {
        allCodes += static_cast<char>(code);
    }
    const TextSize extent = font.TextExtent(allCodes.c_str());
    DrawEveryCode(font, allCodes);
    return extent.width == INT32_MIN && extent.height == INT32_MIN ? 1 : 0;
}
