// The handheld's C library where it differs from the host's. Kept in its own namespace so
// that the host's functions of the same names stay untouched.
#pragma once

namespace crt {

constexpr int kRandMax = 0x7FFF;

// The handheld's generator: state = state * 214013 + 2531011, result = bits 16 to 30.
// After srand(1) the first values are 41, 18467, 6334, 26500.
int rand();
void srand(unsigned int seed);

}  // namespace crt
