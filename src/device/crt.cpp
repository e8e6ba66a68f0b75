/*
 * Keeps one 32-bit state for the whole process, which srand replaces, rand advances and
 * ResetGenerator puts back to 1, the value it has before any seeding.
 */
#include "device/crt.h"

#include <cstdint>

#include "device/backends/core.h"

namespace {

std::uint32_t& GeneratorState() {
    static std::uint32_t state = 1;
    return state;
}

}  // namespace

namespace crt {

int rand() {
    std::uint32_t& state = GeneratorState();
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

void srand(unsigned int seed) {
    GeneratorState() = seed;
}

}  // namespace crt

namespace device {

void ResetGenerator() {
    GeneratorState() = 1;
}

}  // namespace device
