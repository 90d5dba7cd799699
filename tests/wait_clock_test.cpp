// Timed waits end when the whole-second clock has moved on by their length, from anywhere within
// a second they start, whatever the wall clock does meanwhile.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/testing.h"

namespace {

constexpr long long Second_Boundary_Ms = 1'700'000'000'000;

TEST(WaitClock, AWaitEndsWhenTheSecondsClockHasMovedOn) {
  struct Case {
    const char* name;
    long long start_ms;  // past the boundary
    int seconds;
    long long lasts_ms;
  };
  const Case cases[] = {
      {"1 s, just after a boundary", 1, 1, 999},
      {"1 s, on a boundary", 0, 1, 1000},
      {"1 s, just before a boundary", 999, 1, 1},
      {"3 s, mid-second", 500, 3, 2500},
      {"no wait", 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::testing::begin();
    console::testing::set_clock_ms(Second_Boundary_Ms + c.start_ms);
    console::pause(c.seconds);
    EXPECT_EQ(console::testing::clock_ms() - (Second_Boundary_Ms + c.start_ms), c.lasts_ms);
  }
}

// The end of a wait is read once from the wall clock; the rest is measured on a steady clock, so
// a wall clock set while the wait runs neither stalls it nor ends it early.
TEST(WaitClock, AWallClockSetDuringAWaitNeitherStallsNorSkipsIt) {
  struct Case {
    const char* name;
    long long jump_ms;
  };
  const Case cases[] = {
      {"set back ten minutes", -600'000},
      {"set forward ten minutes", 600'000},
      {"set back a second", -1000},
      {"set forward a second", 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    console::testing::begin();
    console::testing::set_clock_ms(Second_Boundary_Ms + 500);
    console::testing::set_clock_in_next_sleep(1000, c.jump_ms);
    long long start = console::testing::steady_ms();
    console::pause(3);
    EXPECT_EQ(console::testing::steady_ms() - start, 2500);
  }
}

}  // namespace
