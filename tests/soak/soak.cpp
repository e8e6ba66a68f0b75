// A long run on the headless device, in simulated time: 100 000 asks by taps and keys, some
// reveals cut short by the next ask, some run to their end, then Cancel. Prints the resident
// size and the size of the timer table after a warm-up and at the end; exits 1 when either
// grew, 0 when both stayed flat.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "device/backends/headless/control.h"
#include "oracle/main_form.h"
#include "support/headless_screen.h"

namespace {

constexpr int kAsks = 100000;
constexpr int kWarmUp = 1000;
constexpr long kAllowedGrowthKb = 1024;  // the allocator's own bookkeeping wanders this much
constexpr std::uint32_t kStepMs = 5;

long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Reading {
    long residentKb;
    std::size_t timers;
};

void Ask(int i, const OraculixMainForm& form) {
    if (i % 2 == 0) {
        const Rect area = form.answerLabel->GetScreenRect();
        headless::Tap((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    } else {
        headless::KeyDown(13);
        headless::KeyUp(13);
    }
}

}  // namespace

int main() {
    const char* source = std::getenv("ORACULIX_SOURCE_DIR");
    const std::string skin =
        std::string(source != nullptr ? source : ORACULIX_SOURCE) + "/skins/default";
    testing_support::HeadlessScreen screen(240, 320);
    headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", skin);
    OraculixMainForm form;
    if (!screen.Attach(form)) {
        std::fprintf(stderr, "soak: the main form did not open on the headless device\n");
        return 2;
    }
    const auto revealMs =
        static_cast<std::uint32_t>(form.answerEffectTime > 0 ? form.answerEffectTime : 0);
    Reading start{};
    for (int i = 0; i < kAsks; ++i) {
        Ask(i, form);
        // Every third reveal is cut short by the next ask; the others run to their end.
        screen.Run(i % 3 == 0 ? 100 : revealMs + 100, kStepMs);
        // The headless device logs every frame and sound for tests; the program keeps nothing.
        headless::ClearDisplayLog();
        headless::ClearPlayedSounds();
        if (i + 1 == kWarmUp) {
            start = {ResidentKb(), form.rootState.timers.size()};
        }
    }
    const Reading end{ResidentKb(), form.rootState.timers.size()};
    const Rect cancel = form.cancelButton->GetScreenRect();
    headless::Tap((cancel.left + cancel.right) / 2, (cancel.top + cancel.bottom) / 2);
    const int exitCode = screen.DrainMessages();
    std::printf("soak: %d asks, %u s of simulated time\n", kAsks, headless::Time() / 1000);
    std::printf("soak: resident size %ld KiB after %d asks, %ld KiB at the end\n", start.residentKb,
                kWarmUp, end.residentKb);
    std::printf("soak: timer table %zu after %d asks, %zu at the end\n", start.timers, kWarmUp,
                end.timers);
    const bool flat =
        end.residentKb - start.residentKb <= kAllowedGrowthKb && end.timers == start.timers;
    std::printf("soak: %s; Cancel ended the program with %d\n", flat ? "flat" : "GREW", exitCode);
    return flat && exitCode == 0 ? 0 : 1;
}
