// The headless device's state, shared by its files.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "device/backends/backend.h"
#include "device/backends/headless/control.h"

namespace headless {

// Input waiting for its time on the test clock.
struct TimedInput {
    std::uint32_t time;
    backend::InputEvent event;
};

struct State {
    int screenWidth = 240;
    int screenHeight = 320;
    std::uint32_t time = 0;
    std::optional<std::uint32_t> lastWakeTime;
    std::deque<TimedInput> input;
    bool failWindow = false;
    bool failDisplay = false;
    int windowRaises = 0;
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<std::uint16_t> frame;
    std::vector<DisplayCall> displayLog;
    bool runningCopy = false;
    int runningCopyRaises = 0;
    bool audioWorks = true;
    std::vector<std::string> playedSounds;
    std::vector<std::string> announcedTexts;
    std::vector<std::string> arguments;
};

State& Device();

}  // namespace headless
