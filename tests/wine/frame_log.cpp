#include "wine/frame_log.h"

#include <cstring>
#include <memory>

#include "device/backends/headless/control.h"
#include "e2e/process.h"
#include "oracle/main_form.h"
#include "support/headless_screen.h"

namespace wine {

std::vector<LogRecord> ReadFrameLog(const std::string& path) {
    const std::string bytes = e2e::ReadWholeFile(path);
    std::vector<LogRecord> log;
    std::size_t at = 0;
    constexpr std::size_t kHeader = 8 * sizeof(std::int32_t);
    while (at + kHeader <= bytes.size()) {
        std::int32_t header[8];
        std::memcpy(header, bytes.data() + at, kHeader);
        at += kHeader;
        LogRecord record;
        record.kind = static_cast<LogRecord::Kind>(header[0]);
        record.time = static_cast<std::uint32_t>(header[1]);
        std::memcpy(record.values, header + 2, sizeof record.values);
        if (record.kind == LogRecord::Kind::Present) {
            const auto pixels =
                static_cast<std::size_t>(header[6]) * static_cast<std::size_t>(header[7]);
            if (header[6] <= 0 || header[7] <= 0 || at + pixels * 2 > bytes.size()) {
                break;
            }
            record.frame.resize(pixels);
            std::memcpy(record.frame.data(), bytes.data() + at, pixels * 2);
            at += pixels * 2;
        }
        log.push_back(std::move(record));
    }
    return log;
}

namespace {

backend::InputEvent EventOf(const LogRecord& record) {
    backend::InputEvent event{static_cast<backend::InputEvent::Kind>(record.values[0])};
    event.x = record.values[1];
    event.y = record.values[2];
    event.key = static_cast<std::uint32_t>(record.values[3]);
    return event;
}

int CountDifferences(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b) {
    if (a.size() != b.size()) {
        return static_cast<int>(a.size() > b.size() ? a.size() : b.size());
    }
    int differences = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        differences += a[i] != b[i] ? 1 : 0;
    }
    return differences;
}

// The headless device's presents of one run, each with the frame shown after it. The kit
// tells of a present before the backend shows it, so each present's frame is taken when the
// next is told of, or at the end.
struct HeadlessPresents {
    struct Shown {
        std::uint32_t time;
        std::vector<std::uint16_t> frame;
    };
    std::vector<Shown> shown;
    bool pending = false;

    void Told() {
        Settle();
        shown.push_back({headless::Time(), {}});
        pending = true;
    }
    void Settle() {
        if (pending) {
            shown.back().frame = headless::Frame();
            pending = false;
        }
    }
};

HeadlessPresents* observed = nullptr;

std::vector<std::vector<std::uint16_t>> Distinct(const std::vector<HeadlessPresents::Shown>& all) {
    std::vector<std::vector<std::uint16_t>> frames;
    for (const HeadlessPresents::Shown& shown : all) {
        if (frames.empty() || frames.back() != shown.frame) {
            frames.push_back(shown.frame);
        }
    }
    return frames;
}

// The frames the window showed: each present lays its rectangle of the frame over what was
// shown (the first one the whole frame), as the Win32 backend draws.
std::vector<HeadlessPresents::Shown> WindowFrames(const std::vector<LogRecord>& log) {
    std::vector<HeadlessPresents::Shown> frames;
    std::vector<std::uint16_t> shown;
    for (const LogRecord& record : log) {
        if (record.kind != LogRecord::Kind::Present) {
            continue;
        }
        const int width = record.values[4];
        if (shown.size() != record.frame.size()) {
            shown = record.frame;
        }
        for (int y = record.values[1]; y <= record.values[3]; ++y) {
            for (int x = record.values[0]; x <= record.values[2]; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * width + x;
                shown[at] = record.frame[at];
            }
        }
        frames.push_back({record.time, shown});
    }
    return frames;
}

}  // namespace

std::vector<std::string> ReplayDifferences(const std::vector<LogRecord>& log,
                                           const std::string& folder, int width, int height) {
    const std::vector<HeadlessPresents::Shown> window = WindowFrames(log);
    if (window.empty()) {
        return {"the log holds no present"};
    }
    testing_support::HeadlessScreen screen(width, height);
    headless::SetProgramLocation(u"\\Program Files\\Oraculix\\oraculix", folder);
    headless::SetTime(window.front().time);
    auto form = std::make_unique<OraculixMainForm>();
    form->SetName(u"Oraculix");
    if (!screen.Attach(*form)) {
        return {"the form does not show on the headless device"};
    }
    HeadlessPresents presents;
    presents.shown.push_back({headless::Time(), headless::Frame()});
    observed = &presents;
    device::ObserveDisplayCalls([](device::DisplayOp op, const Rect&) {
        if (op == device::DisplayOp::Present && observed != nullptr) {
            observed->Told();
        }
    });
    for (const LogRecord& record : log) {
        // The clock moves in one step to each moment of the log, as the program's loop woke
        // then: a timer the host ran late runs as late here.
        if (record.time > headless::Time()) {
            const std::uint32_t step = record.time - headless::Time();
            screen.Run(step, step);
            // What the idle pass posted (a timer's message) is handled in the same moment.
            screen.DrainMessages();
        }
        if (record.kind == LogRecord::Kind::Input) {
            headless::Inject(EventOf(record));
            screen.DrainMessages();
        }
    }
    // The log may end in the middle of a reveal (it is cut at Cancel): the headless device
    // runs on until its reveal is over too.
    screen.Run(1000);
    presents.Settle();
    device::ObserveDisplayCalls(nullptr);
    observed = nullptr;

    // The window showed the headless device's pictures in the same order: the same series of
    // frames, each fade's steps included, once repeats (a present that changed nothing, an
    // exposure) are left out on both sides; the headless device may go on past the log's end.
    const std::vector<std::vector<std::uint16_t>> expected = Distinct(presents.shown);
    const std::vector<std::vector<std::uint16_t>> shown = Distinct(window);
    std::vector<std::string> differences;
    if (expected.size() < shown.size()) {
        differences.push_back("the window showed " + std::to_string(shown.size()) +
                              " different frames, the headless device " +
                              std::to_string(expected.size()));
    }
    for (std::size_t i = 0; i < expected.size() && i < shown.size(); ++i) {
        const int count = CountDifferences(shown[i], expected[i]);
        if (count != 0) {
            differences.push_back("frame " + std::to_string(i) + ": " + std::to_string(count) +
                                  " pixels differ");
        }
    }
    return differences;
}

std::vector<LogRecord> BeforeLastInput(const std::vector<LogRecord>& log, int inputKind) {
    std::size_t end = log.size();
    for (std::size_t i = log.size(); i > 0; --i) {
        if (log[i - 1].kind == LogRecord::Kind::Input && log[i - 1].values[0] == inputKind) {
            end = i - 1;
            break;
        }
    }
    return std::vector<LogRecord>(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace wine
