// Timed waits read one clock for their deadline and their check, so a wait that starts anywhere
// within a second ends when the whole-second clock has moved on by its length.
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

}  // namespace
