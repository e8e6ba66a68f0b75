/*
 * Measures an answer's lines in a font and words a complaint for each direction in which they
 * exceed a given room. Problems does the measuring for both rules; the callers differ only in the
 * Room they pass, the whole answer area or the smaller part inside the ball. Sizes from a loaded
 * skin come from its answer label, while one overload takes a bare font and area size and needs no
 * session.
 */
#include "skintool/session/text_fit.h"

#include <algorithm>

#include "skin/font.h"

namespace skintool {
namespace {

// There is always at least one line: an empty text gives one empty line, and a text ending in a
// line feed gives an empty last line that still counts towards the height.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // On the last line end is npos, and substr cuts the oversized count down to what is left.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// The two char pointers are not owned, so they must outlive the Room; the callers here pass string
// literals.
struct Room {
    std::int32_t width;
    std::int32_t height;
    std::string name;   // "the answer area 176x108"
    const char* sides;  // what happens to a line too wide
    const char* ends;   // what happens to lines too high
};

// Width and height are judged separately, so a text can earn two complaints; one that fills the
// room exactly earns none. Three lines whose tallest is 20 pixels make a block of 60, too high for
// a room of 50.
std::vector<std::string> Problems(const HFont* font, const std::string& text, const Room& room) {
    if (font == nullptr) {
        return {};
    }
    const std::vector<std::string> lines = Lines(text);
    std::int32_t widest = 0;
    std::int32_t lineHeight = 0;
    for (const std::string& line : lines) {
        const TextSize size = TextExtentOf(font, line.c_str());
        widest = std::max(widest, size.width);
        lineHeight = std::max(lineHeight, size.height);
    }
    // Each line is centred for n lines of its own height, so the tallest line sets the block;
    // the heights of a broken font's metrics overflow 32 bits once multiplied.
    const std::int64_t tall = std::int64_t{lineHeight} * static_cast<std::int64_t>(lines.size());
    std::vector<std::string> problems;
    if (widest > room.width) {
        problems.push_back("is " + std::to_string(widest) + " pixels wide, " + room.name + ", so " +
                           room.sides + "; break it with & or shorten it");
    }
    if (tall > room.height) {
        problems.push_back("has " + std::to_string(lines.size()) + " lines, " +
                           std::to_string(tall) + " pixels high, " + room.name + ", so " +
                           room.ends + "; use fewer lines");
    }
    return problems;
}

std::string Size(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

void AreaSize(const SkinSession& session, std::int32_t& width, std::int32_t& height) {
    const Rect r = session.Form().answerLabel->GetScreenRect();
    // The right and bottom edges belong to the area, hence the 1: a left of 0 and a right of 175
    // make 176 pixels.
    width = r.right - r.left + 1;
    height = r.bottom - r.top + 1;
}

}  // namespace

std::vector<std::string> FitProblems(const SkinSession& session, const std::string& text) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    AreaSize(session, width, height);
    return Problems(session.Form().answerLabel->GetFont(), text,
                    {width, height, "the answer area " + Size(width, height),
                     "its sides are cut off", "its top and bottom are cut off"});
}

AnswerRoom BallOf(int areaWidth, int areaHeight) {
    // Multiplying before dividing is essential, as 75 / 88 alone is 0 in integers. Results round
    // down: an area of 100x100 gives 7500 / 88 = 85 by 200 / 3 = 66.
    return {areaWidth * 75 / 88, areaHeight * 2 / 3};
}

std::vector<std::string> BallFitProblems(const HFont* font, const std::string& text, int areaWidth,
                                         int areaHeight) {
    const AnswerRoom ball = BallOf(areaWidth, areaHeight);
    return Problems(font, text,
                    {ball.width, ball.height,
                     "the ball " + Size(ball.width, ball.height) + " inside the answer area " +
                         Size(areaWidth, areaHeight),
                     "it runs into the ball's edge", "it runs into the ball's edge"});
}

std::vector<std::string> BallFitProblems(const SkinSession& session, const std::string& text) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    AreaSize(session, width, height);
    return BallFitProblems(session.Form().answerLabel->GetFont(), text, width, height);
}

}  // namespace skintool
