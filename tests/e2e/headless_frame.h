// The system's own view of a skin: the first frame it composes on the headless device.
// Kept apart from the X headers, whose Display is not the display kit's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

// The first frame of the program with the skin in folder, on a width x height screen, row
// by row; empty when the form cannot be shown.
std::vector<std::uint16_t> HeadlessFirstFrame(const std::string& folder, int width, int height);

}  // namespace e2e
