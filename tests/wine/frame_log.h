// The Windows program's frame log (ORACULIX_FRAME_LOG): every frame it presented and every
// input event it was given, each with the device clock. Replayed on the headless device, the
// same input at the same moments must give the same frames, pixel for pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wine {

struct LogRecord {
    enum class Kind { Present = 1, Input = 2 };
    Kind kind = Kind::Present;
    std::uint32_t time = 0;
    std::int32_t values[6] = {};       // a present's rectangle, width and height; an input's
                                       // kind, x, y and key
    std::vector<std::uint16_t> frame;  // a present's whole frame
};

// The records of the log at path, in order; a record cut short at the end is left out.
std::vector<LogRecord> ReadFrameLog(const std::string& path);

// Runs the program's form with the skin in folder on the headless device, from the first
// present of the log on, giving it the log's input at the log's moments; one line for each
// frame the window showed that differs from the headless device's frame at the same point
// of the run (empty when they are all equal). The headless device runs on for a second past
// the log's end, so that a reveal the log cut short ends there too.
std::vector<std::string> ReplayDifferences(const std::vector<LogRecord>& log,
                                           const std::string& folder, int width, int height);

// The log up to (not including) its last record of an input of that kind.
std::vector<LogRecord> BeforeLastInput(const std::vector<LogRecord>& log, int inputKind);

}  // namespace wine
