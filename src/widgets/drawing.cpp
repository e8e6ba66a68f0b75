// The drawing primitives of HWidget: bitmaps and bitmap-font text put straight into the
// current frame, clipped by one shared rule, through the pixel loops of skin/.
#include <algorithm>
#include <cstdint>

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

// What every block a widget draws under one clip is cut to: the own screen rectangle or the
// given clip, cut by the direct parent only (not by ancestors further up), and the frame.
struct ClipArea {
    Rect area;
    std::int64_t originX;  // the widget's screen origin
    std::int64_t originY;
    std::int32_t frameWidth;
    std::int32_t frameHeight;
};

// The frame the widget's tree draws into; null before the root's first paint, and always
// for a tree that has no root state.
std::uint16_t* FramePixels(const HWidget& widget) {
    const RootState* state = widget.GetRootState();
    return state != nullptr ? state->pixels : nullptr;
}

bool ClipAreaOf(const HWidget& widget, const Rect* clip, ClipArea& out) {
    if (FramePixels(widget) == nullptr) {
        return false;
    }
    out.area = clip != nullptr ? *clip : widget.GetScreenRect();
    if (widget.parent != nullptr) {
        const Rect wanted = out.area;
        if (!widget.parent->ClipRect(&wanted, out.area)) {
            return false;
        }
    }
    out.originX = widget.GetScreenX();
    out.originY = widget.GetScreenY();
    out.frameWidth = widget.GetScreenWidth();
    out.frameHeight = widget.GetScreenHeight();
    return true;
}

// The source rectangle drawn at (x, y) of the widget, cut to the clip area and to the source
// picture.
bool ClipSource(const ClipArea& clip, const Rect& source, std::int32_t x, std::int32_t y,
                std::int32_t pictureWidth, std::int32_t pictureHeight, ClippedBlock& block) {
    const std::int64_t screenX = clip.originX + x;
    const std::int64_t screenY = clip.originY + y;
    const Rect& area = clip.area;
    const Span cols = VisibleSpan(screenX, source.left, source.right, {area.left, area.right},
                                  clip.frameWidth, pictureWidth);
    const Span rows = VisibleSpan(screenY, source.top, source.bottom, {area.top, area.bottom},
                                  clip.frameHeight, pictureHeight);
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

bool ClipToParent(const HWidget& widget, const Rect& source, std::int32_t x, std::int32_t y,
                  const Rect* clip, std::int32_t pictureWidth, std::int32_t pictureHeight,
                  ClippedBlock& block) {
    ClipArea area;
    return ClipAreaOf(widget, clip, area) &&
           ClipSource(area, source, x, y, pictureWidth, pictureHeight, block);
}

FrameBlock TargetOf(const HWidget& widget, const ClippedBlock& block) {
    const std::ptrdiff_t stride = widget.GetScreenWidth();
    return {FramePixels(widget) + block.screenY * stride + block.screenX, stride, block.cols,
            block.rows};
}

// The glyph's clipped block filled with the colour; rows are stored bottom-up, so each
// picture row down is one stored row back.
void FillGlyph(const HWidget& widget, const HFont& font, const ClippedBlock& block,
               std::uint16_t color) {
    const BITMAP& picture = font.Info();
    const std::ptrdiff_t stride = picture.bmWidthBytes;
    const auto* source = static_cast<const std::uint8_t*>(picture.bmBits) +
                         (picture.bmHeight - 1 - block.sourceY) * stride + block.sourceX;
    FillGlyphPixels(TargetOf(widget, block), source, -stride, font.BackgroundColor(), color);
}

// A glyph from the picture's bytes, as DrawGlyph draws it: for glyphs too large for ink.
void FillGlyphBytes(const HWidget& widget, const HFont& font, const ClipArea& area,
                    const Rect& glyph, std::int32_t atX, std::int32_t atY, std::uint16_t color) {
    ClippedBlock block;
    if (ClipSource(area, glyph, atX, atY, font.Info().bmWidth, font.Info().bmHeight, block)) {
        FillGlyph(widget, font, block, color);
    }
}

// Where text may draw: the clip area cut to the frame, inclusive.
struct Window {
    std::int64_t minX;
    std::int64_t maxX;
    std::int64_t minY;
    std::int64_t maxY;
};

// The glyphs of one line, gathered to be filled together under the window: they go forward
// within kLineWidth columns, kGlyphs at most, all drawn from the same row of their ink. The
// line lives in the drawing loop and only its glyphs reach the fill, so its state can stay in
// registers.
class InkLine {
  public:
    static constexpr std::int32_t kGlyphs = 64;

    InkLine(const HWidget& owner, const Window& shown, std::int64_t topY, std::uint16_t textColor,
            InkGlyph* store)
        : widget(owner), window(shown), screenY(topY), color(textColor), glyphs(store) {}

    // A glyph with a column inside the window, starting at screenX, drawn from ink.
    void Add(const std::uint16_t* ink, std::int32_t stride, std::int64_t screenX, std::int32_t cols,
             std::int32_t rows) {
        if (count == kGlyphs || screenX < lineX || screenX + cols > lineX + kLineWidth) {
            Flush();
            lineX = screenX;
        }
        const auto column = static_cast<std::int32_t>(screenX - lineX);
        glyphs[count++] = {ink, stride, column, cols, rows};
        lineCols = std::max(lineCols, column + cols);
        lineRows = std::max(lineRows, rows);
    }

    // Fills the glyphs added so far, under the window.
    void Flush() {
        if (count != 0) {
            const std::int64_t first = std::max(lineX, window.minX);
            const std::int64_t last = std::min(lineX + lineCols - 1, window.maxX);
            if (first != lineX) {
                const auto cut = static_cast<std::int32_t>(first - lineX);
                for (std::int32_t i = 0; i < count; ++i) {
                    glyphs[i].column -= cut;
                }
            }
            const std::ptrdiff_t stride = widget.GetScreenWidth();
            FillInkLine({FramePixels(widget) + screenY * stride + first, stride,
                         static_cast<std::int32_t>(last - first + 1), lineRows},
                        glyphs, count, color);
        }
        count = 0;
        lineCols = 0;
        lineRows = 0;
    }

  private:
    const HWidget& widget;
    Window window;
    std::int64_t screenY;
    std::uint16_t color;
    InkGlyph* glyphs;
    std::int32_t count = 0;
    std::int64_t lineX = INT64_MAX;  // past every column while there is no line
    std::int32_t lineCols = 0;
    std::int32_t lineRows = 0;
};

// The text of a font. Every glyph with ink goes into the line, its rows and columns outside
// the clip area and the frame left out by the fill; what ClipSource would give it is its
// rectangle cut to them at its own place. A blank glyph, or one wholly outside, shows
// nothing; one too large for ink (wider than kInkGlyphWidth or taller than kLineRows) is
// filled from the picture's bytes. Every pixel a glyph sets takes the same colour, so the
// line and those glyphs may be drawn in either order.
void DrawText(const HWidget& widget, const HFont& font, const ClipArea& area, const char* text,
              std::int32_t atX, std::int32_t atY, std::uint16_t color) {
    const GlyphInk& ink = font.Ink();
    const Window window = {
        std::max<std::int64_t>(area.area.left, 0),
        std::min<std::int64_t>(area.area.right, std::int64_t{area.frameWidth} - 1),
        std::max<std::int64_t>(area.area.top, 0),
        std::min<std::int64_t>(area.area.bottom, std::int64_t{area.frameHeight} - 1)};
    const std::int64_t screenY = area.originY + atY;
    if (screenY > window.maxY || window.minY > window.maxY || window.minX > window.maxX) {
        return;  // every glyph's top row is below the window, or there is no window
    }
    // The glyphs' rows above the window, and the rows the window has from their top down.
    const std::int64_t above = std::max<std::int64_t>(window.minY - screenY, 0);
    const std::int64_t room = window.maxY - (screenY + above) + 1;
    InkGlyph glyphs[InkLine::kGlyphs];
    InkLine line(widget, window, screenY + above, color, glyphs);
    std::uint32_t advance = 0;
    for (const char* at = text; *at != '\0'; ++at) {
        const GlyphInk::Glyph& glyph = ink.At(static_cast<unsigned char>(*at));
        const auto glyphX = static_cast<std::int32_t>(static_cast<std::uint32_t>(atX) + advance);
        advance += static_cast<std::uint32_t>(glyph.rect.right) -
                   static_cast<std::uint32_t>(glyph.rect.left) + 1;
        const std::int64_t screenX = area.originX + glyphX;
        if (screenX > window.maxX) {
            continue;  // nothing of it shows, whatever its rectangle
        }
        if (glyph.ink == nullptr) {
            if (!glyph.blank) {
                FillGlyphBytes(widget, font, area, glyph.rect, glyphX, atY, color);
            }
            continue;
        }
        const std::int64_t rows = std::min<std::int64_t>(glyph.rows - above, room);
        if (screenX + glyph.cols - 1 >= window.minX && rows > 0) {
            line.Add(glyph.ink + above, glyph.stride, screenX, glyph.cols,
                     static_cast<std::int32_t>(rows));
        }
    }
    line.Flush();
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
    // Each glyph as DrawGlyph draws it, with what all of them share worked out once.
    ClipArea area;
    if (!IsGlyphPicture(font->Info()) || !ClipAreaOf(*this, clip, area)) {
        return;
    }
    DrawText(*this, *font, area, text, atX, atY, ToRgb565(color));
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
    const BITMAP& picture = font->Info();
    ClippedBlock block;
    if (IsGlyphPicture(picture) && ClipToParent(*this, {left, top, right, bottom}, atX, atY, clip,
                                                picture.bmWidth, picture.bmHeight, block)) {
        FillGlyph(*this, *font, block, ToRgb565(color));
    }
}

std::uint16_t HWidget::BlendPixel(std::uint16_t framePixel, std::uint16_t bitmapPixel,
                                  double transparency) {
    return BlendRgb565(framePixel, bitmapPixel, transparency);
}
