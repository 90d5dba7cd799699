// Monster encounters.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "game/combat/combat.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/world/world.h"
#include "tests/support.h"

namespace {

// The prompt ends every expected encounter text, so it must match the printed words byte for byte,
// spelling included.
constexpr std::string_view Stance_Question =
    "You ready your weapon in the: 1 Defencive Position, 2 Offencive Position.\n";

// The eight messages an encounter can open with; the many-seconds test expects the set of messages
// it meets to be exactly these eight, no more and no fewer.
const char* const Emerged[8] = {
    "A Rat has emerged.",
    "A Spider has emerged.",
    "A Snake has emerged.",
    "A Scorpion has emerged.",
    "A Venus Fly Trap has emerged.",
    "A Goblin has emerged.",
    "A Rooster has emerged.",
    "A Bat has emerged.",
};

// What an encounter shows of its monster.
struct Monster {
  // The first line printed after the clear, as it appears in Emerged.
  const char* emerged;
  // The enemy's figures as printed under "Enemy:".
  int health, attack, defence;
};

// Everything an encounter prints up to and including the stance question, for a fresh
// character with `defence_level`.
std::string Shown(const Monster& m, int defence_level = 1) {
  // The player's part is fixed at Health 10 and Attack 1, as a fresh game has them; only the
  // defence varies. With Met_At_Start and the default level 1 this gives "...Health: 5\nAttack:
  // 2\nDefence: 3\n\nYou: ...Defence: 1\n\n" and then the question.
  return Clear_Screen + m.emerged + "\n\nEnemy: \nHealth: " + std::to_string(m.health) +
         "\nAttack: " + std::to_string(m.attack) + "\nDefence: " + std::to_string(m.defence) +
         "\n\nYou: \nHealth: 10\nAttack: 1\nDefence: " + std::to_string(defence_level) + "\n\n" +
         std::string(Stance_Question);
}

// The clock value most tests start from; the monster met depends only on the second the clock
// shows.
constexpr long long Start_Second = 1'700'000'123;
// The monster that the generator, seeded with Start_Second, draws.
constexpr Monster Met_At_Start = {"A Rooster has emerged.", 5, 2, 3};

// Answering 1 takes the defensive stance; the levels include INT_MIN and INT_MAX to check that the
// printed damage holds at both ends of int.
TEST(Encounter, DefensiveStanceShowsTheRatAndItsDamage) {
  struct {
    int defence_level;
  } cases[] = {{1}, {4}, {9}, {INT_MIN}, {INT_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE("Defence_Level " + std::to_string(c.defence_level));
    Fresh_Game("1\n");
    console::testing::set_clock(Start_Second);
    Place_Player(1, 36, 3);
    G.Defence_Level = c.defence_level;
    G.choice = 42;
    Snapshot before;

    Monster_1();
    // Computed in long long because 2 - INT_MIN is 2147483650, beyond int, and the expected text
    // carries that figure; for INT_MAX it is -2147483645.
    long long damage = static_cast<long long>(Met_At_Start.attack) - c.defence_level;
    EXPECT_EQ(console::testing::output(),
              Shown(Met_At_Start, c.defence_level) +
                  "You ready your weapon for the Rat to attack.\n\n" +
                  "The rat with its sharp fengs jumps at you. It deals " + std::to_string(damage) +
                  " damage.");
    // The encounter's pauses move the test clock on by four seconds in all.
    EXPECT_EQ(console::testing::clock(), Start_Second + 4);
    // The encounter prints and waits but leaves the recorded game state as it found it.
    Expect_Unchanged(before);
  }
}

// Only 1 goes on past the question; for any other answer the output is exactly what Shown builds,
// with nothing after it.
TEST(Encounter, AnyOtherAnswerEndsItRightAfterTheQuestion) {
  // Each starts in a second of its own and meets what that second draws.
  const struct {
    int answer;
    Monster met;
  } cases[] = {
      {2, {"A Goblin has emerged.", 5, 2, 4}},
      {0, {"A Rooster has emerged.", 5, 2, 3}},
      {3, {"A Goblin has emerged.", 6, 3, 3}},
      {-1, {"A Venus Fly Trap has emerged.", 6, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("answer " + std::to_string(c.answer));
    Fresh_Game(std::to_string(c.answer) + "\n");
    // The answer doubles as the clock offset, so -1 starts a second before Start_Second and 0
    // meets the same Rooster as Met_At_Start.
    console::testing::set_clock(Start_Second + c.answer);
    Place_Player(1, 36, 3);
    G.choice = 42;
    Snapshot before;

    Monster_1();
    EXPECT_EQ(console::testing::output(), Shown(c.met));
    // The four seconds pass even when the encounter stops at the question.
    EXPECT_EQ(console::testing::clock(), Start_Second + c.answer + 4);
    Expect_Unchanged(before);
  }
}

// Seconds 0 to 2999, each a fresh game answering 1 at Defence_Level 1, must show all eight
// openings and keep every figure within its range.
TEST(Encounter, OverManySecondsMeetsAllEightWithValuesInRange) {
  std::set<std::string> met;
  bool zero_damage_seen = false;
  for (long long second = 0; second < 3000; ++second) {
    Fresh_Game("1\n");
    console::testing::set_clock(second);
    Monster_1();
    std::string out = console::testing::output();
    // The output must begin with the clear sequence, or the offsets used to cut out the message
    // below would be wrong.
    ASSERT_EQ(out.compare(0, Clear_Screen.size(), Clear_Screen), 0);
    std::size_t end = out.find('\n', Clear_Screen.size());
    // The message is the text between the clear sequence and the first line end.
    std::string message = out.substr(Clear_Screen.size(), end - Clear_Screen.size());
    met.insert(message);

    // The enemy's figures and the damage are read back from the printed text itself.
    int health = 0, attack = 0, defence = 0, damage = 0;
    std::size_t enemy = out.find("Enemy: \n");
    ASSERT_NE(enemy, std::string::npos);
    ASSERT_EQ(std::sscanf(out.c_str() + enemy, "Enemy: \nHealth: %d\nAttack: %d\nDefence: %d",
                          &health, &attack, &defence),
              3);
    std::size_t deals = out.find("It deals ");
    ASSERT_NE(deals, std::string::npos);
    ASSERT_EQ(std::sscanf(out.c_str() + deals, "It deals %d damage.", &damage), 1);
    // Added after the parsing, so the second is named on the range checks below but not on a
    // failed parse above.
    SCOPED_TRACE("second " + std::to_string(second));
    EXPECT_GE(health, 5);
    EXPECT_LE(health, 9);
    EXPECT_GE(attack, 1);
    EXPECT_LE(attack, 5);
    EXPECT_GE(defence, 1);
    EXPECT_LE(defence, 5);
    // At level 1 the damage is attack minus 1, so an attack of 1 deals 0.
    EXPECT_EQ(damage, attack - 1);  // Defence_Level 1
    if (attack == 1) zero_damage_seen = true;
  }
  EXPECT_EQ(met, std::set<std::string>(std::begin(Emerged), std::end(Emerged)));
  // At least one second out of the 3000 must give an attack of 1, so the zero-damage case is
  // reached.
  EXPECT_TRUE(zero_damage_seen);
}

// Both answers are 2, so each encounter ends at the question; drawn in the same second, the second
// one prints the same text as the first.
TEST(Encounter, TwoInTheSameSecondMeetTheSameMonster) {
  Fresh_Game("2\n2\n");
  console::testing::set_clock(Start_Second);
  Monster_1();
  std::string first = console::testing::output();
  console::testing::set_clock(Start_Second);
  Monster_1();
  EXPECT_EQ(console::testing::output(), first);
}

// Walking against a monster: an encounter up to area 24, a wall from area 25 on.
TEST(Encounter, StartsFromTheMainLoopOnlyUpToArea24) {
  struct {
    int area;
    bool meets;
  } cases[] = {{1, true}, {24, true}, {25, false}, {69, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("area " + std::to_string(c.area));
    Fresh_Game();
    Place_Player(c.area, 5, 3);
    G.Map[2][5] = '1';
    std::string map_before = Map_Text();
    G.Game_Running = true;
    // The Up key walks into the monster, and "1\n" answers the stance question when an encounter
    // asks it.
    console::testing::begin(std::string(keys::Up) + "1\n", Start_Second);
    Game_Mechanics();
    std::string out = console::testing::output();
    EXPECT_EQ(out.find("has emerged.") != std::string::npos, c.meets);
    EXPECT_EQ(out.find("It deals ") != std::string::npos, c.meets);
    // Four seconds pass only when an encounter ran; a wall leaves the clock where it was.
    EXPECT_EQ(console::testing::clock(), Start_Second + (c.meets ? 4 : 0));
    EXPECT_EQ(G.x, 5);
    EXPECT_EQ(G.y, 3);
    EXPECT_EQ(Map_Text(), map_before);
  }
}

}  // namespace
