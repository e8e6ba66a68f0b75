#include "e2e/session.h"

#include <filesystem>

#include "e2e/fixture_skin.h"

namespace e2e {

namespace {

constexpr int kDesktopWidth = 1024;
constexpr int kDesktopHeight = 768;

std::string WithLeakCheckOff(const char* options) {
    // SDL unloads the desktop's libraries (X11, D-Bus) before the leak check can name
    // them, so their own leaks cannot be told from ours. Our code's leaks are the headless
    // tests' to find; address and undefined-behaviour checks stay on here.
    std::string result = options != nullptr ? options : "";
    return result + (result.empty() ? "" : ":") + "detect_leaks=0";
}

}  // namespace

void Session::SetUp() {
    ASSERT_TRUE(x.Start(kDesktopWidth, kDesktopHeight, temporary.HostPath("xvfb.txt")))
        << x.Failure();
}

std::string Session::MakeProgramFolder(const std::string& name, const std::string& skinFolder) {
    const std::filesystem::path folder = temporary.HostPath(name);
    std::filesystem::create_directories(folder);
    if (!skinFolder.empty()) {
        std::filesystem::copy(skinFolder, folder, std::filesystem::copy_options::recursive);
    }
    std::filesystem::copy_file(ORACULIX_PROGRAM, folder / "oraculix",
                               std::filesystem::copy_options::overwrite_existing);
    return folder.string();
}

std::string Session::MakeFixtureFolder(const std::string& name) {
    const std::string folder = MakeProgramFolder(name);
    FixtureSkin::Write(folder);
    return folder;
}

std::map<std::string, std::string> Session::Environment(
    const std::string& folder, const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> environment{
        {"DISPLAY", x.Name()},
        {"WAYLAND_DISPLAY", ""},
        {"HANDHELD_SCREEN", ""},
        {"HANDHELD_ZOOM", "1"},
        {"SDL_AUDIODRIVER", "disk"},
        {"SDL_DISKAUDIOFILE", AudioFile(folder)},
        {"SDL_VIDEODRIVER", ""},
        // A start of its own: no folder or language of the user running the tests, and
        // copies that meet in the test's own folder (each test's X server is a display of its
        // own, whose socket and lock would stay in the user's folder when a copy is killed).
        {"XDG_DATA_HOME", temporary.HostPath("data")},
        {"XDG_RUNTIME_DIR", ""},
        {"TMPDIR", temporary.Host()},
        {"LC_ALL", ""},
        {"LC_MESSAGES", ""},
        {"LANG", "C"},
        {"ASAN_OPTIONS", WithLeakCheckOff(std::getenv("ASAN_OPTIONS"))},
    };
    for (const auto& [name, value] : changes) {
        environment[name] = value;
    }
    return environment;
}

bool Session::Start(ChildProcess& program, const std::string& folder,
                    const std::map<std::string, std::string>& changes,
                    const std::vector<std::string>& arguments) {
    // Started from another folder, as a user starting it from a menu would.
    return program.Start(folder + "/oraculix", arguments, Environment(folder, changes),
                         OutputFile(folder));
}

Window Session::WaitForWindow(ChildProcess& program) {
    const Window window = x.WaitForWindow(program.Pid(), kTitle, kStartLimit);
    EXPECT_NE(window, 0u) << "no window showed; the program "
                          << (program.Running() ? "still runs" : "has ended");
    return window;
}

bool Session::WaitForPixels(Window window, const std::function<bool(const Capture&)>& matches,
                            Milliseconds limit) {
    return WaitUntil(
        [&] {
            const Capture capture = x.Grab(window);
            return capture.width > 0 && matches(capture);
        },
        limit);
}

std::string Session::Describe(Window window) {
    const WindowPlace place = x.Place(window);
    const Capture capture = x.Grab(window);
    return "window " + std::to_string(place.width) + "x" + std::to_string(place.height) + " at " +
           std::to_string(place.x) + "," + std::to_string(place.y) + ", read back " +
           std::to_string(capture.width) + "x" + std::to_string(capture.height) +
           (x.Running() ? "" : "; the X server has ended");
}

void Session::ExpectExitZero(ChildProcess& program) {
    int exitCode = -1;
    ASSERT_TRUE(program.WaitForExit(kExitLimit, exitCode)) << "the program did not end";
    EXPECT_EQ(exitCode, 0);
}

bool Session::AudioHasSound(const std::string& folder, std::size_t offset) {
    const std::string bytes = ReadWholeFile(AudioFile(folder));
    for (std::size_t i = offset; i < bytes.size(); ++i) {
        if (bytes[i] != 0) {
            return true;
        }
    }
    return false;
}

int CountMismatches(const Capture& capture, int width, int height,
                    const std::function<std::uint16_t(int, int)>& expected, int left, int top,
                    int zoom) {
    if (left < 0 || top < 0 || capture.width < left + width * zoom ||
        capture.height < top + height * zoom) {
        return width * height;
    }
    int mismatches = 0;
    for (int y = 0; y < height * zoom; ++y) {
        for (int x = 0; x < width * zoom; ++x) {
            if (capture.Rgb565At(left + x, top + y) != expected(x / zoom, y / zoom)) {
                ++mismatches;
            }
        }
    }
    return mismatches;
}

}  // namespace e2e
