// Every question of both programs on the full screen at 80x24: the key-help line names what
// answers it (one key, or a number or a name typed and ended with Enter), and Escape does what
// the row says: 0 for a number, as Escape's byte on a pipe, which leaves the question as any
// answer not offered does; the start menu's 0 ends the program; at the name it does nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/bank/bank.h"
#include "game/combat/combat.h"
#include "game/shell/shell.h"
#include "game/skills/skills.h"
#include "game/state/state.h"
#include "game/view/key_help.h"
#include "game/world/world.h"
#include "guide/guide.h"
#include "tests/support.h"

namespace {

constexpr std::string_view Escape = "\x1b";
const std::string One_Or_Two = "1 2 answer  Esc none";
const std::string Typed_Number = "type a number, Enter  Esc none";

// Whether a drawing showed a row holding `question` and the key-help row `help`, at once.
bool Asked(const std::string& question, const std::string& help) {
  for (const screen::Grid& grid : console::testing::drawings()) {
    bool shows_question = false, shows_help = false;
    for (const std::string& row : Rows_Of(grid)) {
      shows_question = shows_question || row.find(question) != std::string::npos;
      shows_help = shows_help || row == help;
    }
    if (shows_question && shows_help) return true;
  }
  return false;
}

// The last drawing's rows, for a failure's message.
std::string Drawn() {
  std::string text = "\nlast drawn:\n";
  if (!console::testing::drawings().empty())
    for (const std::string& row : Rows_Of(console::testing::drawings().back())) text += row + "\n";
  return text;
}

// Whether the last drawing shows `text` on a row of its own.
bool Last_Shows_Row(const std::string& text) {
  if (console::testing::drawings().empty()) return false;
  for (const std::string& row : Rows_Of(console::testing::drawings().back()))
    if (row == text) return true;
  return false;
}

bool Last_Shows(const std::string& text) {
  if (console::testing::drawings().empty()) return false;
  for (const std::string& row : Rows_Of(console::testing::drawings().back()))
    if (row.find(text) != std::string::npos) return true;
  return false;
}

// The frame after a question: the map's key-help line is back.
bool Map_Back() {
  return Last_Shows_Row(std::string(view::key_help(80)));
}

struct Question {
  const char* what;
  std::function<void()> ready;  // the game's state before it is asked
  std::function<void()> ask;    // what asks it (and any question before it)
  std::string before;           // the answers of the questions before it
  std::string question;         // words of its last line
  std::string help;             // the key-help line while it is open
  std::string after;  // typed after the Escape: what would answer, were it ignored ("1\n")
  std::function<bool()> escaped;  // what Escape did
};

void Carry(ItemKind kind, int count) {
  G.Carried[kind] = count;
  G.free_spaces = 20;
}

const Question Questions[] = {
    {"the start menu: 1 and 2 start, any other answer ends the program", [] {},
     [] { Start_Menu(); }, "", "Make your choice", "1 2 3 4 5 answer  Esc quit", "",
     [] { return G.Menu == 0 && G.Player_Name[0] == '\0'; }},
    {"the name: typed, Escape does nothing", [] {}, [] { Player_Create(); }, "",
     "What is your name?", "type a name, Enter", "Bob\n2",
     [] { return std::strcmp(G.Player_Name, "Bob") == 0; }},
    {"to gamble", [] { G.money = 10; }, [] { Player_Create(); }, "Bob\n", "Do you like gambeling?",
     One_Or_Two, "", [] { return G.choice == 0 && G.money == 10; }},
    {"the gamble", [] { G.money = 10; }, [] { Gamble(); }, "", "Double or Nothing", One_Or_Two, "",
     [] { return G.money == 10; }},
    {"a tool to take", [] { Place_Player(2, 5, 5); }, [] { Take_Pickaxe(); }, "",
     "take the pick axe?", One_Or_Two, "",
     [] { return G.pickaxe_answer == 0 && G.x == 5 && G.y == 5; }},
    {"to mine", [] { G.pickaxe_answer = 1; }, [] { Start_Mining(); }, "", "Would you like to mine?",
     One_Or_Two, "", [] { return !Last_Shows("What would you like to mine?"); }},
    {"which ore, each one digit",
     [] {
       G.pickaxe_answer = 1;
       G.free_spaces = 20;
     },
     [] { Start_Mining(); }, "1", "1 copper, 2 tin, Any key to mine nothing", One_Or_Two, "",
     [] { return G.Carried[Copper_Ore] == 0 && G.Carried[Tin_Ore] == 0; }},
    {"which ore, with 10 and more: typed",
     [] {
       Place_Player(45, 5, 5);
       G.pickaxe_answer = 1;
       G.free_spaces = 20;
       G.Mining_Level = 45;
     },
     [] { Start_Mining(); }, "1", "11 Magic, ", Typed_Number, "11\n",
     [] { return G.Carried[Magic_Ore] == 0; }},
    {"to light a fire", [] { Place_Player(3, 5, 5); }, [] { Tab_Action(); }, "", "Light a fire?",
     One_Or_Two, "", [] { return !Last_Shows("What type of wood"); }},
    {"which log",
     [] {
       Place_Player(3, 5, 5);
       Carry(Wood_Log, 2);
     },
     [] { Tab_Action(); }, "1", "1 Wood, Any key to cut nothing", "1 answer  Esc none", "",
     [] { return G.Carried[Wood_Log] == 2 && !Last_Shows("Where would you like"); }},
    {"where the fire goes: Escape says it cannot be lit",
     [] {
       Place_Player(3, 5, 5);
       Carry(Wood_Log, 2);
     },
     [] { Tab_Action(); }, "11", "1 left, 2 up, 3 right, 4 down", "1 2 3 4 answer  Esc none", "",
     [] { return G.Carried[Wood_Log] == 2 && Last_Shows("You cannot light a fire here."); }},
    {"at the fire", [] {}, [] { Fire_Action(); }, "", "1 extinguish, 2 cook, 3 walk, 4 nothing",
     "1 2 3 4 answer  Esc none", "3", [] { return !Last_Shows("You have been burned."); }},
    {"which fish to cook",
     [] {
       Place_Player(1, 5, 5);
       Carry(Minnow, 2);
     },
     [] { Fire_Action(); }, "2", "Press any key to cook nothing.", "1 answer  Esc none", "",
     [] { return G.Carried[Minnow] == 2; }},
    {"to deposit or withdraw", [] { Carry(Copper_Ore, 5); }, [] { Bank_Action(); }, "",
     "1 deposite, 2 withdraw", One_Or_Two, "",
     [] { return !Last_Shows("What would you like to deposite?"); }},
    {"what kind of goods", [] { Carry(Copper_Ore, 5); }, [] { Bank_Action(); }, "1",
     "What would you like to deposite?", "1 2 3 4 answer  Esc none", "",
     [] { return !Last_Shows("What type of ore"); }},
    {"which goods", [] { Carry(Copper_Ore, 5); }, [] { Bank_Action(); }, "11",
     "Any key to deposit nothing.", "1 answer  Esc none", "",
     [] { return !Last_Shows("How much"); }},
    {"how much: typed", [] { Carry(Copper_Ore, 5); }, [] { Bank_Action(); }, "111", "How much",
     Typed_Number, "", [] { return G.Carried[Copper_Ore] == 5; }},
    {"the shopkeeper", [] { Place_Player(1, 31, 9); }, [] { World1_NPC(); }, "",
     "1 = Shop, 2 = leave", One_Or_Two, "", [] { return !Last_Shows("What would you like to"); }},
    {"the shop's list", [] { Place_Player(1, 31, 9); }, [] { World1_NPC(); }, "1",
     "5, Cracked Wooden Air Staff", "1 2 3 4 5 answer  Esc none", "", [] { return true; }},
};

void PrintTo(const Question& question, std::ostream* out) {
  *out << question.what;
}

class EveryQuestion : public testing::TestWithParam<Question> {};

TEST_P(EveryQuestion, NamesItsAnswersAndEscapeLeavesIt) {
  const Question& q = GetParam();
  Fresh_Game();
  console::testing::use_window(80, 24);
  use_game_screen();
  ASSERT_TRUE(console::full_screen());
  console::testing::keep_drawings();
  q.ready();
  console::testing::feed(q.before);
  console::testing::feed(Escape);
  console::testing::feed(q.after.empty() ? "1\n" : q.after);
  q.ask();
  console::testing::output();
  EXPECT_TRUE(Asked(q.question, q.help)) << q.question << " with " << q.help << Drawn();
  EXPECT_TRUE(q.escaped());
}

INSTANTIATE_TEST_SUITE_P(Game, EveryQuestion, testing::ValuesIn(Questions),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

// A monster's stance, asked after two timed waits: Escape takes no stance, and no blow falls.
TEST(Questions, AMonstersStance) {
  Fresh_Game();
  console::testing::use_window(80, 24);
  use_game_screen();
  console::testing::keep_drawings();
  Place_Player(1, 36, 3);
  const int health = G.Health;
  console::testing::idle(10'000);  // after the waits, which drop keys typed during them
  console::testing::feed(Escape);
  console::testing::feed("1");  // the defensive stance, were Escape ignored
  Monster_1();
  console::testing::output();
  EXPECT_TRUE(Asked("1 Defencive Position, 2 Offencive Position.", One_Or_Two));
  EXPECT_EQ(G.Health, health);
  EXPECT_FALSE(Last_Shows("damage")) << Drawn();
}

// The Escape dialogue's two questions are typed, so that no stray key quits; Escape at either
// answers 0, which keeps playing.
TEST(Questions, TheEscapeDialogue) {
  struct Case {
    const char* what;
    std::string before;
    std::string question;
    bool saved;
  };
  const Case cases[] = {
      {"to save", "", "Would you like to save the game?", false},
      {"to go on after the save", "1\n", "1 Play, 2 Quit", true},
      {"a digit alone is no answer", "2", "Would you like to save the game?", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Work_In_Temp_Dir dir;
    Fresh_Game();
    console::testing::use_window(80, 24);
    use_game_screen();
    console::testing::keep_drawings();
    Place_Player(2, 5, 5);
    std::strcpy(G.Player_Name, "Bob");
    console::testing::feed(Escape);  // the key at the map
    console::testing::feed(c.before);
    console::testing::feed(Escape);
    console::testing::feed("q");  // a key at the map again: the game goes on
    Game_Mechanics();
    EXPECT_TRUE(Asked(c.question, Typed_Number)) << Drawn();
    EXPECT_EQ(std::filesystem::exists("Save.txt"), c.saved);
    EXPECT_TRUE(Map_Back());
    EXPECT_TRUE(Last_Shows("inventory spaces free")) << "q was read at the map";
  }
}

// The guide's menu takes one key; q and Escape leave it.
TEST(Questions, TheGuidesMenu) {
  for (std::string_view leave : {Escape, std::string_view("q")}) {
    console::testing::begin();
    console::testing::use_window(80, 24);
    use_guide_screen();
    console::testing::keep_drawings();
    console::testing::feed(leave);
    console::testing::feed("3");
    EXPECT_EQ(guide_menu(), 0);
    EXPECT_TRUE(Asked("4 = Level Up Guide", "Press 1 to 4 for a page  q or Esc: quit"));
    EXPECT_FALSE(console::out_of_input()) << "left before the 3";
  }
}

}  // namespace
