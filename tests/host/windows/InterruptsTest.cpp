/*
 * Feeds console control events through handleControlEvent to a fresh Interrupts and checks three
 * things: what it returns, whether a stop is then requested, and how often the callback given to
 * Interrupts ran.
 */
#include <gtest/gtest.h>

#include "ConsoleControl.h"

namespace {

// What the console's control handler does with a sequence of events.
TEST(Interrupts, TheFirstStopsTheBatchTheNextEndsAtOnce) {
  struct Case {
    std::vector<DWORD> events;
    bool stop;
    // Expected calls of the callback. With Break, C, C the first event only requests the stop and
    // the next two each call it, which gives 2.
    int endings;
  };
  const Case cases[] = {
      {{}, false, 0},
      {{CTRL_C_EVENT}, true, 0},
      {{CTRL_BREAK_EVENT}, true, 0},
      {{CTRL_C_EVENT, CTRL_C_EVENT}, true, 1},
      {{CTRL_BREAK_EVENT, CTRL_C_EVENT, CTRL_C_EVENT}, true, 2},
      {{CTRL_CLOSE_EVENT}, true, 1},  // the console goes: no time for the batch to stop
  };
  for (const Case& c : cases) {
    int endings = 0;
    Interrupts interrupts([&] { ++endings; });
    for (const DWORD event : c.events) EXPECT_TRUE(handleControlEvent(interrupts, event)) << event;
    EXPECT_EQ(interrupts.stopRequested(), c.stop) << c.events.size();
    EXPECT_EQ(endings, c.endings) << c.events.size();
  }
}

TEST(Interrupts, LeavesLogoffAndShutdownToTheSystem) {
  int endings = 0;
  Interrupts interrupts([&] { ++endings; });
  EXPECT_FALSE(handleControlEvent(interrupts, CTRL_LOGOFF_EVENT));
  EXPECT_FALSE(handleControlEvent(interrupts, CTRL_SHUTDOWN_EVENT));
  EXPECT_FALSE(interrupts.stopRequested());
  EXPECT_EQ(endings, 0);
}

}  // namespace
