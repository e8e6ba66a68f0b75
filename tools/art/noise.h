// Repeatable randomness for the art: the same seed always paints the same picture.
#pragma once

#include <cstdint>

namespace tools {

// A small generator (xorshift64*), independent of the C library.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint32_t Next();
    double Uniform();  // 0.0 to below 1.0
    double Uniform(double low, double high);

  private:
    std::uint64_t state;
};

// Smooth value noise from 0.0 to 1.0, one lattice point per unit.
double ValueNoise(double x, double y, std::uint32_t seed);
// Octaves of value noise, each twice as fine and half as strong; 0.0 to 1.0.
double FractalNoise(double x, double y, int octaves, std::uint32_t seed);

}  // namespace tools
