/*
 * Checks an answer against the answer area of a loaded skin and words what would be cut off. The
 * text is split at line feeds, each line is measured in the area's own font, and the widest and
 * tallest lines are compared with the label's screen rectangle.
 */
#include "skintool/text_fit.h"

#include <algorithm>

namespace skintool {
namespace {

// The piece after the last line feed is added too, so "a\n" gives two lines, the second empty, and
// the result is never empty.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

}  // namespace

std::vector<std::string> FitProblems(const SkinSession& session, const std::string& text) {
    const HEffectLabel& area = *session.Form().answerLabel;
    const HFont* font = area.GetFont();
    // Without a font nothing can be measured, so the answer passes with no complaint.
    if (font == nullptr) {
        return {};
    }
    const Rect r = area.GetScreenRect();
    // Both edges count as part of the area, so a rectangle from 10 to 19 is 10 pixels wide.
    const std::int32_t width = r.right - r.left + 1;
    const std::int32_t height = r.bottom - r.top + 1;
    const std::vector<std::string> lines = Lines(text);
    std::int32_t widest = 0;
    std::int32_t lineHeight = 0;
    for (const std::string& line : lines) {
        const TextSize size = TextExtentOf(font, line.c_str());
        widest = std::max(widest, size.width);
        lineHeight = std::max(lineHeight, size.height);
    }
    // Each line is centred for n lines of its own height, so the tallest line sets the block.
    const std::int32_t tall = lineHeight * static_cast<std::int32_t>(lines.size());
    const std::string areaSize = std::to_string(width) + "x" + std::to_string(height);
    std::vector<std::string> problems;
    // Only a larger size is reported: a line of 176 pixels still fits a width of 176, and 177 does
    // not.
    if (widest > width) {
        problems.push_back("is " + std::to_string(widest) + " pixels wide, the answer area " +
                           areaSize + ", so its sides are cut off; break it with & or shorten it");
    }
    if (tall > height) {
        problems.push_back("has " + std::to_string(lines.size()) + " lines, " +
                           std::to_string(tall) + " pixels high, the answer area " + areaSize +
                           ", so its top and bottom are cut off; use fewer lines");
    }
    return problems;
}

}  // namespace skintool
