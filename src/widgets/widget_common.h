// Rules shared by the concrete widgets: their 256-byte text buffers, the centring of
// text and the percentage that the form file gives for a widget's transparency.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "widgets/widget.h"

// Copies at most 255 bytes of text and the terminating zero; a longer text is cut.
inline void CopyWidgetText(char (&buffer)[kWidgetTextSize], const char* text) {
    assert(text != nullptr && "a widget text is never null");
    std::size_t length = strnlen(text, kWidgetTextSize - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// The percentage is taken as an unsigned 32-bit value, so 50 gives 0.5 and a negative
// value a weight far above 1.
inline double TransparencyFromPercent(std::int32_t percent) {
    return static_cast<double>(static_cast<std::uint32_t>(percent)) * 0.01;
}

// Signed halving truncated toward zero, for centring. Taken from a 64-bit value so that
// sizes from a skin file cannot overflow on the way; the result is narrowed to 32 bits.
inline std::int32_t HalfOf(std::int64_t value) {
    return static_cast<std::int32_t>(value / 2);
}

// A sum of skin values that wraps at 32 bits, as on the handheld, instead of overflowing.
inline std::int32_t WrappingSum(std::int64_t value) {
    return static_cast<std::int32_t>(value);
}
