// oraculix-skin watch, run as its user runs it: a change of a skin file is checked again and
// its preview rewritten, seen within a bounded wait (never a timed assertion).
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "skin_fixture.h"

namespace skintool_test {
namespace {

// The top left pixel of a PNG as 0xRRGGBB; -1 while there is no picture that reads.
long TopLeft(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        return -1;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0 || rgb.size() < 3) {
        return -1;
    }
    return long{rgb[0]} << 16 | long{rgb[1]} << 8 | rgb[2];
}

// Whether done() came true before a deadline far beyond what the change needs: the test
// waits no longer than it must, and a watch that never reacts fails instead of hanging.
bool Within(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

// The kit's program running `watch` with its standard output in a file, stopped at the end.
class Watching {
  public:
    Watching(const std::vector<std::string>& args, const std::string& log) {
        pid_ = fork();
        if (pid_ == 0) {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, 1);
            dup2(out, 2);
            std::vector<char*> argv;
            std::string tool = ORACULIX_SKIN_TOOL;
            argv.push_back(tool.data());
            std::vector<std::string> copies = args;
            for (std::string& arg : copies) {
                argv.push_back(arg.data());
            }
            argv.push_back(nullptr);
            execv(tool.c_str(), argv.data());
            _exit(127);
        }
    }
    ~Watching() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

    // The exit status once it ended by itself; -1 while it runs.
    int Ended() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            ended_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        return ended_;
    }

  private:
    pid_t pid_ = -1;
    int ended_ = -1;
};

std::string Background(std::uint32_t colour) {
    return testing_support::BmpTrueColor(40, 60, std::vector<std::uint32_t>(40 * 60, colour));
}

TEST(Watch, AChangedFileIsCheckedAgainAndItsPreviewRewritten) {
    for (const bool poll : {false, true}) {
        TempFolder folder;
        WriteSkin(folder);
        const std::string skin = folder.Host() + "/skin";
        std::filesystem::create_directory(skin);
        for (const auto& entry : std::filesystem::directory_iterator(folder.Host())) {
            if (entry.is_regular_file()) {
                std::filesystem::rename(entry.path(),
                                        skin + "/" + entry.path().filename().string());
            }
        }
        // Colours the device's 16 bits a pixel keep as they are.
        std::ofstream(skin + "/background.bmp", std::ios::binary) << Background(0xFF0000);
        // The preview lies in the skin's folder: its own writing must not start a round.
        const std::string preview = skin + "/preview.png";
        const std::string log = folder.Host() + "/watch.log";
        std::vector<std::string> args = {"watch", skin, preview, "--screen", "40x60"};
        if (poll) {
            args.push_back("--poll");
        }
        Watching watching(args, log);
        ASSERT_TRUE(Within([&] { return TopLeft(preview) == 0xFF0000; })) << ReadHostFile(log);
        // The preview may land before the round's summary reaches the log.
        EXPECT_TRUE(Within([&] {
            return ReadHostFile(log).find(poll ? "(a look once a second)" : "(inotify)") !=
                   std::string::npos;
        })) << ReadHostFile(log);
        EXPECT_TRUE(Within([&] {
            return ReadHostFile(log).find("\n0 errors, 0 warnings\n") != std::string::npos;
        })) << ReadHostFile(log);

        // A new background, and a mistake: the preview shows the one, the log the other.
        std::ofstream(skin + "/background.bmp", std::ios::binary) << Background(0x0000FF);
        ASSERT_TRUE(Within([&] { return TopLeft(preview) == 0x0000FF; })) << ReadHostFile(log);
        {
            std::ofstream form(skin + "/OraculixMainForm.ini", std::ios::binary);
            form << std::string(kFormFile).replace(std::string(kFormFile).find("y=48"), 4, "y=4B");
        }
        const std::string finding =
            "OraculixMainForm.ini:22:1: error: `y` in [CancelButton]: `4B` is not a number";
        ASSERT_TRUE(Within([&] { return ReadHostFile(log).find(finding) != std::string::npos; }))
            << ReadHostFile(log);
        // Mended, the finding is reported fixed, and only the findings that changed are printed.
        std::ofstream(skin + "/OraculixMainForm.ini", std::ios::binary) << kFormFile;
        ASSERT_TRUE(Within([&] {
            return ReadHostFile(log).find("fixed: " + finding) != std::string::npos;
        })) << ReadHostFile(log);
        const std::string said = ReadHostFile(log);
        std::size_t times = 0;
        for (std::size_t at = said.find(finding); at != std::string::npos;
             at = said.find(finding, at + 1)) {
            ++times;
        }
        EXPECT_EQ(times, 2u) << said;
        EXPECT_EQ(said.find("preview.png"), std::string::npos) << said;

        // The folder removed, it stops with status 1.
        std::filesystem::remove_all(skin);
        ASSERT_TRUE(Within([&] { return watching.Ended() != -1; })) << ReadHostFile(log);
        EXPECT_EQ(watching.Ended(), 1);
    }
}

TEST(Watch, BadUseIsAUsageError) {
    TempFolder folder;
    WriteSkin(folder);
    const std::string h = folder.Host();
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"watch"}, "expects a skin folder"},
        {{"watch", h, h + "/a.png", h + "/b.png"}, "expects a skin folder"},
        {{"watch", h + "/none"}, "not a folder that can be read"},
        {{"watch", h, h + "/shot.bmp"}, "name the output NAME.png"},
        {{"watch", h, "--reveal", h + "/sheet.jpg"}, "name the output NAME.png"},
        {{"watch", h, "--screen", "wide"}, "--screen takes"},
    };
    for (const auto& c : cases) {
        const Result result = Kit(c.args);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace skintool_test
