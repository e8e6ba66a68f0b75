/*
 * Drives a table that ties event names to a receiver and a handler, and checks which handler runs
 * when a name is fired. The handlers are free functions, so they report through one static log,
 * which the fixture empties before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "widgets/events.h"

namespace {

struct Heard {
    void* receiver;
    std::int32_t argument;
};

std::vector<Heard>& Log() {
    static std::vector<Heard> log;
    return log;
}

void Record(void* receiver, std::int32_t argument) {
    Log().push_back({receiver, argument});
}
// Leaves two entries per call, so the size of the log tells which handler ran: 1 for Record, 2 for
// this one.
void RecordTwice(void* receiver, std::int32_t argument) {
    Record(receiver, argument);
    Record(receiver, argument);
}

class Events : public ::testing::Test {
  protected:
    void SetUp() override { Log().clear(); }
    EventTable table;
    int receiver = 0;
    int other = 0;
};

TEST_F(Events, FiringCallsTheConnectedHandlerWithItsReceiverAndArgument) {
    table.DeclareEvent("clicked");
    table.FireEvent("clicked", 1);  // declared, not connected: nothing
    EXPECT_TRUE(Log().empty());
    table.ConnectEvent("clicked", &receiver, Record);
    table.FireEvent("clicked", -7);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].receiver, &receiver);
    EXPECT_EQ(Log()[0].argument, -7);
}

TEST_F(Events, UndeclaredNamesAndOtherCasesAreOtherNames) {
    table.ConnectEvent("clicked", &receiver, Record);
    table.DeclareEvent("clicked");  // the earlier connection does not come back
    table.FireEvent("clicked", 0);
    // The capitalised name was not declared, so this connection is dropped and neither spelling
    // logs anything.
    table.ConnectEvent("Clicked", &receiver, Record);
    table.FireEvent("Clicked", 0);
    table.FireEvent("clicked", 0);
    EXPECT_TRUE(Log().empty());
}

TEST_F(Events, ConnectingAgainReplacesDeclaringAgainDisconnects) {
    table.DeclareEvent("clicked");
    table.ConnectEvent("clicked", &receiver, Record);
    table.ConnectEvent("clicked", &other, RecordTwice);
    table.FireEvent("clicked", 3);
    // A first connection still called beside the second would make this 3.
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0].receiver, &other);
    table.DeclareEvent("clicked");
    table.FireEvent("clicked", 3);
    EXPECT_EQ(Log().size(), 2u);
}

}  // namespace
