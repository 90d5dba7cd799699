#include <gtest/gtest.h>

#include "console/console.h"

TEST(Console, ReadsANumber) {
  console::testing::begin("12 x\n");
  EXPECT_EQ(console::read_int(), 12);
}
