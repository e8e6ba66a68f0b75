/*
 * Boots the headless device and runs the real main form on a skin folder. Load builds device,
 * application and form from nothing and records what the form's constructor reads; Run calls it
 * again before each main loop, so no state carries over from one run to the next. The device is
 * reset for each load and is shared, so a second session's load resets it under the first.
 * ChooseScreen uses a short-lived session to look at the skin's background.
 */
#include "skintool/session/skin_session.h"

#include "device/backends/headless/control.h"
#include "device/setup/paths.h"

namespace skintool {
namespace {

constexpr ScreenSize kHandheldScreen = {240, 320};
constexpr ScreenSize kVgaScreen = {480, 640};

backend::InputEvent Stylus(backend::InputEvent::Kind kind, const Rect& area) {
    return backend::InputEvent{kind, (area.left + area.right) / 2, (area.top + area.bottom) / 2, 0};
}

}  // namespace

SkinSession::SkinSession(const std::string& skinFolder, ScreenSize size, std::string languageFile)
    : folder(skinFolder), screen(size), language(std::move(languageFile)) {
    // Trailing slashes go so that Relative can add exactly one; a lone "/" is kept as the root.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    Load();
}

SkinSession::~SkinSession() {
    form.reset();
    application.reset();
}

// The order matters: the old form and application go before the device is reset, and the screen
// size and program folder are set before the new form reads them. References from Form() and
// pointers into Record() do not survive this call.
void SkinSession::Load() {
    form.reset();
    application.reset();
    record = SkinRecord();
    headless::Reset();
    headless::SetScreenSize(screen.width, screen.height);
    device::ProgramFolder programFolder;
    programFolder.skinFolder = folder;
    programFolder.languageFile = language;
    device::SetProgramFolder(u"\\Program Files\\Oraculix\\oraculix", programFolder);
    application = std::make_unique<HApplication>();
    // Observer and file trace cover only the form's construction, so the record holds the load and
    // nothing from the main loop.
    SetSkinObserver(&record);
    device::StartFileTrace();
    form = std::make_unique<OraculixMainForm>();
    device::StopFileTrace();
    SetSkinObserver(nullptr);
    record.files = device::FileTrace();
}

std::string SkinSession::Relative(const std::string& hostPath) const {
    const std::string prefix = folder == "/" ? "/" : folder + "/";
    return hostPath.compare(0, prefix.size(), prefix) == 0 ? hostPath.substr(prefix.size())
                                                           : hostPath;
}

std::vector<std::uint16_t> SkinSession::Run(std::int64_t tapAt, std::uint32_t closeAt,
                                            const std::string* answer) {
    Load();
    if (answer != nullptr) {
        // The replacement must follow Load, which has just made a new form with the skin's own
        // answers.
        form->answers = {*answer};
    }
    using Kind = backend::InputEvent::Kind;
    const Rect area = form->answerLabel->GetScreenRect();
    if (tapAt >= 0) {
        // Pen down and pen up share one time and are queued in that order, which makes a tap at
        // the middle of the area.
        headless::InjectAt(static_cast<std::uint32_t>(tapAt), Stylus(Kind::StylusDown, area));
        headless::InjectAt(static_cast<std::uint32_t>(tapAt), Stylus(Kind::StylusUp, area));
    }
    headless::InjectAt(closeAt, backend::InputEvent{Kind::CloseRequested});
    if (RunApplication(*application, *form, nullptr) != 0) {
        return {};
    }
    return headless::Frame();
}

ScreenSize ChooseScreen(const std::string& folder, ScreenSize requested) {
    // Both sides must be positive to count as a request; a size with only one of them set is
    // chosen from the skin.
    if (requested.width > 0 && requested.height > 0) {
        return requested;
    }
    SkinSession probe(folder, kHandheldScreen);
    OraculixMainForm& form = probe.Form();
    if (const HBitmap* background = form.GetBitmap(form.background)) {
        // Both sides must match exactly: a 480x640 background selects that screen, while 480x600
        // or no background falls through to 240x320.
        for (const ScreenSize screen : {kHandheldScreen, kVgaScreen}) {
            if (background->width == screen.width && background->height == screen.height) {
                return screen;
            }
        }
    }
    return kHandheldScreen;
}

std::string ScreenNote(const std::string& folder, ScreenSize screen, bool requested) {
    if (requested ||
        (screen.width == kHandheldScreen.width && screen.height == kHandheldScreen.height)) {
        return "";
    }
    const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    return "laid out on the " + size + " screen, the size of its background, which `oraculix " +
           "--skin " + folder + "` does not show (it shows 240x320); `oraculix --screen " + size +
           " --skin " + folder + "` shows it so";
}

}  // namespace skintool
