// The whole program on the shipped default skin, headless: the first frame, a tap that
// plays the chime and fades in an answer, a second tap that replaces it without leftovers,
// and Cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "device/backends/headless/control.h"
#include "device/crt.h"
#include "device/host/host.h"
#include "oracle/main_form.h"
#include "skin/pixels.h"
#include "support/headless_screen.h"

namespace {

std::string DefaultSkin() {
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/skins/default";
}

bool Inside(const Rect& rect, int x, int y) {
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

// A seed whose first value of the generator picks an answer other than avoid.
unsigned SeedFor(std::size_t count, std::size_t avoid) {
    for (unsigned seed = 1;; ++seed) {
        crt::srand(seed);
        if (OraculixMainForm::AnswerIndex(count, crt::rand()) != avoid) {
            return seed;
        }
    }
}

class DefaultSkinProgram : public ::testing::Test {
  protected:
    void SetUp() override { Start(); }

    void Start() {
        form.reset();
        screen = std::make_unique<testing_support::HeadlessScreen>(240, 320);
        headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", DefaultSkin());
        form = std::make_unique<OraculixMainForm>();
        ASSERT_TRUE(screen->Attach(*form));
    }

    // Taps the middle of the answer area with the generator seeded, then lets the effect
    // run to its end.
    void Ask(unsigned seed) {
        const Rect area = form->answerLabel->GetScreenRect();
        crt::srand(seed);
        headless::Tap((area.left + area.right) / 2, (area.top + area.bottom) / 2);
        screen->DrainMessages();
        screen->Run(static_cast<std::uint32_t>(form->answerEffectTime) + 100);
    }

    std::uint16_t BackgroundAt(int x, int y) const {
        const HBitmap* background = form->bitmapList.GetBitmap(form->background);
        return background->pixels[static_cast<std::size_t>(y) * background->width + x];
    }

    std::vector<std::uint16_t> AnswerAreaPixels() const {
        const Rect area = form->answerLabel->GetScreenRect();
        std::vector<std::uint16_t> pixels;
        for (int y = area.top; y <= area.bottom; ++y) {
            for (int x = area.left; x <= area.right; ++x) {
                pixels.push_back(headless::FramePixel(x, y));
            }
        }
        return pixels;
    }

    std::unique_ptr<testing_support::HeadlessScreen> screen;
    std::unique_ptr<OraculixMainForm> form;
};

// What a widget's bitmap leaves at (x, y) over the background: the background under
// keyed pixels, otherwise the bitmap pixel, blended when the widget is translucent.
std::uint16_t Over(const HWidget& widget, const HBitmap& bitmap, int left, int top, int x, int y,
                   std::uint16_t under) {
    const Rect at = widget.GetScreenRect();
    const std::uint16_t pixel =
        bitmap
            .pixels[static_cast<std::size_t>(top + y - at.top) * bitmap.width + left + x - at.left];
    if (pixel == ToRgb565(widget.transparentColor)) {
        return under;
    }
    return widget.transparency == 0.0 ? pixel
                                      : HWidget::BlendPixel(under, pixel, widget.transparency);
}

TEST_F(DefaultSkinProgram, FirstFrameShowsTheSkin) {
    ASSERT_NE(form->bitmapList.GetBitmap(form->background), nullptr);
    ASSERT_GE(form->answers.size(), 20u);
    const HLabel& label = *form->versionLabel;
    const HButton& button = *form->cancelButton;
    const HBitmap* plaque = form->bitmapList.GetBitmap(label.background);
    const HBitmap* faces = form->bitmapList.GetBitmap(button.bitmapIndex);
    ASSERT_NE(plaque, nullptr);
    ASSERT_NE(faces, nullptr);
    const Rect normal = button.frames[HButton::kNormalFrame];
    int labelInk = 0;
    int buttonInk = 0;
    for (int y = 0; y < 320; ++y) {
        for (int x = 0; x < 240; ++x) {
            const std::uint16_t shown = headless::FramePixel(x, y);
            std::uint16_t expected = BackgroundAt(x, y);
            if (Inside(label.GetScreenRect(), x, y)) {
                expected = Over(label, *plaque, 0, 0, x, y, expected);
                if (shown == ToRgb565(label.textColor) && shown != expected) {
                    ++labelInk;
                    continue;
                }
            } else if (Inside(button.GetScreenRect(), x, y)) {
                expected = Over(button, *faces, normal.left, normal.top, x, y, expected);
                if (shown == ToRgb565(button.textColor) && shown != expected) {
                    ++buttonInk;
                    continue;
                }
            }
            ASSERT_EQ(shown, expected) << x << ", " << y;
        }
    }
    EXPECT_GT(labelInk, 20);   // the version label, "v.VERSION English"
    EXPECT_GT(buttonInk, 10);  // "Cancel"
}

TEST_F(DefaultSkinProgram, TapsAnswerAndCancelEnds) {
    const std::size_t count = form->answers.size();
    constexpr unsigned kFirstSeed = 1;
    crt::srand(kFirstSeed);
    const std::size_t firstIndex = OraculixMainForm::AnswerIndex(count, crt::rand());
    Ask(kFirstSeed);
    ASSERT_EQ(headless::PlayedSounds().size(), 1u);
    EXPECT_EQ(headless::PlayedSounds()[0], device::host::JoinPath(DefaultSkin(), "answer.wav"));

    // The answer is drawn in its colour, inside its centred block; everything else in the
    // area is the background.
    const Rect area = form->answerLabel->GetScreenRect();
    const std::uint16_t ink = ToRgb565(static_cast<std::uint32_t>(form->answerTextColor));
    Rect inked{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            const std::uint16_t shown = headless::FramePixel(x, y);
            if (shown == ink && shown != BackgroundAt(x, y)) {
                inked = Rect{std::min(inked.left, x), std::min(inked.top, y),
                             std::max(inked.right, x), std::max(inked.bottom, y)};
            } else {
                ASSERT_EQ(shown, BackgroundAt(x, y)) << x << ", " << y;
            }
        }
    }
    ASSERT_LE(inked.left, inked.right) << "no answer drawn";
    const int middleX = (area.left + area.right) / 2;
    const int middleY = (area.top + area.bottom) / 2;
    EXPECT_NEAR((inked.left + inked.right) / 2, middleX, 6);
    EXPECT_NEAR((inked.top + inked.bottom) / 2, middleY, 10);

    // A second, different answer leaves exactly what that answer alone shows.
    const std::string first = form->answerLabel->text;
    EXPECT_EQ(first, form->answers[firstIndex]);
    const unsigned second = SeedFor(count, firstIndex);
    Ask(second);
    ASSERT_NE(std::string(form->answerLabel->text), first);
    const std::vector<std::uint16_t> replaced = AnswerAreaPixels();
    const Rect cancel = form->cancelButton->GetScreenRect();
    headless::Tap((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2);
    EXPECT_EQ(screen->DrainMessages(), 0);
    EXPECT_EQ(headless::PlayedSounds().size(), 2u);

    Start();
    Ask(second);
    EXPECT_EQ(AnswerAreaPixels(), replaced);
}

}  // namespace
