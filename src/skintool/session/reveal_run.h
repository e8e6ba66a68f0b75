// The program's reveal of an answer, frame by frame, on the headless device: a tap on the
// answer area, then the frame after each tick of the answer area's timer until the reveal
// has ended, as the program's own code shades it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skintool/session/skin_session.h"

namespace skintool {

struct RevealFrame {
    std::uint32_t at;  // milliseconds after the tap
    std::vector<std::uint16_t> pixels;
};

// The answer to show instead of the program's own draw: UTF-8 with & for a line break, as
// in a language file, converted to the code page. False when it holds a character outside it.
bool AnswerFromUtf8(const std::string& utf8, std::string& answer, UINT codePage = CP_ACP);

// The frame the program shows at ms after the tap; with answer null the program draws its
// own. Empty when the program did not run.
std::vector<std::uint16_t> FrameAt(SkinSession& session, std::uint32_t ms,
                                   const std::string* answer);
// The milliseconds from the tap to the frame that ends the reveal.
std::uint32_t RevealLength(SkinSession& session, const std::string* answer);
// Every frame of the reveal, tick 1 to the end; no more than most of them, cut telling
// whether the reveal had more.
std::vector<RevealFrame> RevealFrames(SkinSession& session, const std::string* answer,
                                      std::size_t most, bool& cut);

}  // namespace skintool
