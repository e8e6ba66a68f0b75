/*
 * Supplies repeatable randomness in two forms: a stream in which each draw advances the
 * generator's state, and a noise field that depends only on position and seed. For the field, Hash
 * scrambles grid points, ValueNoise blends the four around a point, and FractalNoise sums several
 * octaves.
 */
#include "art/noise.h"

#include <cmath>

namespace tools {
namespace {

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27D4EB2Du ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double Lattice(std::int32_t x, std::int32_t y, std::uint32_t seed) {
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1.
    return (Hash(x, y, seed) >> 8) / 16777216.0;
}

double Fade(double t) {
    // The slope is zero at both ends, which hides creases along the grid lines.
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

std::uint32_t Random::Next() {
    // The state must not be zero, since shifts and xors would keep it there.
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<std::uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
}

double Random::Uniform() {
    return Next() / 4294967296.0;
}

double Random::Uniform(double low, double high) {
    return low + (high - low) * Uniform();
}

double ValueNoise(double x, double y, std::uint32_t seed) {
    // Floor, not truncation, keeps cells uniform below zero: -0.5 lies in cell -1.
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = Fade(x - fx);
    const double ty = Fade(y - fy);
    const double top =
        Lattice(ix, iy, seed) + (Lattice(ix + 1, iy, seed) - Lattice(ix, iy, seed)) * tx;
    const double bottom = Lattice(ix, iy + 1, seed) +
                          (Lattice(ix + 1, iy + 1, seed) - Lattice(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

double FractalNoise(double x, double y, int octaves, std::uint32_t seed) {
    double sum = 0.0;
    double weight = 0.5;
    double total = 0.0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
        total += weight;
        x *= 2.0;
        y *= 2.0;
        weight *= 0.5;
    }
    // Dividing by the weights used, 0.9375 for four octaves, keeps the result between 0 and 1.
    return sum / total;
}

}  // namespace tools
