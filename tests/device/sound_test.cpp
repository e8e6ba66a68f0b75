/*
 * Tests PlaySoundW on the headless device, with the program's device folder standing for a
 * temporary host folder. A test writes a file there, asks for it by its device path, and checks
 * the result or the list of sounds the device recorded.
 */
#include "device/sound.h"
#include "device/host/host.h"

#include <gtest/gtest.h>

#include <string>

#include "device/backends/headless/control.h"
#include "support/skin_files.h"

namespace {

class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        // The headless state is shared by the tests of a process, so it is reset before the
        // program's location is set for this one.
        headless::Reset();
        headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", folder_.Host());
    }

    void WriteFile(const char* name, const std::string& bytes) { folder_.Write(name, bytes); }

    testing_support::TempFolder folder_;
};

TEST_F(Sound, FileInTheProgramFolderPlaysFromItsHostFolder) {
    WriteFile("answer.wav", testing_support::WaveFile(std::string(64, '\x10')));
    EXPECT_EQ(
        PlaySoundW(u"\\Program Files\\Oraculix\\answer.wav", nullptr, SND_FILENAME | SND_ASYNC),
        TRUE);
    ASSERT_EQ(headless::PlayedSounds().size(), 1u);
    // What is played is the host path, so the device path was translated on the way.
    EXPECT_EQ(headless::PlayedSounds()[0], device::host::JoinPath(folder_.Host(), "answer.wav"));
}

TEST_F(Sound, MissingOrUnplayableFileGivesFalse) {
    // This file exists, so its refusal rests on the content and not on a failed lookup.
    WriteFile("text.wav", "not a sound");
    EXPECT_EQ(
        PlaySoundW(u"\\Program Files\\Oraculix\\missing.wav", nullptr, SND_FILENAME | SND_ASYNC),
        FALSE);
    EXPECT_EQ(PlaySoundW(u"\\Program Files\\Oraculix\\text.wav", nullptr, SND_FILENAME | SND_ASYNC),
              FALSE);
}

// The file is the one that plays in the first test; only the output differs.
TEST_F(Sound, NoAudioOutputGivesFalse) {
    WriteFile("answer.wav", testing_support::WaveFile(std::string(64, '\x10')));
    headless::SetAudioWorks(false);
    EXPECT_EQ(
        PlaySoundW(u"\\Program Files\\Oraculix\\answer.wav", nullptr, SND_FILENAME | SND_ASYNC),
        FALSE);
}

TEST_F(Sound, OnlyFileNamesArePlayed) {
    WriteFile("answer.wav", testing_support::WaveFile(std::string(64, '\x10')));
    // A null name is refused even with SND_FILENAME, and a good path is refused without that flag.
    // Neither leaves a recorded sound.
    EXPECT_EQ(PlaySoundW(nullptr, nullptr, SND_FILENAME | SND_ASYNC), FALSE);
    EXPECT_EQ(PlaySoundW(u"\\Program Files\\Oraculix\\answer.wav", nullptr, SND_ASYNC), FALSE);
    EXPECT_TRUE(headless::PlayedSounds().empty());
}

}  // namespace
