// Runs the real program on the headless device with a skin and writes what its screen
// shows as a PNG: the skin as it starts, or (with an answer) after a tap on the answer
// area once the answer has faded in.
//
//   make_screenshot <skin folder> <width>x<height> <output .png> [idle|answer]

#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "common/png.h"
#include "device/backends/headless/control.h"
#include "oracle/main_form.h"
#include "skintool/formats/bytes.h"

namespace {

std::vector<std::uint8_t> ToRgba(const std::vector<std::uint16_t>& frame) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(frame.size() * 4);
    for (std::uint16_t pixel : frame) {
        rgba.push_back(static_cast<std::uint8_t>((pixel >> 11) * 255 / 31));
        rgba.push_back(static_cast<std::uint8_t>(((pixel >> 5) & 0x3F) * 255 / 63));
        rgba.push_back(static_cast<std::uint8_t>((pixel & 0x1F) * 255 / 31));
        rgba.push_back(255);
    }
    return rgba;
}

backend::InputEvent Stylus(backend::InputEvent::Kind kind, const Rect& area) {
    return backend::InputEvent{kind, (area.left + area.right) / 2, (area.top + area.bottom) / 2, 0};
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0;
    int height = 0;
    if (argc < 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 ||
        height <= 0) {
        std::fprintf(stderr,
                     "usage: make_screenshot <skin folder> <width>x<height> <out.png> "
                     "[idle|answer]\n");
        return 2;
    }
    const bool answer = argc > 4 && std::string(argv[4]) == "answer";

    headless::Reset();
    headless::SetScreenSize(width, height);
    headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", argv[1]);
    HApplication application;
    OraculixMainForm form;

    // The script of the run: a tap a moment after the start, the close once the answer
    // has had time to fade in.
    using Kind = backend::InputEvent::Kind;
    const Rect area = form.answerLabel->GetScreenRect();
    std::uint32_t closeAt = 100;
    if (answer) {
        headless::InjectAt(100, Stylus(Kind::StylusDown, area));
        headless::InjectAt(100, Stylus(Kind::StylusUp, area));
        closeAt = 300 + static_cast<std::uint32_t>(form.answerEffectTime);
    }
    headless::InjectAt(closeAt, backend::InputEvent{Kind::CloseRequested});
    if (RunApplication(application, form, nullptr) != 0 || headless::Frame().empty()) {
        std::fprintf(stderr, "make_screenshot: the program did not run\n");
        return 1;
    }
    if (!skintool::WriteFile(argv[3], tools::EncodePng(width, height, ToRgba(headless::Frame())))) {
        std::fprintf(stderr, "make_screenshot: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
