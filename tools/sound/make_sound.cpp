// Synthesises "answer.wav": a short glassy chime, three rising bell strikes that ring out
// within 0.45 seconds. 16-bit PCM, one channel, 22 050 samples per second.
//
//   make_sound <skin folder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/wav.h"
#include "skintool/formats/bytes.h"

namespace {

constexpr int kSampleRate = 22050;
constexpr double kLength = 0.45;  // seconds
constexpr double kFadeOut = 0.06;
constexpr double kAttack = 0.003;
constexpr double kPeak = 0.6;  // of full scale
constexpr double kPi = 3.14159265358979323846;

struct Partial {
    double ratio;  // of the strike's pitch
    double level;
    double decay;  // per second
};

// Ratios of a small glass bell: a clear fundamental with bright, quickly fading overtones.
constexpr Partial kBell[] = {
    {1.0, 1.0, 7.0}, {1.004, 0.5, 7.5}, {2.0, 0.3, 11.0}, {2.76, 0.2, 15.0}, {5.4, 0.07, 24.0},
};

struct Strike {
    double start;  // seconds
    double pitch;  // hertz
    double level;
};

// E6, G#6 and B6: a rising major arpeggio.
constexpr Strike kStrikes[] = {{0.0, 1318.51, 0.8}, {0.055, 1661.22, 0.7}, {0.11, 1975.53, 0.9}};

double StrikeAt(const Strike& strike, double time) {
    const double t = time - strike.start;
    if (t < 0.0) {
        return 0.0;
    }
    const double attack = std::min(1.0, t / kAttack);
    double sum = 0.0;
    for (const Partial& partial : kBell) {
        sum += partial.level * std::exp(-partial.decay * t) *
               std::sin(2.0 * kPi * strike.pitch * partial.ratio * t);
    }
    return strike.level * attack * sum;
}

std::vector<std::int16_t> Chime() {
    const int count = static_cast<int>(kLength * kSampleRate);
    std::vector<double> wave(static_cast<std::size_t>(count));
    double loudest = 0.0;
    for (int i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / kSampleRate;
        double value = 0.0;
        for (const Strike& strike : kStrikes) {
            value += StrikeAt(strike, time);
        }
        const double untilEnd = kLength - time;
        value *= std::min(1.0, untilEnd / kFadeOut);
        wave[static_cast<std::size_t>(i)] = value;
        loudest = std::max(loudest, std::abs(value));
    }
    std::vector<std::int16_t> samples;
    samples.reserve(wave.size());
    for (double value : wave) {
        samples.push_back(
            static_cast<std::int16_t>(std::lround(value / loudest * kPeak * 32767.0)));
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sound <skin folder>\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/answer.wav";
    return skintool::WriteFile(path, tools::EncodeWav16(kSampleRate, Chime())) ? 0 : 1;
}
