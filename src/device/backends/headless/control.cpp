/*
 * The test sets and reads one State, got from Device(), and the headless backend functions work on
 * that same object, so a setting counts from the program's next call. Injected input goes through
 * InjectAt into one queue, which PollEvent empties from the front as the clock allows. Calls that
 * move the program, change its arguments or set the foreground window also go to the device core,
 * which keeps state of its own.
 */
#include "device/backends/headless/control.h"

#include "device/backends/core.h"
#include "device/backends/headless/state.h"

namespace headless {

State& Device() {
    // Built on the first call, so code that runs before main finds it ready too.
    static State state;
    return state;
}

void Reset() {
    // The State goes back to its defaults before the core is reset, so whatever the core asks of
    // the backend from then on gets fresh values.
    Device() = State{};
    device::ResetForTests();
}

void SetScreenSize(int width, int height) {
    Device().screenWidth = width;
    Device().screenHeight = height;
}

void SetProgramLocation(std::u16string deviceFile, std::string hostFolder) {
    device::SetProgramLocation(std::move(deviceFile), std::move(hostFolder));
}

void SetProgramArguments(std::vector<std::string> arguments) {
    Device().arguments = std::move(arguments);
    // Comes after the new arguments are stored, so that a core reading them again cannot get the
    // old ones.
    device::ResetCommandLine();
}

void SetTime(std::uint32_t milliseconds) {
    Device().time = milliseconds;
}
void AdvanceTime(std::uint32_t milliseconds) {
    // Unsigned, so the clock wraps: 0xFFFFFFF0 advanced by 0x20 gives 0x10.
    Device().time += milliseconds;
}
std::uint32_t Time() {
    return Device().time;
}

std::optional<std::uint32_t> LastWakeTime() {
    return Device().lastWakeTime;
}

void Inject(const backend::InputEvent& event) {
    // Time 0 is due at any clock value, but the event still queues behind earlier ones: injected
    // after an event for 500, it waits until 500 too.
    InjectAt(0, event);
}

void InjectAt(std::uint32_t time, const backend::InputEvent& event) {
    Device().input.push_back(TimedInput{time, event});
}

namespace {
void InjectPoint(backend::InputEvent::Kind kind, int x, int y) {
    Inject(backend::InputEvent{kind, x, y, 0});
}
void InjectKey(backend::InputEvent::Kind kind, std::uint32_t key) {
    Inject(backend::InputEvent{kind, 0, 0, key});
}
}  // namespace

void Tap(int x, int y) {
    StylusDown(x, y);
    StylusUp(x, y);
}
void StylusDown(int x, int y) {
    InjectPoint(backend::InputEvent::Kind::StylusDown, x, y);
}
void StylusUp(int x, int y) {
    InjectPoint(backend::InputEvent::Kind::StylusUp, x, y);
}
void StylusMove(int x, int y) {
    InjectPoint(backend::InputEvent::Kind::StylusMove, x, y);
}
void KeyDown(std::uint32_t key) {
    InjectKey(backend::InputEvent::Kind::KeyDown, key);
}
void KeyUp(std::uint32_t key) {
    InjectKey(backend::InputEvent::Kind::KeyUp, key);
}
void FocusLost() {
    InjectKey(backend::InputEvent::Kind::FocusLost, 0);
}
void FocusGained() {
    InjectKey(backend::InputEvent::Kind::FocusGained, 0);
}
void CloseButton() {
    InjectKey(backend::InputEvent::Kind::CloseRequested, 0);
}
void Expose() {
    InjectKey(backend::InputEvent::Kind::Exposed, 0);
}

const std::vector<std::uint16_t>& Frame() {
    return Device().frame;
}

std::uint16_t FramePixel(int x, int y) {
    const State& device = Device();
    // Checked against the size of the opened frame, which SetScreenSize does not change; before
    // OpenScreen that is 0 x 0, so every point gives 0.
    if (x < 0 || y < 0 || x >= device.frameWidth || y >= device.frameHeight) {
        return 0;
    }
    // In a frame 240 wide, x 5, y 2 is entry 2 * 240 + 5 = 485.
    return device.frame[static_cast<std::size_t>(y) * device.frameWidth + x];
}

const std::vector<DisplayCall>& DisplayLog() {
    return Device().displayLog;
}
void ClearDisplayLog() {
    Device().displayLog.clear();
}

void FailWindow(bool fail) {
    Device().failWindow = fail;
}
void FailDisplay(bool fail) {
    Device().failDisplay = fail;
}

void SimulateRunningCopy(bool running) {
    Device().runningCopy = running;
}
int RunningCopyRaises() {
    return Device().runningCopyRaises;
}
int WindowRaises() {
    return Device().windowRaises;
}

const std::vector<std::string>& PlayedSounds() {
    return Device().playedSounds;
}
void ClearPlayedSounds() {
    Device().playedSounds.clear();
}
void SetAudioWorks(bool works) {
    Device().audioWorks = works;
}

const std::vector<std::string>& AnnouncedTexts() {
    return Device().announcedTexts;
}
void ClearAnnouncedTexts() {
    Device().announcedTexts.clear();
}

void SetForeground(HWND window) {
    device::SetForegroundDirect(window);
}

}  // namespace headless
