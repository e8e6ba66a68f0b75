// A skin file that is no regular file (a FIFO, a folder, a socket, a device, or a symbolic
// link to one of them) is a missing file: the program starts at once, shows what it shows
// without that file, answers and ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "device/backends/headless/control.h"
#include "oracle/main_form.h"
#include "oracle_skin.h"
#include "support/non_regular_files.h"

namespace {

using oracle_tests::OracleSkin;
using testing_support::kSpecialKinds;
using testing_support::MakeSpecial;
using testing_support::SpecialKind;
using testing_support::Watchdog;

struct Outcome {
    int exitCode = -1;
    std::size_t sounds = 0;
    std::vector<std::uint16_t> frame;  // after an answer was revealed
    bool cancelled = false;            // Cancel ended it before the close button
};

Outcome StartAskAndCancel(const std::string& what) {
    Watchdog watchdog(what);
    HApplication application;
    OraculixMainForm form;
    Outcome outcome;
    const Rect area = form.answerLabel->GetScreenRect();
    const Rect cancel = form.cancelButton->GetScreenRect();
    const std::uint32_t now = headless::Time();
    headless::Tap(area.left + 1, area.top + 1);
    // Cancel once the answer is shown; the window's close button where the skin gave Cancel
    // no face to tap.
    headless::InjectAt(now + 1000,
                       {backend::InputEvent::Kind::StylusDown, cancel.left + 1, cancel.top + 1});
    headless::InjectAt(now + 1010,
                       {backend::InputEvent::Kind::StylusUp, cancel.left + 1, cancel.top + 1});
    headless::InjectAt(now + 1100, {backend::InputEvent::Kind::CloseRequested});
    outcome.exitCode = RunApplication(application, form, nullptr);
    outcome.cancelled = headless::Time() < now + 1100;
    outcome.sounds = headless::PlayedSounds().size();
    outcome.frame = headless::Frame();
    return outcome;
}

// The whole skin but file.
void InstallWithout(OracleSkin& skin, const char* file) {
    skin.Install();
    skin.WriteBitmapsAndFonts();
    skin.Write("OraculixMainForm.ini", oracle_tests::kFormFile);
    skin.Write("current.mui", "[MAIN]\nName=English\n[ANSWERS]\na=Yes\n");
    std::filesystem::remove(skin.Folder() + "/" + file);
}

TEST(SpecialFiles, AreMissingFilesAndNeverHoldTheStartUp) {
    ORACULIX_SKIP_WITHOUT_SPECIAL_FILES();
    const char* files[] = {"resources.ini",  "fonts.ini",  "OraculixMainForm.ini",
                           "current.mui",    "cells.ini",  "cells.bmp",
                           "background.bmp", "button.bmp", "answer.wav"};
    for (const char* file : files) {
        OracleSkin missing;
        InstallWithout(missing, file);
        const Outcome expected = StartAskAndCancel(std::string(file) + " missing");
        ASSERT_EQ(expected.exitCode, 0) << file;
        for (const SpecialKind& kind : kSpecialKinds) {
            const std::string what = std::string(file) + " as " + kind.name;
            OracleSkin skin;
            InstallWithout(skin, file);
            const auto socketFile = MakeSpecial(kind, skin.Folder() + "/" + file);
            const Outcome outcome = StartAskAndCancel(what);
            EXPECT_EQ(outcome.exitCode, 0) << what;
            EXPECT_EQ(outcome.sounds, expected.sounds) << what;
            EXPECT_TRUE(outcome.frame == expected.frame) << what << " shows something else";
            EXPECT_EQ(outcome.cancelled, expected.cancelled) << what;
        }
    }
}

}  // namespace
