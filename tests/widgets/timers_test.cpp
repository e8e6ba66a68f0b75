#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/application.h"
#include "device/backends/headless/control.h"
#include "device/system.h"
#include "widgets/form.h"
#include "widgets/widget.h"

namespace {

// Records which of its timers ran, and when.
class Ticker : public HWidget {
  public:
    void OnTimer(std::int32_t id) override {
        ran.push_back(id);
        if (owner != nullptr && id == removeOnRun) {
            owner->RemoveTimer(id);
        }
        if (owner != nullptr && addOnRun >= 0) {
            owner->AddTimer(this, addOnRun);
            addOnRun = -1;
        }
    }
    std::vector<std::int32_t> ran;
    HWidget* owner = nullptr;
    std::int32_t removeOnRun = 0;
    std::int32_t addOnRun = -1;  // the interval of a timer added at the first run
};

class Timers : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        application.activeForm = &form;
    }
    HApplication application;
    HForm form{nullptr, 0, nullptr};
    Ticker ticker;
};

TEST_F(Timers, IdsAreTheSmallestFree) {
    EXPECT_EQ(form.AddTimer(&ticker, 10), 1);
    EXPECT_EQ(form.AddTimer(&ticker, 10), 2);
    EXPECT_EQ(form.AddTimer(&ticker, 10), 3);
    form.RemoveTimer(2);
    EXPECT_EQ(form.AddTimer(&ticker, 10), 2);
    form.RemoveTimer(1);
    EXPECT_EQ(form.AddTimer(&ticker, 10), 1);
    form.RemoveTimer(99);  // not in the table: nothing
    EXPECT_EQ(form.rootState.timers.size(), 3u);
    EXPECT_EQ(form.AddTimer(nullptr, 10), -1);
    EXPECT_EQ(form.rootState.timers.size(), 3u);
}

TEST_F(Timers, EqualLatenessRunsTheLowerIdFirstWithinOnePass) {
    headless::SetTime(100);
    form.AddTimer(&ticker, 50);
    form.AddTimer(&ticker, 50);
    headless::SetTime(150);
    form.RunDueTimer();
    EXPECT_EQ(ticker.ran, std::vector<std::int32_t>{1});
    application.IdlePass();
    EXPECT_EQ(ticker.ran, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(Timers, TheMostOverdueRunsFirst) {
    form.AddTimer(&ticker, 30);
    form.AddTimer(&ticker, 10);
    headless::SetTime(40);
    form.RunDueTimer();
    EXPECT_EQ(ticker.ran, std::vector<std::int32_t>{2});
}

TEST_F(Timers, MissedPeriodsAreNotMadeUp) {
    form.AddTimer(&ticker, 41);
    headless::SetTime(141);  // 100 ms late
    application.IdlePass();
    EXPECT_EQ(ticker.ran.size(), 1u);
    EXPECT_EQ(form.rootState.timers.at(1).due, 182u);
    headless::SetTime(181);
    application.IdlePass();
    EXPECT_EQ(ticker.ran.size(), 1u);
    headless::SetTime(182);
    application.IdlePass();
    EXPECT_EQ(ticker.ran.size(), 2u);
}

TEST_F(Timers, IntervalZeroRunsAtEveryStep) {
    form.AddTimer(&ticker, 0);
    form.AddTimer(&ticker, 1000);
    application.IdlePass();  // two steps, and only the first timer is due
    EXPECT_EQ(ticker.ran, (std::vector<std::int32_t>{1, 1}));
}

TEST_F(Timers, ATimerThatRemovesItselfEndsCleanly) {
    ticker.owner = &form;
    ticker.removeOnRun = 1;
    form.AddTimer(&ticker, 0);
    form.AddTimer(&ticker, 0);
    application.IdlePass();
    EXPECT_EQ(form.rootState.timers.size(), 1u);
    // The pass made one step fewer: id 1 ran and left, the table then held one timer.
    EXPECT_EQ(ticker.ran, std::vector<std::int32_t>{1});
}

TEST_F(Timers, IdlePassWithNoTimersOnlyYields) {
    headless::SetTime(5);
    application.IdlePass();
    EXPECT_TRUE(ticker.ran.empty());
    EXPECT_EQ(headless::Time(), 6u);  // the yield: the headless clock counts it as 1 ms
}

// The idle pass tells the device when its sleep is to end: the first due time of the table
// as it stands after the pass's timers ran, with what their handlers added or removed.
TEST_F(Timers, TheSleepOfAPassEndsWhenTheFirstTimerIsDue) {
    struct Case {
        const char* what;
        void (*arrange)(HWidget& table, Ticker& target);
        std::optional<std::uint32_t> wake;  // the pass runs at 141
    };
    const Case cases[] = {
        {"no timer", [](HWidget&, Ticker&) {}, std::nullopt},
        {"the earlier of two",
         [](HWidget& table, Ticker& target) {
             table.AddTimer(&target, 300);
             table.AddTimer(&target, 50);
         },
         150},
        {"one that ran: due again one interval after the pass's clock reading",
         [](HWidget& table, Ticker& target) { table.AddTimer(&target, 41); }, 182},
        {"a timer due already: the sleep lasts no time",
         [](HWidget& table, Ticker& target) {
             table.AddTimer(&target, 0);
             table.AddTimer(&target, 0);
             table.AddTimer(&target, 1);
         },
         141},
        {"the timer that ran removed itself, another waits",
         [](HWidget& table, Ticker& target) {
             target.owner = &table;
             target.removeOnRun = table.AddTimer(&target, 20);
             table.AddTimer(&target, 500);
         },
         600},
        {"the only timer removed itself",
         [](HWidget& table, Ticker& target) {
             target.owner = &table;
             target.removeOnRun = table.AddTimer(&target, 20);
         },
         std::nullopt},
        {"the timer that ran added one that is due first",
         [](HWidget& table, Ticker& target) {
             target.owner = &table;
             table.AddTimer(&target, 30);
             target.addOnRun = 5;
         },
         146},
    };
    for (const Case& c : cases) {
        headless::Reset();
        HForm table{nullptr, 0, nullptr};
        Ticker target;
        application.activeForm = &table;
        headless::SetTime(100);
        c.arrange(table, target);
        headless::SetTime(141);
        application.IdlePass();
        EXPECT_EQ(headless::LastWakeTime(), c.wake) << c.what;
        EXPECT_EQ(headless::Time(), 142u) << c.what;  // the headless yield moves 1 ms all the same
    }
}

TEST_F(Timers, AWakeTimeHoldsForOneSleepOnly) {
    form.AddTimer(&ticker, 41);
    application.IdlePass();
    EXPECT_EQ(headless::LastWakeTime(), std::optional<std::uint32_t>{41});
    Sleep(0);
    EXPECT_EQ(headless::LastWakeTime(), std::nullopt);
    // Timers added or removed between passes, as input handlers do, count at the next pass.
    form.AddTimer(&ticker, 10);
    application.IdlePass();
    EXPECT_EQ(headless::LastWakeTime(), std::optional<std::uint32_t>{12});
    form.RemoveTimer(2);
    form.RemoveTimer(1);
    application.IdlePass();
    EXPECT_EQ(headless::LastWakeTime(), std::nullopt);
}

}  // namespace
