#include <gtest/gtest.h>

#include <vector>

#include "app/application.h"
#include "device/headless/control.h"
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
    }
    std::vector<std::int32_t> ran;
    HWidget* owner = nullptr;
    std::int32_t removeOnRun = 0;
};

class Timers : public ::testing::Test {
  protected:
    void SetUp() override {
        headless::Reset();
        application.activeForm = &form;
    }
    HApplication application;
    HWidget form;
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
    EXPECT_EQ(form.timers.size(), 3u);
    EXPECT_EQ(form.AddTimer(nullptr, 10), -1);
    EXPECT_EQ(form.timers.size(), 3u);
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
    EXPECT_EQ(form.timers.at(1).due, 182u);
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
    EXPECT_EQ(form.timers.size(), 1u);
    // The pass made one step fewer: id 1 ran and left, the table then held one timer.
    EXPECT_EQ(ticker.ran, std::vector<std::int32_t>{1});
}

TEST_F(Timers, IdlePassWithNoTimersOnlyYields) {
    headless::SetTime(5);
    application.IdlePass();
    EXPECT_TRUE(ticker.ran.empty());
    EXPECT_EQ(headless::Time(), 6u);  // the yield: the headless clock counts it as 1 ms
}

}  // namespace
