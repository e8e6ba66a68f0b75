// The drawing primitives of HWidget: bitmaps and bitmap-font text put straight into the
// current frame, clipped by one shared rule, through the pixel loops of skin/.
#include <algorithm>

#include "skin/font.h"
#include "skin/pixels.h"
#include "skin/resources.h"
#include "widgets/widget.h"

namespace {

// An inclusive range of screen columns or rows; empty when first > last.
struct Span {
    std::int64_t first;
    std::int64_t last;
};

Span Intersect(Span a, Span b) {
    return {std::max(a.first, b.first), std::min(a.last, b.last)};
}

// Where a clipped source block lands: its screen origin, its origin in the source picture
// and its size, all inside the frame and the picture.
struct ClippedBlock {
    std::int32_t screenX;
    std::int32_t screenY;
    std::int32_t sourceX;
    std::int32_t sourceY;
    std::int32_t cols;
    std::int32_t rows;
};

// The source range from..to drawn from screen position start, cut to every limit; the
// source moves by exactly what is cut off, so what stays visible stays in place.
Span VisibleSpan(std::int64_t start, std::int32_t from, std::int32_t to, Span clip,
                 std::int32_t frameSize, std::int32_t pictureSize) {
    Span visible = {start, start + (std::int64_t{to} - from)};
    visible = Intersect(visible, clip);
    visible = Intersect(visible, {0, std::int64_t{frameSize} - 1});
    return Intersect(visible, {start - from, start - from + pictureSize - 1});
}

// Own screen rectangle or the given clip, cut by the direct parent only (not by ancestors
// further up), then limited to the frame and to the source picture.
bool ClipToParent(const HWidget& widget, const Rect& source, std::int32_t x, std::int32_t y,
                  const Rect* clip, std::int32_t pictureWidth, std::int32_t pictureHeight,
                  ClippedBlock& block) {
    if (widget.pixels == nullptr) {
        return false;
    }
    Rect area = clip != nullptr ? *clip : widget.GetScreenRect();
    if (widget.parent != nullptr) {
        const Rect wanted = area;
        if (!widget.parent->ClipRect(&wanted, area)) {
            return false;
        }
    }
    const std::int64_t screenX = std::int64_t{widget.GetScreenX()} + x;
    const std::int64_t screenY = std::int64_t{widget.GetScreenY()} + y;
    const Span cols = VisibleSpan(screenX, source.left, source.right, {area.left, area.right},
                                  widget.GetScreenWidth(), pictureWidth);
    const Span rows = VisibleSpan(screenY, source.top, source.bottom, {area.top, area.bottom},
                                  widget.GetScreenHeight(), pictureHeight);
    if (cols.first > cols.last || rows.first > rows.last) {
        return false;
    }
    block.screenX = static_cast<std::int32_t>(cols.first);
    block.screenY = static_cast<std::int32_t>(rows.first);
    block.sourceX = static_cast<std::int32_t>(source.left + (cols.first - screenX));
    block.sourceY = static_cast<std::int32_t>(source.top + (rows.first - screenY));
    block.cols = static_cast<std::int32_t>(cols.last - cols.first + 1);
    block.rows = static_cast<std::int32_t>(rows.last - rows.first + 1);
    return true;
}

FrameBlock TargetOf(const HWidget& widget, const ClippedBlock& block) {
    const std::ptrdiff_t stride = widget.GetScreenWidth();
    return {widget.pixels + block.screenY * stride + block.screenX, stride, block.cols, block.rows};
}

}  // namespace

// --- bitmaps and fonts of the widget ---------------------------------------------------------

void HWidget::SetResources(HResources* list) {
    resources = list;
}

const HBitmap* HWidget::GetBitmap(std::int32_t index) const {
    return resources == nullptr ? nullptr : resources->GetBitmap(index);
}

std::int32_t HWidget::AddFont(const HFont* font) {
    if (font == nullptr) {
        return -1;
    }
    fonts.push_back(font);
    return static_cast<std::int32_t>(fonts.size()) - 1;
}

const HFont* HWidget::GetFont() const {
    if (fontIndex < 0 || static_cast<std::size_t>(fontIndex) >= fonts.size()) {
        return nullptr;
    }
    return fonts[static_cast<std::size_t>(fontIndex)];
}

// --- primitives ------------------------------------------------------------------------------

void HWidget::DrawBitmap(std::int32_t index, std::int32_t atX, std::int32_t atY) {
    const HBitmap* bitmap = GetBitmap(index);
    if (bitmap != nullptr) {
        BlitBitmap(bitmap, 0, 0, bitmap->width - 1, bitmap->height - 1, atX, atY, nullptr);
    }
}

void HWidget::DrawBitmapPart(std::int32_t index, std::int32_t left, std::int32_t top,
                             std::int32_t right, std::int32_t bottom, std::int32_t atX,
                             std::int32_t atY, const Rect* clip) {
    const HBitmap* bitmap = GetBitmap(index);
    if (bitmap != nullptr) {
        BlitBitmap(bitmap, left, top, right, bottom, atX, atY, clip);
    }
}

void HWidget::DrawString(const char* text, std::int32_t atX, std::int32_t atY, std::uint32_t color,
                         const Rect* clip) {
    const HFont* font = GetFont();
    if (font == nullptr || text == nullptr) {
        return;
    }
    std::uint32_t advance = 0;
    for (const char* at = text; *at != '\0'; ++at) {
        const Rect glyph = font->GlyphRect(static_cast<unsigned char>(*at));
        const auto glyphX = static_cast<std::int32_t>(static_cast<std::uint32_t>(atX) + advance);
        DrawGlyph(font, glyph.left, glyph.top, glyph.right, glyph.bottom, glyphX, atY, color, clip);
        advance +=
            static_cast<std::uint32_t>(glyph.right) - static_cast<std::uint32_t>(glyph.left) + 1;
    }
}

void HWidget::BlitBitmap(const HBitmap* bitmap, std::int32_t left, std::int32_t top,
                         std::int32_t right, std::int32_t bottom, std::int32_t atX,
                         std::int32_t atY, const Rect* clip) {
    if (bitmap == nullptr || bitmap->width < 1) {
        return;
    }
    const auto rowLength = static_cast<std::size_t>(bitmap->width);
    const auto storedRows = static_cast<std::int32_t>(std::min<std::size_t>(
        static_cast<std::size_t>(std::max(bitmap->height, 0)), bitmap->pixels.size() / rowLength));
    ClippedBlock block;
    if (!ClipToParent(*this, {left, top, right, bottom}, atX, atY, clip, bitmap->width, storedRows,
                      block)) {
        return;
    }
    const std::uint16_t* source = bitmap->pixels.data() + block.sourceY * rowLength + block.sourceX;
    const std::uint16_t key = ToRgb565(transparentColor);
    if (transparency == 0.0) {
        CopyPixelsKeyed(TargetOf(*this, block), source, bitmap->width, key);
    } else {
        BlendPixelsKeyed(TargetOf(*this, block), source, bitmap->width, key, transparency);
    }
}

void HWidget::DrawGlyph(const HFont* font, std::int32_t left, std::int32_t top, std::int32_t right,
                        std::int32_t bottom, std::int32_t atX, std::int32_t atY,
                        std::uint32_t color, const Rect* clip) {
    if (font == nullptr) {
        return;
    }
    const BITMAP& picture = font->info;
    if (picture.bmBits == nullptr || picture.bmBitsPixel != 8 ||
        picture.bmWidthBytes < picture.bmWidth) {
        return;
    }
    ClippedBlock block;
    if (!ClipToParent(*this, {left, top, right, bottom}, atX, atY, clip, picture.bmWidth,
                      picture.bmHeight, block)) {
        return;
    }
    // Rows are stored bottom-up: each picture row down is one stored row back.
    const std::ptrdiff_t stride = picture.bmWidthBytes;
    const auto* source = static_cast<const std::uint8_t*>(picture.bmBits) +
                         (picture.bmHeight - 1 - block.sourceY) * stride + block.sourceX;
    FillGlyphPixels(TargetOf(*this, block), source, -stride, font->backgroundColor,
                    ToRgb565(color));
}

std::uint16_t HWidget::BlendPixel(std::uint16_t framePixel, std::uint16_t bitmapPixel,
                                  double transparency) {
    return BlendRgb565(framePixel, bitmapPixel, transparency);
}
