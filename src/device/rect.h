// The rectangle shared by the display kit and the system: both ends inclusive, so a
// rectangle 60 wide starting at 0 has right 59, and right < left means empty.
#pragma once

#include <cstdint>

struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;

    friend bool operator==(const Rect&, const Rect&) = default;
};
