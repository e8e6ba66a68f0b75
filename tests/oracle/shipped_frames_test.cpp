// The frames of both shipped skins, from the first one through a whole answer's reveal, are
// the same bit for bit at every instruction-set level this processor runs: whichever kernels
// draw them, the program looks the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "device/crt.h"
#include "oracle/main_form.h"
#include "skin/pixel_dispatch.h"
#include "support/headless_screen.h"

namespace {

struct Skin {
    const char* name;
    int width;
    int height;
};

// FNV-1a of a frame: a digest per frame keeps a run of dozens of frames small.
std::uint64_t Digest(const std::vector<std::uint16_t>& frame) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::uint16_t pixel : frame) {
        hash = (hash ^ pixel) * 1099511628211ull;
    }
    return hash;
}

// Every frame of the first one, a tap that reveals an answer, and a second tap that
// replaces it, one digest per reveal tick.
std::vector<std::uint64_t> FramesOf(const Skin& skin) {
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    const std::string folder =
        std::string(source != nullptr ? source : ".") + "/skins/" + skin.name;
    testing_support::HeadlessScreen screen(skin.width, skin.height);
    headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", folder);
    OraculixMainForm form;
    std::vector<std::uint64_t> frames;
    if (!screen.Attach(form)) {
        return frames;
    }
    frames.push_back(Digest(headless::Frame()));
    for (unsigned seed : {1u, 7u}) {
        const Rect area = form.answerLabel->GetScreenRect();
        crt::srand(seed);
        headless::Tap((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        screen.DrainMessages();
        for (std::int32_t t = 0; t < form.answerEffectTime + 100; t += 20) {
            screen.Run(20);
            frames.push_back(Digest(headless::Frame()));
        }
    }
    return frames;
}

TEST(ShippedFrames, AreTheSameAtEveryLevel) {
    for (const Skin& skin : {Skin{"default", 240, 320}, Skin{"vga", 480, 640}}) {
        std::vector<std::uint64_t> plain;
        {
            ScopedCpuLevel scoped(CpuLevel::kPlain);
            plain = FramesOf(skin);
        }
        ASSERT_GT(plain.size(), 20u) << skin.name;
        for (CpuLevel level : RunnableCpuLevels()) {
            ScopedCpuLevel scoped(level);
            EXPECT_EQ(FramesOf(skin), plain) << skin.name << " at " << CpuLevelName(level);
        }
    }
}

}  // namespace
