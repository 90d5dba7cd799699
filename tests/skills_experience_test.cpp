/*
 * Checks the experience rule of Add_Experience through Skill, a plain copy of level, experience
 * and the experience still needed. After applies one award to a copy of a Skill and returns that
 * copy. Expect_Awards runs a table of before, amount and after cases, and labels each failure with
 * the case's text. The cases expect one award to raise at most one level, to drop any surplus, to
 * restart experience at zero on a level-up, and to stop counters near INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <map>

#include "game/skills/skills.h"

namespace {

struct Skill {
  int level, experience, needed;
};

// The Skill is taken by value, so the caller's copy is unchanged; Add_Experience writes through
// the fields of this copy.
Skill After(Skill skill, int amount) {
  Add_Experience(skill.level, skill.experience, skill.needed, amount);
  return skill;
}

void Expect_Skill(const Skill& got, const Skill& want) {
  EXPECT_EQ(got.level, want.level);
  EXPECT_EQ(got.experience, want.experience);
  EXPECT_EQ(got.needed, want.needed);
}

struct Award {
  const char* what;
  Skill before;
  int amount;
  Skill after;
};

// N is deduced from the case array, so each table can have any length without a count being
// passed.
template <std::size_t N>
void Expect_Awards(const Award (&cases)[N]) {
  for (const Award& c : cases) {
    SCOPED_TRACE(c.what);
    Expect_Skill(After(c.before, c.amount), c.after);
  }
}

}  // namespace

TEST(Experience, NeededPerLevelFollowsTheTable) {
  const std::map<int, int> table = {
      {1, 8},     {2, 9},     {3, 10},     {4, 11},     {5, 12},      {6, 13},
      {7, 14},    {8, 15},    {9, 16},     {10, 18},    {11, 20},     {12, 22},
      {13, 24},   {14, 27},   {15, 30},    {16, 33},    {17, 37},     {18, 41},
      {19, 46},   {20, 51},   {21, 57},    {22, 64},    {30, 162},    {40, 518},
      {50, 1671}, {60, 5419}, {70, 17590}, {80, 57109}, {85, 102908}, {100, 602179},
  };
  Skill skill{1, 0, 8};
  // Each pass awards exactly the needed amount, so each pass must raise exactly one level. Only
  // the levels listed in the table are checked. For example, level 9 needs 16, an award of 16
  // gives level 10, and the table expects 18 there.
  while (skill.level <= 100) {
    auto row = table.find(skill.level);
    if (row != table.end()) {
      EXPECT_EQ(skill.needed, row->second) << "level " << skill.level;
    }
    int level = skill.level;
    skill = After(skill, skill.needed);  // exactly the mark
    // ASSERT rather than EXPECT, so a level that fails to rise ends the test instead of looping
    // forever.
    ASSERT_EQ(skill.level, level + 1);
  }
}

TEST(Experience, OneAwardAtATime) {
  const Award cases[] = {
      {"below the mark", {1, 6, 8}, 1, {1, 7, 8}},
      {"the eighth point of a fresh skill", {1, 7, 8}, 1, {2, 0, 9}},
      {"reaching the mark exactly", {2, 8, 9}, 1, {3, 0, 10}},
      {"surplus is dropped, one level only", {1, 7, 8}, 14, {2, 0, 9}},
      {"far more than several levels", {1, 0, 8}, 1000, {2, 0, 9}},
      {"the fraction is dropped", {8, 0, 15}, 15, {9, 0, 16}},
  };
  Expect_Awards(cases);
}

// Counters a save file set near the 32-bit limits stop there instead of overflowing.
TEST(Experience, HugeCountersStayDefined) {
  // The fourth case expects needed to become nine eighths of itself: 300'000'000 times 9 is 2.7e9,
  // which does not fit in 32 bits, while 2.7e9 divided by 8 gives the expected 337'500'000.
  const Award cases[] = {
      {"experience near the limit, below the mark",
       {5, INT_MAX - 20, INT_MAX},
       17,
       {5, INT_MAX - 3, INT_MAX}},
      {"experience past the limit reaches the mark",
       {5, INT_MAX - 3, INT_MAX},
       17,
       {6, 0, INT_MAX}},
      {"needed grows past the limit", {169, 0, 2'000'000'000}, INT_MAX, {170, 0, INT_MAX}},
      {"needed whose ninefold overflows 32 bits",
       {7, 300'000'000, 300'000'000},
       1,
       {8, 0, 337'500'000}},
      {"the level at the limit", {INT_MAX, 0, 8}, 8, {INT_MAX, 0, 9}},
      {"a negative experience from a file", {3, INT_MIN, 10}, 5, {3, INT_MIN + 5, 10}},
  };
  Expect_Awards(cases);
}
