// The terminal going away in the middle of a game, on the memory backend's window: once the
// character exists the game is saved as it stands, as Escape then 1 would save it, and ends;
// before that, and on a pipe, it ends unsaved as at the end of the input.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

// A character in area 2 with a pick axe: from the area's entry six steps down and seven right
// bring the @ against a rock.
const std::string Saved = Save_File("Bob").area(2).pick(1).text();
// The same file as the player left it, with a line after its values that the game never writes:
// a save by the game drops it.
const std::string Left_Behind = Saved + "a line the game never writes\n";

std::string To_The_Rock() {
  return "2\n" + Repeat(keys::Down, 6) + Repeat(keys::Right, 7);
}

TEST(TerminalGone, DuringAGameTheGameIsSavedAsItStands) {
  struct Case {
    const char* what;
    bool window;
    std::string typed;  // before the terminal goes away
    const char* last_said;
    bool saved;
    void (*goes_away)() = console::testing::hang_up;
  };
  const std::string Save_Question =
      "Would you like to save the game? 1 Yes, save, 2 No, don't save and quit, 3 Don't save and "
      "keep playing";
  const Case cases[] = {
      {"at the start menu", true, "", " Make your choice: 0", false},
      {"while a new character is made", true, "1\n", "0", false},
      {"at the main loop's wait for a key", true, "2\n" + std::string(keys::Right),
       " Make your choice: 2", true},
      {"at an open question", true, To_The_Rock(), "1 yes, 2 no", true},
      {"in a timed wait, the ore not yet mined", true, To_The_Rock() + "1\n1\n", "1", true},
      {"in the question of the Escape key", true, "2\n" + std::string(keys::Escape),
       Save_Question.c_str(), true},
      {"during travel", true, "2\n>", " Make your choice: 2", true},
      {"on a pipe, at the main loop's wait for a key", false, "2\n" + std::string(keys::Right),
       " Make your choice: 2", false},
      // Answered by what was typed before, as no write failed yet; the next drawing fails.
      {"a write that fails", true, To_The_Rock(), "1 copper, 2 tin, Any key to mine nothing", true,
       console::testing::close_output},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Work_In_Temp_Dir dir;
    Write_File("Save.txt", Left_Behind);
    Fresh_Game(c.typed);
    said::history().clear();
    if (c.window) {
      console::testing::use_window(80, 24);
      use_game_screen();
    }
    c.goes_away();
    console::testing::feed("1\n");  // read only where the input goes on: a write that fails
    EXPECT_EQ(Start_Menu(), 0);
    EXPECT_EQ(Read_Save(), c.saved ? Saved : Left_Behind);
    EXPECT_EQ(G.Carried[Copper_Ore], 0) << "what was not done yet stays undone";
    const said::History& said = said::history();
    ASSERT_GT(said.count(), 0);
    EXPECT_EQ(said[said.count() - 1], c.last_said) << "where the terminal went away";
  }
}

}  // namespace
