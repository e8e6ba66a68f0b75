// The program on the headless device, for the page's build and its tests: what the page must
// show, frame for frame.
//
//   headless_frames theme SKIN WxH
//     prints the colour of the first frame's top left pixel as #rrggbb (the page's theme);
//   headless_frames frames SKIN WxH LANGUAGE OUT
//     runs the script read from standard input, one line each, times in device milliseconds
//     from a clock that starts at 0:
//       down X Y T | up X Y T | move X Y T | keydown VK T | keyup VK T | frame T
//     and writes each frame asked for as OUT/frame-T.bin, RGB565 little-endian, row by row.
//     LANGUAGE is the locale's language code ("-" for none), as a browser's languages give it.
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "device/backends/core.h"
#include "device/backends/headless/control.h"
#include "device/setup/program_folder.h"
#include "device/setup/settings.h"
#include "oracle/main_form.h"

namespace {

using Kind = backend::InputEvent::Kind;

struct TimedEvent {
    std::uint32_t at;
    backend::InputEvent event;
};

struct Run {
    std::string skin;
    device::ScreenSize screen;
    std::string language;
};

// The frame shown at closeAt, the events before it delivered at their times; empty when the
// program did not run.
std::vector<std::uint16_t> FrameAt(const Run& run, const std::vector<TimedEvent>& events,
                                   std::uint32_t closeAt) {
    headless::Reset();
    headless::SetScreenSize(run.screen.width, run.screen.height);
    device::ProgramFolder folder;
    folder.source = device::ProgramFolder::Source::Installed;
    folder.skinFolder = run.skin;
    folder.localeLanguage = run.language;
    device::SetProgramFolder(u"\\Program Files\\Oraculix\\oraculix", folder);
    auto application = std::make_unique<HApplication>();
    auto form = std::make_unique<OraculixMainForm>();
    for (const TimedEvent& e : events) {
        if (e.at < closeAt) {
            headless::InjectAt(e.at, e.event);
        }
    }
    headless::InjectAt(closeAt, backend::InputEvent{Kind::CloseRequested});
    const int code = RunApplication(*application, *form, nullptr);
    std::vector<std::uint16_t> frame = code == 0 ? headless::Frame() : std::vector<std::uint16_t>{};
    form.reset();
    application.reset();
    return frame;
}

bool WriteFrame(const std::string& path, const std::vector<std::uint16_t>& frame) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    std::vector<unsigned char> bytes;
    bytes.reserve(frame.size() * 2);
    for (std::uint16_t p : frame) {
        bytes.push_back(static_cast<unsigned char>(p & 0xFF));
        bytes.push_back(static_cast<unsigned char>(p >> 8));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool ParseEvent(const std::string& verb, std::istringstream& line, TimedEvent& out) {
    std::int32_t x = 0, y = 0;
    std::uint32_t key = 0;
    Kind kind;
    if (verb == "down" || verb == "up" || verb == "move") {
        kind = verb == "down" ? Kind::StylusDown : verb == "up" ? Kind::StylusUp : Kind::StylusMove;
        line >> x >> y;
    } else if (verb == "keydown" || verb == "keyup") {
        kind = verb == "keydown" ? Kind::KeyDown : Kind::KeyUp;
        line >> key;
    } else {
        return false;
    }
    line >> out.at;
    out.event = backend::InputEvent{kind, x, y, key};
    return !line.fail();
}

int Frames(const Run& run, const std::string& out) {
    std::vector<TimedEvent> events;
    std::string text;
    while (std::getline(std::cin, text)) {
        std::istringstream line(text);
        std::string verb;
        if (!(line >> verb)) {
            continue;
        }
        if (verb == "frame") {
            std::uint32_t at = 0;
            line >> at;
            const std::vector<std::uint16_t> frame = FrameAt(run, events, at);
            if (line.fail() || frame.empty() ||
                !WriteFrame(out + "/frame-" + std::to_string(at) + ".bin", frame)) {
                std::fprintf(stderr, "headless_frames: no frame at \"%s\"\n", text.c_str());
                return 1;
            }
            continue;
        }
        TimedEvent event{};
        if (!ParseEvent(verb, line, event)) {
            std::fprintf(stderr, "headless_frames: cannot read \"%s\"\n", text.c_str());
            return 2;
        }
        events.push_back(event);
    }
    return 0;
}

int Theme(const Run& run) {
    const std::vector<std::uint16_t> frame = FrameAt(run, {}, 1);
    if (frame.empty()) {
        return 1;
    }
    const std::uint16_t p = frame[0];
    std::printf("#%02x%02x%02x\n", (p >> 11) * 255 / 31, (p >> 5 & 0x3F) * 255 / 63,
                (p & 0x1F) * 255 / 31);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::optional<device::ScreenSize> screen =
        args.size() >= 3 ? device::ParseScreenSize(args[2]) : std::nullopt;
    if (screen && args.size() == 3 && args[0] == "theme") {
        return Theme(Run{args[1], *screen, ""});
    }
    if (screen && args.size() == 5 && args[0] == "frames") {
        return Frames(Run{args[1], *screen, args[3] == "-" ? "" : args[3]}, args[4]);
    }
    std::fprintf(stderr,
                 "usage: headless_frames theme SKIN WxH\n"
                 "       headless_frames frames SKIN WxH LANGUAGE OUT < SCRIPT\n");
    return 2;
}
