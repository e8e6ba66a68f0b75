/*
 * Builds the main form from small skins written to a temporary folder and checks what it takes
 * from them, then drives it with keys, taps and direct calls to Ask. The constructor reads the
 * skin, so a test writes its files and calls Install before it creates the form. Install also
 * resets the headless device, which is why a count of sounds starts from zero. The MainFormSetUp
 * tests need no screen, while AskingOnScreen attaches the form to one, so that input reaches it
 * through the message queue and time moves when the test runs the screen.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "device/crt.h"
#include "device/host/host.h"
#include "oracle/main_form.h"
#include "oracle_skin.h"
#include "support/headless_screen.h"

namespace {

using oracle_tests::OracleSkin;

// Copies the text into a std::string, so that a comparison with a literal goes by content and not
// by address.
std::string LabelText(const OraculixMainForm& form) {
    return form.versionLabel->text;
}

// The installed folder is empty, so these values are the form's own defaults: an area of 0 to 100,
// white text, no effect time, "Damaged" for the language and two answers.
TEST(MainFormSetUp, WithoutAnySkinFile) {
    OracleSkin skin;
    skin.Install();
    OraculixMainForm form;
    EXPECT_EQ(form.answerLabel->GetScreenRect(), (Rect{0, 0, 100, 100}));
    EXPECT_EQ(form.answerLabel->targetColor, 0xFFFFFFu);
    EXPECT_EQ(form.answerLabel->effectTime, 0.0);
    EXPECT_EQ(LabelText(form), "v." ORACULIX_VERSION " Damaged");
    EXPECT_EQ(form.answers, (std::vector<std::string>{"Yes", "No"}));
    // Children in the order version label, answer area, Cancel button.
    EXPECT_EQ(form.children, (std::vector<HWidget*>{form.versionLabel.get(), form.answerLabel.get(),
                                                    form.cancelButton.get()}));
    // Effect time 0: an answer is shown at once.
    form.Ask();
    // The generator is not seeded here, so either answer is right.
    EXPECT_TRUE(std::string(form.answerLabel->text) == "Yes" ||
                std::string(form.answerLabel->text) == "No");
}

TEST(MainFormSetUp, LanguageFile) {
    struct Case {
        const char* mui;
        const char* version;
        std::vector<std::string> answers;
    };
    // Answers follow the order of their keys, not of the file: b is written first, yet the answer
    // of a leads. One '&' becomes one line break, and an empty value still counts as an answer.
    // "Damaged" and Yes/No belong to a missing file: one that loads but has no name gives
    // "Unknown", and one without [ANSWERS] gives an empty list.
    const Case cases[] = {
        {"[MAIN]\nName=English\n[ANSWERS]\nb=Later\na=Maybe&later\n",
         "v." ORACULIX_VERSION " English",
         {"Maybe\nlater", "Later"}},
        {"[ANSWERS]\nx=Two&&breaks\ny=\n", "v." ORACULIX_VERSION " Unknown", {"Two\n\nbreaks", ""}},
        {"[MAIN]\nName=Deutsch\n", "v." ORACULIX_VERSION " Deutsch", {}},
        {"", "v." ORACULIX_VERSION " Unknown", {}},
        {"\x01\xff\xfe junk [\n=x\n", "v." ORACULIX_VERSION " Unknown", {}},
    };
    for (const Case& c : cases) {
        OracleSkin skin;
        skin.Write("current.mui", c.mui);
        skin.Install();
        OraculixMainForm form;
        EXPECT_EQ(LabelText(form), c.version) << c.mui;
        EXPECT_EQ(form.answers, c.answers) << c.mui;
    }
}

// The prefix stays whole and the name is cut: 249 of its 300 characters are kept.
TEST(MainFormSetUp, LongNameIsCutToTheVersionText) {
    OracleSkin skin;
    skin.Write("current.mui", "[MAIN]\nName=" + std::string(300, 'n') + "\n");
    skin.Install();
    OraculixMainForm form;
    EXPECT_EQ(std::string(form.versionText), "v." ORACULIX_VERSION " " + std::string(249, 'n'));
}

TEST(MainFormSetUp, FormFileSettings) {
    OracleSkin skin;
    skin.WriteBitmapsAndFonts();
    // Adds a second [MAIN] with black as the answer colour to a form file that already sets white,
    // to show which of two equal keys counts.
    skin.Write("OraculixMainForm.ini",
               oracle_tests::kFormFile + std::string("[MAIN]\nanswerTextColor=0\n"));
    skin.Write("current.mui", "[MAIN]\nName=English\n[ANSWERS]\na=Yes\n");
    skin.Install();
    OraculixMainForm form;
    // Right and bottom belong to the area: 20 to 219 is 200 pixels wide. The effect time is
    // written in milliseconds and kept in seconds, 410 becoming 0.41.
    EXPECT_EQ(form.answerLabel->GetScreenRect(), (Rect{20, 40, 219, 139}));
    EXPECT_DOUBLE_EQ(form.answerLabel->effectTime, 0.41);
    EXPECT_EQ(form.answerLabel->targetColor, 0xFFFFFFu);  // the first key wins
    EXPECT_NE(form.answerLabel->GetFont(), nullptr);
    EXPECT_EQ(form.background, 0);
    // The form file gives Cancel a position but no size. The size comes from its normal face,
    // 0,0,39,19, so 200 + 39 = 239 and 280 + 19 = 299.
    EXPECT_EQ(form.cancelButton->GetScreenRect(), (Rect{200, 280, 239, 299}));
    // The sound is named by its path on the device, built from the program's location, not by the
    // host folder that holds the files.
    EXPECT_EQ(std::u16string(form.soundPath), u"\\Program Files\\Oraculix\\answer.wav");
}

// A language states its code page; its texts are drawn with the skin's fonts for it, and
// without a section for it (or with an unknown code page) with the Western ones.
TEST(MainFormSetUp, ALanguageIsDrawnWithTheFontsOfItsCodePage) {
    struct Case {
        const char* codePageLine;
        // The width tells the two fonts apart: 8 is cells.ini, 6 is narrow.ini.
        int width;  // of font_main and of the version label's font_default
    };
    constexpr Case kCases[] = {
        {"", 8},
        {"CodePage=1252\n", 8},
        {"CodePage=1251\n", 6},
        {"CodePage=1250\n", 8},
        {"CodePage=932\n", 8},
        {"CodePage=nonsense\n", 8},
    };
    for (const Case& c : kCases) {
        OracleSkin skin;
        skin.WriteBitmapsAndFonts();
        skin.Write("narrow.ini", "[GENERAL]\nfontType=fixed\nwidth=6\nheight=12\n");
        skin.Write("narrow.bmp", widget_tests::BmpBytes(96, 192, 8, [](int, int) { return 1u; }));
        // Replaces the fonts.ini that WriteBitmapsAndFonts wrote, so it has to come after that
        // call. Only 1251 gets a section of its own; 1250 and 932 are real code pages without one
        // and fall back to [fonts].
        skin.Write("fonts.ini",
                   "[fonts]\nfont_default=cells.ini\nfont_main=cells.ini\n"
                   "[fonts.1251]\nfont_default=narrow.ini\nfont_main=narrow.ini\n");
        skin.Write("OraculixMainForm.ini", oracle_tests::kFormFile);
        skin.Write("current.mui", std::string("[MAIN]\nName=\xd0\xf3\xf1\n") + c.codePageLine +
                                      "[ANSWERS]\na=\xc4\xe0\n");
        skin.Install();
        OraculixMainForm form;
        ASSERT_NE(form.answerLabel->GetFont(), nullptr) << c.codePageLine;
        ASSERT_NE(form.versionLabel->GetFont(), nullptr) << c.codePageLine;
        EXPECT_EQ(form.answerLabel->GetFont()->Width(), c.width) << c.codePageLine;
        EXPECT_EQ(form.versionLabel->GetFont()->Width(), c.width) << c.codePageLine;
        // The bytes are kept as written: the font draws them.
        EXPECT_EQ(LabelText(form), "v." ORACULIX_VERSION " \xd0\xf3\xf1");
        EXPECT_EQ(form.answers, (std::vector<std::string>{"\xc4\xe0"}));
    }
}

TEST(MainFormSetUp, ProgramAtTheRootFindsItsSkin) {
    OracleSkin skin;
    skin.Write("current.mui", "[MAIN]\nName=Root\n");
    // The folder of this program is the root itself, so the sound path must have one backslash,
    // not two.
    skin.Install(u"\\oraculix");
    OraculixMainForm form;
    EXPECT_EQ(LabelText(form), "v." ORACULIX_VERSION " Root");
    EXPECT_EQ(std::u16string(form.soundPath), u"\\answer.wav");
}

TEST(MainFormSetUp, FolderTooLongForPathsLoadsNothing) {
    OracleSkin skin;
    skin.Write("current.mui", "[MAIN]\nName=English\n");
    // The language file exists, but the folder's device path is over 270 characters long, so the
    // form ends up as if the file were missing: "Damaged" and the two built-in answers.
    skin.Install(u"\\" + std::u16string(270, u'd') + u"\\oraculix");
    OraculixMainForm form;
    EXPECT_EQ(LabelText(form), "v." ORACULIX_VERSION " Damaged");
    EXPECT_EQ(form.answers.size(), 2u);
}

TEST(Asking, IndexFormula) {
    struct Case {
        std::size_t count;
        int r;
        std::size_t index;
    };
    // The cases fit r * count / 32767 rounded down and capped at count - 1. For two answers, 2 *
    // 16383 = 32766 gives 0 and 2 * 16384 = 32768 gives 1. With r = 32767 the quotient equals
    // count, one past the end, so the cap is needed. The last case has the product 3276600000, too
    // large for a signed 32-bit integer.
    const Case cases[] = {
        {2, 0, 0},     {2, 16383, 0}, {2, 16384, 1}, {2, 32766, 1},          {2, 32767, 1},
        {1, 32766, 0}, {1, 32767, 0}, {3, 32767, 2}, {100000, 32766, 99996},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OraculixMainForm::AnswerIndex(c.count, c.r), c.index)
            << c.count << " answers, r = " << c.r;
    }
}

// The form on the headless screen, as the running program has it.
class AskingOnScreen : public ::testing::Test {
  protected:
    // Attach comes last because it needs a finished form, and the form needs the installed files.
    // A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        skin.WriteBitmapsAndFonts();
        skin.Write("OraculixMainForm.ini", oracle_tests::kFormFile);
        skin.Write("current.mui", "[MAIN]\nName=English\n[ANSWERS]\na=Yes\nb=No\nc=Maybe\n");
        skin.Install();
        form = std::make_unique<OraculixMainForm>();
        ASSERT_TRUE(screen->Attach(*form));
    }

    // Members are destroyed in reverse order: the form goes first, while the screen it is attached
    // to and the skin folder still exist.
    OracleSkin skin;
    std::unique_ptr<testing_support::HeadlessScreen> screen =
        std::make_unique<testing_support::HeadlessScreen>();
    std::unique_ptr<OraculixMainForm> form;
};

TEST_F(AskingOnScreen, AKeyReleaseAsksOnceAPressAloneNothing) {
    headless::KeyDown(65);
    screen->DrainMessages();
    EXPECT_TRUE(headless::PlayedSounds().empty());
    headless::KeyUp(65);
    screen->DrainMessages();
    ASSERT_EQ(headless::PlayedSounds().size(), 1u);
    EXPECT_EQ(headless::PlayedSounds()[0], device::host::JoinPath(skin.Folder(), "answer.wav"));
    EXPECT_TRUE(form->answerLabel->IsRunning());
    // Direction keys ask too and move no focus.
    headless::KeyUp(40);
    // The first reveal is still running at this point, so a release during a reveal asks again.
    screen->DrainMessages();
    EXPECT_EQ(headless::PlayedSounds().size(), 2u);
    EXPECT_EQ(form->focusIndex, -1);
}

TEST_F(AskingOnScreen, ATapOnTheAnswerAreaAsksWithTheGenerator) {
    // Seeding twice with the same value lets the test see the number that the tap will draw. This
    // holds as long as the form takes no other number from the generator before it picks the
    // answer.
    crt::srand(7);
    const int r = crt::rand();
    crt::srand(7);
    headless::Tap(100, 90);
    screen->DrainMessages();
    const std::vector<std::string> expected = {"Yes", "No", "Maybe"};
    EXPECT_EQ(std::string(form->answerLabel->text), expected[OraculixMainForm::AnswerIndex(3, r)]);
    EXPECT_EQ(headless::PlayedSounds().size(), 1u);
}

TEST_F(AskingOnScreen, TheVersionAtStartThenEachAnswerIsToldOnceRevealed) {
    EXPECT_EQ(headless::AnnouncedTexts(), std::vector<std::string>{form->versionText});
    // Drops the version announced at the start, so that the list now holds answers alone.
    headless::ClearAnnouncedTexts();
    headless::Tap(100, 90);
    screen->DrainMessages();
    EXPECT_TRUE(headless::AnnouncedTexts().empty());
    // Twenty steps of 41 ms are 820 ms, twice the effect time of 410 ms. The limit makes an effect
    // that does not end fail the test instead of hanging it.
    for (int tick = 0; tick < 20 && form->answerLabel->IsRunning(); ++tick) {
        screen->Run(41, 41);
    }
    EXPECT_EQ(headless::AnnouncedTexts(), std::vector<std::string>{form->answerLabel->text});
    // Another full effect time passes without the answer being announced again.
    screen->Run(410, 41);
    EXPECT_EQ(headless::AnnouncedTexts().size(), 1u);
}

TEST_F(AskingOnScreen, ATapOnCancelClosesWithoutSound) {
    // The point lies in Cancel, 200 to 239 by 280 to 299, and well below the answer area, which
    // ends at 139. The tap therefore asks nothing.
    headless::Tap(210, 290);
    EXPECT_EQ(screen->DrainMessages(), 0);
    EXPECT_TRUE(headless::PlayedSounds().empty());
}

TEST_F(AskingOnScreen, NoAnswersPlaysTheSoundAndLeavesTheAreaAsItIs) {
    // With an empty list there is no valid index, so Ask must not pick one. The sound does not
    // depend on there being an answer.
    form->answers.clear();
    form->Ask();
    EXPECT_EQ(headless::PlayedSounds().size(), 1u);
    EXPECT_STREQ(form->answerLabel->text, "");
    EXPECT_FALSE(form->answerLabel->IsRunning());
}

}  // namespace
