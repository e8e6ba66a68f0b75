// The frame of every end-to-end test: a private X server, a temporary folder, and the real
// program copied into a folder of that with a skin beside it, started as a user would start
// it. Waits are bounded; only processes the test started are ended.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "e2e/process.h"
#include "e2e/x_server.h"
#include "support/skin_files.h"

namespace e2e {

inline constexpr Milliseconds kStartLimit{20000};
inline constexpr Milliseconds kExitLimit{15000};
inline constexpr Milliseconds kShowLimit{15000};

inline constexpr char kTitle[] = "Oraculix";

class Session : public ::testing::Test {
  protected:
    void SetUp() override;

    // A folder for one copy of the program: the program itself and, when skinFolder is
    // given, every file of that skin.
    std::string MakeProgramFolder(const std::string& name, const std::string& skinFolder = "");
    // Writes the fixture skin into a new program folder.
    std::string MakeFixtureFolder(const std::string& name = "fixture");

    // The environment of a start: this display, zoom 1, SDL's disk audio driver writing to
    // AudioFile(folder), and changes on top (an empty value removes the variable).
    std::map<std::string, std::string> Environment(
        const std::string& folder, const std::map<std::string, std::string>& changes = {});
    static std::string AudioFile(const std::string& folder) { return folder + "/audio.raw"; }
    static std::string OutputFile(const std::string& folder) { return folder + "/output.txt"; }

    // Starts the folder's program; false when it could not be started.
    bool Start(ChildProcess& program, const std::string& folder,
               const std::map<std::string, std::string>& changes = {},
               const std::vector<std::string>& arguments = {});
    // The window of program, or 0 (with a failure recorded) when none shows in time.
    Window WaitForWindow(ChildProcess& program);
    // Waits until the window's pixels satisfy matches; false (after the limit) otherwise.
    bool WaitForPixels(Window window, const std::function<bool(const Capture&)>& matches,
                       Milliseconds limit = kShowLimit);
    // The window's place and what could be read of it, for failure messages.
    std::string Describe(Window window);
    // Ends the program with 0 within the limit.
    void ExpectExitZero(ChildProcess& program);

    // Whether the disk audio driver has written anything but silence from offset on.
    static bool AudioHasSound(const std::string& folder, std::size_t offset = 0);

    XServer x;
    testing_support::TempFolder temporary;
};

// The number of pixels of the capture (offset by (left, top), each device pixel shown as
// zoom x zoom) that differ from expected(x, y) in RGB565; every pixel of the screen is
// compared.
int CountMismatches(const Capture& capture, int width, int height,
                    const std::function<std::uint16_t(int, int)>& expected, int left = 0,
                    int top = 0, int zoom = 1);

}  // namespace e2e
