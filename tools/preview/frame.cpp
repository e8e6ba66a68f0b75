/*
 * Draws pictures and text into an array of RGB565 pixels and exports it as 8-bit RGBA. Blit and
 * Text reduce their colours to RGB565 on the way in and skip pixels that fall outside the frame,
 * so callers may place things partly off screen. Drawing is cumulative: a later call covers or
 * blends with what earlier ones left, so the order of calls decides the result.
 */
#include "preview/frame.h"

#include "art/canvas.h"
#include "common/layout.h"

namespace tools {
namespace {

// Each channel widened to 8 bits, mixed in doubles, truncated and narrowed again.
std::uint16_t Blend(std::uint16_t frame, std::uint16_t bitmap, double t) {
    // t is the share of the bitmap. For 0 and 31 out of 31 at t = 0.5, the widened 0 and 255 mix
    // to 127.5, cut to 127, and 127 * 31 / 255 gives 15.
    const auto channel = [t](int d, int s, int top) {
        const int d8 = d * 255 / top;
        const int s8 = s * 255 / top;
        const auto mixed = static_cast<int>(d8 * (1.0 - t) + s8 * t);
        return mixed * top / 255;
    };
    const int red = channel(frame >> 11, bitmap >> 11, 31);
    const int green = channel(frame >> 5 & 0x3F, bitmap >> 5 & 0x3F, 63);
    const int blue = channel(frame & 0x1F, bitmap & 0x1F, 31) & 0x1F;
    return static_cast<std::uint16_t>(red << 11 | green << 5 | blue);
}

}  // namespace

GlyphBoxes FixedCellBoxes(int cellWidth, int cellHeight) {
    GlyphBoxes boxes;
    for (int code = 0; code < 256; ++code) {
        const int left = code % 16 * cellWidth;
        const int top = code / 16 * cellHeight;
        // right and bottom still belong to the cell, hence the - 1: with 8 x 16 cells, code 65
        // lies in column 1, row 4, and gets 8, 64, 15, 79.
        boxes[code] = GlyphBox{left, top, left + cellWidth - 1, top + cellHeight - 1};
    }
    return boxes;
}

Frame::Frame(int width, int height)
    : width(width), height(height), pixels(static_cast<std::size_t>(width) * height, 0) {}

void Frame::Blit(const Picture24& bitmap, Box region, int x, int y, std::uint32_t keyColour,
                 double transparency) {
    // The key is compared in RGB565, so a bitmap colour that reduces to the same value is skipped
    // too.
    const std::uint16_t key = ToRgb565(keyColour);
    for (int row = region.top; row <= region.bottom; ++row) {
        for (int column = region.left; column <= region.right; ++column) {
            const int fx = x + column - region.left;
            const int fy = y + row - region.top;
            if (fx < 0 || fy < 0 || fx >= width || fy >= height) {
                continue;
            }
            const std::uint16_t source = Rgb565Of(bitmap.At(column, row));
            std::uint16_t& target = pixels[static_cast<std::size_t>(fy) * width + fx];
            if (source != key) {
                target = transparency == 0.0 ? source : Blend(target, source, transparency);
            }
        }
    }
}

void Frame::Text(const PreviewFont& font, std::string_view text, int x, int y,
                 std::uint32_t colour) {
    const std::uint16_t value = ToRgb565(colour);
    for (char c : text) {
        // char may be signed, so without the cast a byte such as 0xE9 would index below zero.
        const GlyphBox& box = font.boxes[static_cast<std::uint8_t>(c)];
        for (int row = 0; row < box.Height(); ++row) {
            for (int column = 0; column < box.Width(); ++column) {
                const int fx = x + column;
                const int fy = y + row;
                const int px = box.left + column;
                const int py = box.top + row;
                // The picture's bounds are tested as well, since the boxes can come from a
                // separate metrics file that does not match it.
                if (fx < 0 || fy < 0 || fx >= width || fy >= height || px < 0 || py < 0 ||
                    px >= font.picture.width || py >= font.picture.height ||
                    font.picture.At(px, py) == font.background) {
                    continue;
                }
                pixels[static_cast<std::size_t>(fy) * width + fx] = value;
            }
        }
        // The advance is the box width, the same sum MeasureLine makes, so measured and drawn
        // widths agree.
        x += box.Width();
    }
}

std::vector<std::uint8_t> Frame::Rgba(int zoom) const {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * zoom * zoom * 4);
    for (int y = 0; y < height * zoom; ++y) {
        for (int x = 0; x < width * zoom; ++x) {
            // With zoom 2, output columns 0 and 1 both read column 0, and rows likewise.
            const std::uint16_t p = pixels[static_cast<std::size_t>(y / zoom) * width + x / zoom];
            rgba.push_back(static_cast<std::uint8_t>((p >> 11) * 255 / 31));
            rgba.push_back(static_cast<std::uint8_t>((p >> 5 & 0x3F) * 255 / 63));
            rgba.push_back(static_cast<std::uint8_t>((p & 0x1F) * 255 / 31));
            rgba.push_back(255);
        }
    }
    return rgba;
}

}  // namespace tools
