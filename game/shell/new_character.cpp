/*
 * Makes the new character: reads the name, offers a gamble and always ends in Level_Select. Gamble
 * repeats double-or-nothing bets on the shared state G until the player stops or loses. A loss
 * sets the purse to a fixed debt rather than to zero, so all winnings and the stake go with it.
 */
#include "console/console.h"
#include "game/shell/shell.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/world/world.h"

using said::print;

namespace {

constexpr int Gamble_Stake = 25;  // the gold the player is given to gamble with
constexpr int Gamble_Debt = -50;  // the purse after a lost bet

}  // namespace

void Player_Create() {
  print("Welcome to the world of Ferrowmoor!\n\n");
  print("What is your name?\n");
  said::read_word(G.Player_Name, Name_Size);
  said::clear_screen();
  print("So, your name is ", G.Player_Name, "?\n");
  print("Great! ", G.Player_Name, ", I have a question for you.\n");
  print("Do you like gambeling? (1 = yes, 2 = no)\n");
  G.choice = said::read_int(said::Yes_Or_No);
  if (G.choice == 1) {
    said::clear_screen();
    print(
        "Willing to take the risk I see. Wonderful. A good thing too.\n"
        "You are broke right now, but I will cut you a deal.\n"
        "I will give you 25 gold and a 50/50 chance to double or nothing.\n"
        "Double or nothing... as many times as you want. However, there is a catch.\n"
        "If you lose, you pay up. I will be keeping the first 50 gold you make in your "
        "journey.\n");
    print("\nToo late to back down now.\n\n");
    print("Press any key to continue...");
    // The key read is only a pause; whatever it returns overwrites G.choice and is not used again.
    G.choice = said::read_any_key();
    // The stake replaces the purse outright rather than adding to it.
    G.money = Gamble_Stake;
    said::clear_screen();
    Gamble();
  }
  // Reached whether the player gambled or not, since any answer but 1 skips the gamble.
  Level_Select();
}

void Gamble() {
  for (;;) {
    print("You have ", G.money, " Gold. 1 = Double or Nothing, 2 = Stop?");
    G.choice = said::read_int(console::Offer::answers({1, 2}));
    // Any answer but 1 stops the betting and keeps the purse as it stands.
    if (G.choice != 1) return;
    // Reseeded with the current second before every bet: bets within one second agree.
    console::seed(static_cast<unsigned>(console::now_seconds()));
    // An odd draw loses. For example, 25 gold won twice becomes 100; a loss then leaves -50, not
    // 0.
    if (console::draw() % 2 == 1) {
      print("\nOuch! Tough luck. You owe me big now! HAHAHA!\n");
      G.money = Gamble_Debt;
      print("You have ", G.money, " Gold.\nPress any key to continue... ");
      G.choice = said::read_any_key();
      return;
    }
    print("\nCongradulations! You doubled your money!\nPress any key to continue... ");
    add_to(G.money, G.money);  // after 26 wins the purse is full and stays so
    G.choice = said::read_any_key();
  }
}
