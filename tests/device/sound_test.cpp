#include "device/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "device/headless/control.h"
#include "support/skin_files.h"

namespace {

class Sound : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        folder_ = std::filesystem::temp_directory_path() /
                  ("oraculix-sound-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", folder_.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void WriteFile(const char* name, const std::string& bytes) {
        std::FILE* file = std::fopen((folder_ / name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    std::filesystem::path folder_;
};

TEST_F(Sound, FileInTheProgramFolderPlaysFromItsHostFolder) {
    WriteFile("answer.wav", testing_support::WaveFile(std::string(64, '\x10')));
    EXPECT_EQ(
        PlaySoundW(u"\\Program Files\\Oraculix\\answer.wav", nullptr, SND_FILENAME | SND_ASYNC),
        TRUE);
    ASSERT_EQ(headless::PlayedSounds().size(), 1u);
    EXPECT_EQ(headless::PlayedSounds()[0], (folder_ / "answer.wav").string());
}

TEST_F(Sound, MissingOrUnplayableFileGivesFalse) {
    WriteFile("text.wav", "not a sound");
    EXPECT_EQ(
        PlaySoundW(u"\\Program Files\\Oraculix\\missing.wav", nullptr, SND_FILENAME | SND_ASYNC),
        FALSE);
    EXPECT_EQ(PlaySoundW(u"\\Program Files\\Oraculix\\text.wav", nullptr, SND_FILENAME | SND_ASYNC),
              FALSE);
}

TEST_F(Sound, NoAudioOutputGivesFalse) {
    WriteFile("answer.wav", testing_support::WaveFile(std::string(64, '\x10')));
    headless::SetAudioWorks(false);
    EXPECT_EQ(
        PlaySoundW(u"\\Program Files\\Oraculix\\answer.wav", nullptr, SND_FILENAME | SND_ASYNC),
        FALSE);
}

TEST_F(Sound, OnlyFileNamesArePlayed) {
    WriteFile("answer.wav", testing_support::WaveFile(std::string(64, '\x10')));
    EXPECT_EQ(PlaySoundW(nullptr, nullptr, SND_FILENAME | SND_ASYNC), FALSE);
    EXPECT_EQ(PlaySoundW(u"\\Program Files\\Oraculix\\answer.wav", nullptr, SND_ASYNC), FALSE);
    EXPECT_TRUE(headless::PlayedSounds().empty());
}

}  // namespace
