// Whether an answer fits where the program shows it, measured in the answer area's own font
// as it draws the answer: each line centred on its own, the lines stacked.
#pragma once

#include <string>
#include <vector>

#include "skintool/session/skin_session.h"

class HFont;

namespace skintool {

// What does not fit the answer area of a loaded skin, so that the program cuts it off ("is
// 183 pixels wide, the answer area 176x108, ..."), one text for each way; empty when it
// fits or the area has no font. text is Windows-1252, a line feed for each line break.
std::vector<std::string> FitProblems(const SkinSession& session, const std::string& text);

// The room an answer has inside the ball: the middle of an answer area of width x height
// pixels that the ball's round edge leaves clear, 75/88 of its width and two thirds of its
// height (150x72 of the default skin's 176x108).
struct AnswerRoom {
    int width;
    int height;
};
AnswerRoom BallOf(int areaWidth, int areaHeight);

// What does not fit the ball: the one rule of `answers --fit` and of the shipped skins'
// generator, so that both take the same answers.
std::vector<std::string> BallFitProblems(const HFont* font, const std::string& text, int areaWidth,
                                         int areaHeight);
std::vector<std::string> BallFitProblems(const SkinSession& session, const std::string& text);

}  // namespace skintool
