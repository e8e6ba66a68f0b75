// The real program on the headless device with a skin folder as its own folder: the main
// form loads the skin exactly as the program does, with its readers observed, and can run
// its main loop for pictures of what it shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "oracle/main_form.h"
#include "skintool/session/skin_record.h"

namespace skintool {

struct ScreenSize {
    int width = 0;  // 0: the default screen for the skin (ChooseScreen)
    int height = 0;
};

class SkinSession {
  public:
    // Loads the skin in folder (a host path) on a freshly booted device of that screen; with
    // language (a host path) that file in place of the skin's current.mui.
    SkinSession(const std::string& folder, ScreenSize screen, std::string language = "");
    ~SkinSession();
    SkinSession(const SkinSession&) = delete;
    SkinSession& operator=(const SkinSession&) = delete;

    OraculixMainForm& Form() const { return *form; }
    const SkinRecord& Record() const { return record; }
    const std::string& Folder() const { return folder; }
    ScreenSize Screen() const { return screen; }
    // The host path relative to the skin folder ("fonts/a.ini"); other paths as they are.
    std::string Relative(const std::string& hostPath) const;

    // Loads the skin anew and runs the main loop: a tap on the answer area at tapAt ms (none
    // when negative) and the window's close at closeAt ms. With answer given it is the one
    // answer the form draws from. The last frame presented, or empty when it did not run.
    std::vector<std::uint16_t> Run(std::int64_t tapAt, std::uint32_t closeAt,
                                   const std::string* answer);

    // When the tap of Run comes: the moment the answer starts to show.
    static constexpr std::uint32_t kTapTime = 100;

  private:
    void Load();

    std::string folder;
    ScreenSize screen;
    std::string language;
    SkinRecord record;
    std::unique_ptr<HApplication> application;
    std::unique_ptr<OraculixMainForm> form;
};

// The screen check, preview and reveal lay the skin out on: the requested one, else the size
// of its background bitmap when that is one of the handheld's screens (240 x 320 or
// 480 x 640), else 240 x 320.
ScreenSize ChooseScreen(const std::string& folder, ScreenSize requested);
// When the screen chosen for the skin is not the 240 x 320 that `oraculix --skin DIR` shows,
// the note that says so and names the command line that shows it so; "" when it is, or when
// requested (--screen chose it, and the author knows).
std::string ScreenNote(const std::string& folder, ScreenSize screen, bool requested);

}  // namespace skintool
