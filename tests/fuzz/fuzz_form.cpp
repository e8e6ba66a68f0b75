// The whole program on the headless device: the shipped skin with one of its files replaced
// by the fuzzed bytes (the first byte chooses which), then a tap, keys, a reveal run to its
// end and Cancel, as a user would.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "app/application.h"
#include "device/backends/headless/control.h"
#include "fuzz/fuzz_files.h"
#include "oracle/main_form.h"

namespace {

const char* const kSkinFiles[] = {
    "resources.ini", "fonts.ini",     "OraculixMainForm.ini", "current.mui",   "font_default.ini",
    "font_main.ini", "font_main.rcs", "font_default.bmp",     "font_main.bmp", "background.bmp",
    "button.bmp",    "label.bmp",     "answer.wav",
};
constexpr std::size_t kSkinFileCount = std::size(kSkinFiles);

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The shipped skin's files, written into the fuzz folder once and kept for putting back.
const std::map<std::string, std::string>& ShippedSkin() {
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> read;
        for (const char* name : kSkinFiles) {
            read[name] = ReadWhole(std::string(ORACULIX_DEFAULT_SKIN) + "/" + name);
            fuzz::WriteFile(name, read[name]);
        }
        return read;
    }();
    return files;
}

backend::InputEvent Stylus(backend::InputEvent::Kind kind, const Rect& on) {
    // The middle of the rectangle, kept on the screen.
    const std::int64_t x = (std::int64_t{on.left} + on.right) / 2;
    const std::int64_t y = (std::int64_t{on.top} + on.bottom) / 2;
    return {kind, static_cast<std::int32_t>(std::clamp<std::int64_t>(x, 0, 239)),
            static_cast<std::int32_t>(std::clamp<std::int64_t>(y, 0, 319)), 0};
}

backend::InputEvent Key(backend::InputEvent::Kind kind, std::uint32_t key) {
    return {kind, 0, 0, key};
}

void TapAskRevealAndCancel(HApplication& application, OraculixMainForm& form) {
    using Kind = backend::InputEvent::Kind;
    const Rect area = form.answerLabel->GetScreenRect();
    const Rect cancel = form.cancelButton->GetScreenRect();
    const std::uint32_t now = headless::Time();
    headless::InjectAt(now + 10, Stylus(Kind::StylusDown, area));
    headless::InjectAt(now + 20, Stylus(Kind::StylusUp, area));
    headless::InjectAt(now + 100, Key(Kind::KeyDown, 13));  // a second ask cuts the reveal short
    headless::InjectAt(now + 110, Key(Kind::KeyUp, 13));
    // The shipped skin's reveal of 800 ms has run to its end here; one more ask, then Cancel.
    headless::InjectAt(now + 950, Key(Kind::KeyUp, 38));
    headless::InjectAt(now + 1000, Stylus(Kind::StylusDown, cancel));
    headless::InjectAt(now + 1010, Stylus(Kind::StylusUp, cancel));
    headless::InjectAt(now + 1100, {Kind::CloseRequested, 0, 0, 0});
    RunApplication(application, form, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::string* replaced = nullptr;
    const auto& shipped = ShippedSkin();
    if (replaced != nullptr) {
        fuzz::WriteFile(*replaced, shipped.at(*replaced));
    }
    const auto chosen = shipped.find(kSkinFiles[data[0] % kSkinFileCount]);
    replaced = &chosen->first;
    fuzz::WriteFile(chosen->first,
                    std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    headless::Reset();
    headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", fuzz::Folder());
    HApplication application;
    OraculixMainForm form;
    TapAskRevealAndCancel(application, form);
    return 0;
}
