/*
 * Runs the real main form on a headless screen, with the program placed in the given folder so
 * that its files are found there, and returns the device's frame.
 */
#include "e2e/headless_frame.h"

#include <memory>

#include "device/backends/headless/control.h"
#include "oracle/main_form.h"
#include "support/headless_screen.h"

namespace e2e {

std::vector<std::uint16_t> HeadlessFirstFrame(const std::string& folder, int width, int height) {
    testing_support::HeadlessScreen screen(width, height);
    headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", folder);
    // Made after the screen, so it is destroyed before the screen it is attached to.
    auto form = std::make_unique<OraculixMainForm>();
    form->SetName(u"Oraculix");
    if (!screen.Attach(*form)) {
        return {};
    }
    return headless::Frame();
}

}  // namespace e2e
