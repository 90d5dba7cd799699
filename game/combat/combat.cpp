// Monster encounters: a monster with random values shows itself, and the player picks a stance.
#include "game/combat/combat.h"
#include "game/state/said.h"

#include "console/console.h"
#include "game/state/state.h"

using said::print;

namespace {

constexpr int Monster_Kinds = 8;
constexpr const char* Emerged[Monster_Kinds] = {
    "A Rat has emerged.",
    "A Spider has emerged.",
    "A Snake has emerged.",
    "A Scorpion has emerged.",
    "A Venus Fly Trap has emerged.",
    "A Goblin has emerged.",
    "A Rooster has emerged.",
    "A Bat has emerged.",
};

}  // namespace

// Only prints: nothing of the game changes, so every walk against the monster meets a new one.
void Monster_1() {
  console::seed(static_cast<unsigned>(console::now_seconds()));
  int kind = console::draw() % Monster_Kinds + 1;
  int enemy_health = console::draw() % 5 + 5;
  int enemy_attack = console::draw() % 5 + 1;
  int enemy_defence = console::draw() % 5 + 1;

  said::clear_screen();
  print(Emerged[kind - 1], "\n\n");
  console::pause(2);
  print("Enemy: \n", "Health: ", enemy_health, "\n", "Attack: ", enemy_attack, "\n",
        "Defence: ", enemy_defence, "\n\n");
  print("You: \n", "Health: ", G.Health, "\n", "Attack: ", G.Attack_Level, "\n",
        "Defence: ", G.Defence_Level, "\n\n");
  console::pause(2);
  print("You ready your weapon in the: 1 Defencive Position, 2 Offencive Position.\n");
  int stance = said::read_int(console::Offer::answers({1, 2}));
  if (stance != 1) return;

  // Whatever emerged, the defensive stance meets the rat.
  long long damage = static_cast<long long>(enemy_attack) - G.Defence_Level;
  print("You ready your weapon for the Rat to attack.\n\n");
  print("The rat with its sharp fengs jumps at you. ", "It deals ", damage, " damage.");
}
