// The timed wait on the real clock, once: a 1 s wait that starts just after a second boundary
// lasts close to a second. Reading the deadline from a coarser clock than the check (time()
// lags the wall clock by up to a tick) would end such a wait at once.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/console.h"

namespace {

TEST(RealClock, AOneSecondWaitFromJustAfterABoundaryLastsASecond) {
  using namespace std::chrono;
  auto now = system_clock::now();
  auto next_second = ceil<seconds>(now) + milliseconds(2);
  std::this_thread::sleep_until(next_second);

  auto start = steady_clock::now();
  console::pause(1);
  auto lasted = duration_cast<milliseconds>(steady_clock::now() - start).count();
  EXPECT_GE(lasted, 900);
  EXPECT_LT(lasted, 3000);  // generous: only a wait that never ends is wrong here
}

}  // namespace
