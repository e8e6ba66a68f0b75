/*
 * Replays an answer's reveal by running the whole program once for each picture. FrameAt gives
 * SkinSession::Run a close time just after the wanted tick, and Run loads the skin anew, so a
 * Form() reference must not be kept across it. RevealLength and RevealFrames step through the
 * ticks and ask the form left by the last run whether its label is still running.
 */
#include "skintool/session/reveal_run.h"

#include "device/host/text.h"
#include "device/setup/paths.h"
#include "device/system.h"

namespace skintool {
namespace {

// A reveal longer than this many ticks is shown up to here.
constexpr std::uint32_t kMostTicks = 400;

// The tick due ms after the tap runs a few milliseconds later (the tap itself takes a pass
// of the main loop for each of its messages); the close comes half an interval after it.
std::uint32_t CloseTime(const SkinSession& session, std::uint32_t ms) {
    const auto interval = static_cast<std::uint32_t>(session.Form().answerLabel->interval);
    // With an interval of 50 and ms of 100 the close comes at 100 + 100 + 25 = 225, after the tick
    // due at 200 and before the one due at 250.
    return SkinSession::kTapTime + ms + interval / 2;
}

}  // namespace

bool AnswerFromUtf8(const std::string& utf8, std::string& answer, UINT codePage) {
    const std::u16string wide = device::Utf8ToUtf16(utf8);
    answer.assign(wide.size() * 2 + 1, '\0');
    BOOL replaced = FALSE;
    const int length =
        wide.empty() ? 0
                     : WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                           answer.data(), static_cast<int>(answer.size()), nullptr,
                                           &replaced);
    // A failed conversion returns 0, which empties the answer; the size comparison at the end then
    // reports false, while an empty input passes.
    answer.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    for (char& c : answer) {
        c = c == '&' ? '\n' : c;
    }
    // One byte for each UTF-16 unit is required, so a character that takes two bytes in the code
    // page is refused even when nothing was replaced.
    return !replaced && answer.size() == wide.size();
}

std::vector<std::uint16_t> FrameAt(SkinSession& session, std::uint32_t ms,
                                   const std::string* answer) {
    return session.Run(SkinSession::kTapTime, CloseTime(session, ms), answer);
}

std::uint32_t RevealLength(SkinSession& session, const std::string* answer) {
    const auto interval = static_cast<std::uint32_t>(session.Form().answerLabel->interval);
    for (std::uint32_t tick = 1; tick <= kMostTicks; ++tick) {
        FrameAt(session, tick * interval, answer);
        if (!session.Form().answerLabel->IsRunning()) {
            return tick * interval;
        }
    }
    return kMostTicks * interval;
}

std::vector<RevealFrame> RevealFrames(SkinSession& session, const std::string* answer,
                                      std::size_t most, bool& cut) {
    const auto interval = static_cast<std::uint32_t>(session.Form().answerLabel->interval);
    std::vector<RevealFrame> frames;
    cut = false;
    for (std::uint32_t tick = 1; tick <= kMostTicks; ++tick) {
        // Tested before the next run, so a reveal that ends on exactly the last allowed frame
        // leaves the loop below with cut still false.
        if (frames.size() == most) {
            cut = true;
            return frames;
        }
        std::vector<std::uint16_t> pixels = FrameAt(session, tick * interval, answer);
        // One run that fails discards the frames gathered so far, so the caller never gets a
        // reveal with a gap.
        if (pixels.empty()) {
            return {};
        }
        frames.push_back({tick * interval, std::move(pixels)});
        if (!session.Form().answerLabel->IsRunning()) {
            break;
        }
    }
    return frames;
}

}  // namespace skintool
