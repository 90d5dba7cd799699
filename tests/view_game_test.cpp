// The whole game on the memory terminal's window, drawn by the game's own view: its questions
// laid out with the frame, a resize meanwhile, and the comforts of the full screen (travel,
// clicks, the help and the history), played in the main loop.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/view/key_help.h"
#include "game/world/tiles.h"
#include "screen/grid.h"
#include "tests/support.h"
#include "tests/view_grids.h"

namespace {

using namespace view_grids;
using screen::Colour;

// The screens drawn while an answer was asked for on the main loop's frame (its map shown).
std::vector<std::string> Framed_Questions() {
  std::vector<std::string> screens;
  for (const Grid& grid : console::testing::drawings())
    if (grid.cursor_visible() && Shows(grid, "@")) screens.push_back(Screen_Of(grid));
  return screens;
}

// The game on a window of this size, reading `input`, at the rock with the pick axe; with the
// mouse's clicks unless `clicks` is false (--no-mouse).
void Window_At_Rock(int columns, int rows, std::string_view input, bool clicks = true) {
  Fresh_Game(input);
  console::testing::use_window(columns, rows);
  use_game_screen(clicks);
  ASSERT_TRUE(console::full_screen());
  console::testing::keep_drawings();
  Place_Player(2, At_X - 1, At_Y);
  std::strcpy(G.Player_Name, "Bob");
  G.pickaxe_answer = 1;
}

TEST(ViewGame, AtARockAt80x24TheSkillsAndTheQuestionShowTogether) {
  Window_At_Rock(80, 24, "w" + std::string(keys::Right) + std::string(keys::Right));
  Game_Mechanics();
  std::vector<std::string> framed_questions = Framed_Questions();
  ASSERT_EQ(framed_questions.size(), 1u);
  const std::string& screen = framed_questions[0];
  EXPECT_TRUE(Shows(screen, "#      @M")) << screen;
  EXPECT_TRUE(Shows(screen, "Bob") && Shows(screen, "Health: 10")) << screen;
  for (const char* skill : {"Health", "Attack", "Defence", "Mining", "Fishing", "Woodcutting",
                            "Fire Making", "Cooking"})
    EXPECT_TRUE(Shows(screen, std::string(skill) + " Level: 1  Till next level: 0/8")) << screen;
  EXPECT_TRUE(Shows(screen, "\n1 2 answer  Esc none\n")) << "the key-help line" << screen;
  EXPECT_TRUE(Shows(screen, "Would you like to mine?\n1 yes, 2 no\n")) << screen;
}

// What a turn said stays in the pane until the player's next key: the burn at the fire, at 80x24
// with every panel shown; the key after it, even one that does nothing, clears it. At the question
// itself nothing shows twice.
TEST(ViewGame, AResultStaysUntilTheNextKey) {
  Window_At_Rock(80, 24, std::string(keys::Right) + "3\n");
  G.Map[At_Y][At_X] = 'F';
  G.Show_Item = G.Show_Skill = G.Show_Location = 1;
  console::testing::idle(3000);
  console::testing::feed("x");
  console::testing::idle(1000);  // the drawing after the key, while the next is awaited
  console::testing::feed("x");
  Game_Mechanics();
  const auto& drawings = console::testing::drawings();
  auto burned = std::find_if(drawings.rbegin(), drawings.rend(),
                             [](const Grid& grid) { return Shows(grid, "You have been burned."); });
  ASSERT_NE(burned, drawings.rend());
  ASSERT_NE(burned, drawings.rbegin()) << "a drawing after the next key";
  const std::string screen = Screen_Of(*burned);
  // Two of its lines and the count of the others, as the panels leave room for.
  for (const char* shown : {"You have been burned.", "... 2 more lines: Ctrl-P", "Cooking Level",
                            "28 inventory spaces free"})
    EXPECT_TRUE(Shows(screen, shown)) << shown << "\n" << screen;
  EXPECT_FALSE(burned->cursor_visible()) << "the map's key wait\n" << screen;
  EXPECT_EQ(At_Cells(*burned).size(), 1u) << screen;
  EXPECT_FALSE(Shows(drawings.back(), "burned")) << Screen_Of(drawings.back());
  for (const std::string& question : Framed_Questions()) {
    EXPECT_EQ(question.find("with the fire?"), question.rfind("with the fire?")) << question;
  }
}

// A resize while the question waits lays the same page out again for the new window.
TEST(ViewGame, AResizeLaysTheQuestionOutAgain) {
  Window_At_Rock(120, 40, "w" + std::string(keys::Right) + std::string(keys::Right));
  console::testing::use_window(40, 15);
  Game_Mechanics();
  std::vector<std::string> framed_questions = Framed_Questions();
  ASSERT_GE(framed_questions.size(), 2u);
  for (const std::string& screen : framed_questions) {
    EXPECT_TRUE(Shows(screen, "@")) << screen;
    EXPECT_TRUE(Shows(screen, "1 yes, 2 no")) << screen;
  }
  EXPECT_TRUE(Shows(framed_questions.front(), "Cooking Level"));
  EXPECT_EQ(console::testing::shown().columns(), 40);
}

// A read whose value is never used takes one key on the window, whatever the key; the pipe reads
// a number there (and the answer fields keep what the pipe tests expect).
TEST(ViewGame, AnyKeyTakesOneKeyOnTheWindow) {
  // The gamble's "Press any key to continue...": Space, then 2 stops the gamble.
  Fresh_Game("1\nBob\n1\n 2\n");
  console::testing::use_window(80, 24);
  use_game_screen();
  Start_Menu();
  EXPECT_EQ(G.money, 25);
  EXPECT_EQ(G.choice, 2);  // a number read there would have taken the 2
  // "You have been burned.": x goes on, then q shows the items.
  Window_At_Rock(80, 24, std::string(keys::Right) + "3\nxq");
  G.Map[At_Y][At_X] = 'F';
  Game_Mechanics();
  EXPECT_EQ(G.Show_Item, 1);
}

// ---- The comforts of the full screen, played in the main loop.

// A new character at area 1's start, on a window.
void Window_At_Start(std::string_view input, int columns = 80, int rows = 24) {
  Fresh_Game(input);
  said::history().clear();
  console::testing::use_window(columns, rows);
  use_game_screen();
  console::testing::keep_drawings();
  Place_Player(1, 1, 1);
  std::strcpy(G.Player_Name, "Bob");
}

// `>` walks area 1's 18 steps to the way on and through it, a drawing each step, and asks
// nothing; at 20 to 40 steps a second: not there after the time 40 a second would take, there
// after the time of 20 a second.
TEST(Comforts, TravelReachesTheWayOnDrawnStepByStep) {
  Window_At_Start(">");
  console::testing::idle(10'000);  // the input's end would stop travel
  Game_Mechanics();
  EXPECT_EQ(G.Level_Sel, 2);
  EXPECT_EQ(said::history().total(), 0) << "no question";
  int steps = 0;
  std::pair<int, int> last{-1, -1};
  for (const Grid& grid : console::testing::drawings()) {
    auto at = At_Cells(grid);
    if (at.size() == 1 && at[0] != last) ++steps;
    if (at.size() == 1) last = at[0];
  }
  EXPECT_GE(steps, 18) << "each step drawn";

  for (auto [ms, arrived] : {std::pair{17 * 1000 / 40, false}, {18 * 1000 / 20, true}}) {
    SCOPED_TRACE(ms);
    Window_At_Start(">");
    console::testing::idle(ms);
    console::testing::feed("x");
    Game_Mechanics();
    EXPECT_EQ(G.Level_Sel == 2, arrived);
  }
}

// What is no key (a sequence the game names no key for, a reply of the terminal's, a mouse report
// it does not act on) does not stop travel.
TEST(Comforts, WhatIsNoKeyDoesNotStopTravel) {
  const std::pair<const char*, std::string> no_keys[] = {
      {"F1", "\x1bOP"},
      {"ctrl-right", "\x1b[1;5C"},
      {"a background colour reply", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
      {"a DA1 reply", "\x1b[?62;22c"},
      {"a button let go", "\x1b[<0;9;8m"},
      {"a click outside the window", "\x1b[M !\xff"},
  };
  for (const auto& [what, no_key] : no_keys) {
    SCOPED_TRACE(what);
    Window_At_Start(">");
    console::testing::idle(100);
    console::testing::feed(no_key);
    console::testing::idle(10'000);
    Game_Mechanics();
    EXPECT_EQ(G.Level_Sel, 2);
  }
}

// A key pressed during travel stops it and does nothing else: an arrow there leaves the @ where
// an ignored key would. A stop (Ctrl-Z, then fg) stops it there too.
TEST(Comforts, AKeyOrAStopEndsTravelAndDoesNothingElse) {
  struct Case {
    const char* what;
    void (*meanwhile)();
  };
  const Case cases[] = {
      {"an arrow", [] { console::testing::feed(keys::Down); }},
      {"an ignored key", [] { console::testing::feed("x"); }},
      {"a stop",
       [] {
         console::testing::stop();
         console::testing::idle(10'000);  // the input's end would stop travel
       }},
  };
  std::vector<std::pair<int, int>> stopped;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window_At_Start(">");
    console::testing::idle(100);
    c.meanwhile();
    Game_Mechanics();
    EXPECT_EQ(G.Level_Sel, 1);
    stopped.emplace_back(G.x, G.y);
    EXPECT_EQ(stopped.back(), stopped.front());
  }
  EXPECT_NE(stopped[0], std::make_pair(1, 1)) << "travel had begun";
}

// No way back from area 1, none into the wall: the key-help line says so until the next key,
// and nothing moves. A click beside the map is no travel, and says nothing.
TEST(Comforts, NoRouteIsSaidInPlaceOfTheKeyHelp) {
  const std::pair<const char*, bool> cases[] = {
      {"<", true},
      {"\x1b[<0;1;1M", true},    // the wall at the map's corner
      {"\x1b[<0;60;2M", false},  // the panels
  };
  for (auto [keys_typed, no_way] : cases) {
    SCOPED_TRACE(keys_typed);
    Window_At_Start(keys_typed);
    Game_Mechanics();
    EXPECT_EQ(std::make_pair(G.x, G.y), std::make_pair(1, 1));
    EXPECT_EQ(Shows(console::testing::screen(), "No way there"), no_way)
        << console::testing::screen();
  }
  Window_At_Start("<x");
  Game_Mechanics();
  EXPECT_FALSE(Shows(console::testing::screen(), "No way there"));
  EXPECT_TRUE(Shows(console::testing::screen(), std::string(view::key_help(80))));
}

// A click on the rock walks next to it and into it: the mining question, from the SGR report or
// the old-style one. A click on a wall, on the panels, on the key help or outside the window does
// nothing, nor does any click without the mouse asked for; the button's release is no key.
TEST(Comforts, AClickOnARockBringsTheMiningQuestion) {
  // The rock two cells right of the @, at window cell (8, 7) with the whole map shown: 1-based.
  const std::pair<const char*, std::string> clicks[] = {
      {"SGR", "\x1b[<0;9;8M\x1b[<0;9;8m"},
      {"old-style: 32 + button, column, row", "\x1b[M )(\x1b[M#)("},
  };
  for (const auto& [what, click] : clicks) {
    SCOPED_TRACE(what);
    Window_At_Rock(80, 24, click);
    console::testing::idle(1000);
    console::testing::feed("2\n");
    Game_Mechanics();
    std::vector<std::string> framed_questions = Framed_Questions();
    EXPECT_EQ(framed_questions.size(), 1u);
    if (framed_questions.size() != 1) continue;
    EXPECT_TRUE(Shows(framed_questions[0], "#      @M")) << framed_questions[0];
    EXPECT_TRUE(Shows(framed_questions[0], "Would you like to mine?")) << framed_questions[0];
  }

  struct Nowhere {
    const char* what;
    std::string bytes;
    bool clicks = true;  // the mouse asked for
  };
  const Nowhere nowhere[] = {
      {"a wall", "\x1b[<0;1;1M"},
      {"the panels", "\x1b[<0;60;2M"},
      {"the key help", "\x1b[<0;3;22M"},
      {"the right button", "\x1b[<2;9;8M"},
      {"a column past the window that wraps to the rock's", "\x1b[<0;65545;8M"},
      {"a row past the window that wraps to the rock's", "\x1b[<0;9;65544M"},
      {"the rock, without the mouse", clicks[0].second, false},
      {"the rock, old-style, without the mouse", clicks[1].second, false},
  };
  for (const Nowhere& click : nowhere) {
    SCOPED_TRACE(click.what);
    Window_At_Rock(80, 24, click.bytes, click.clicks);
    console::testing::idle(1000);
    Game_Mechanics();
    EXPECT_EQ(std::make_pair(G.x, G.y), std::make_pair(At_X - 1, At_Y));
    EXPECT_TRUE(Framed_Questions().empty());
  }
}

// On a pipe none of it: the same bytes walk nowhere and ask nothing.
TEST(Comforts, NotOnAPipe) {
  Fresh_Game(">hjkl?\x10\x1b[<0;9;8M");
  Place_Player(1, 1, 1);
  Game_Mechanics();
  EXPECT_EQ(std::make_pair(G.x, G.y), std::make_pair(1, 1));
  EXPECT_EQ(G.Level_Sel, 1);
}

// `?` shows the help with the legend's tiles in their colours; another key brings the map back as
// it was. The wheel scrolls it.
TEST(Comforts, HelpShowsTheLegendAndAnyKeyReturns) {
  Window_At_Start("?\x1b[F\x1b[<64;1;1Mx");
  Game_Mechanics();
  const auto& drawings = console::testing::drawings();
  ASSERT_GE(drawings.size(), 5u);
  const Grid& top = drawings[drawings.size() - 4];
  const Grid& end = drawings[drawings.size() - 3];
  const Grid& scrolled = drawings[drawings.size() - 2];
  EXPECT_TRUE(Shows(top, "Keys")) << Screen_Of(top);
  EXPECT_TRUE(Shows(top, "other keys: game"));
  EXPECT_TRUE(Shows(end, "Save.txt in the working directory")) << Screen_Of(end);
  int character = Row_Of(end, "&  a character");
  ASSERT_GE(character, 0) << Screen_Of(end);
  // In the colour the console chose for characters on its terminal, as on the map.
  Colour inks[screen::Max_Inks];
  screen::choose_inks(tiles::Palette, {screen::Depth::Colours_16}, inks);
  EXPECT_EQ(end.at(character, 2).colour, inks[tiles::of('&').ink]);
  EXPECT_NE(end.at(character, 2).colour, Colour::Default);
  EXPECT_EQ(end.at(character, 5).colour, Colour::Default);
  EXPECT_EQ(Row_Of(scrolled, "&  a character"), character + 3) << "the wheel scrolls three lines";
  EXPECT_EQ(Rows_Of(drawings.back()), Rows_Of(drawings.front())) << "the game as it was";
}

// The help tells what holds where the game runs, from the facts --help and the manual page tell:
// where the save is, and on the page the phone's bar of keys.
TEST(Comforts, HelpTellsWhatHoldsWhereTheGameRuns) {
  struct Case {
    cli::Where where;
    std::vector<std::string> told, not_told;
  };
  const std::string working_directory = "keeps Save.txt in the working directory";
  const std::string data_folder = "~/.local/share/ferrowmoor/";
  const std::string windows = "keeps Save.txt in the folder it was started from";
  const std::string browser = "keeps Save.txt in the browser's storage";
  const std::string bar = "a bar of keys under the terminal";
  const Case cases[] = {
      {cli::Build_Folder, {working_directory}, {data_folder, windows, browser, bar}},
      {cli::Installed, {data_folder, "XDG_DATA_HOME"}, {working_directory, windows, browser, bar}},
      {cli::Windows, {windows}, {working_directory, data_folder, browser, bar}},
      {cli::Browser,
       {browser, "Download Save.txt", "Upload Save.txt", bar},
       {working_directory, data_folder, windows}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Window_At_Start("?x", 300, 200);
    use_game_screen(true, c.where);
    Game_Mechanics();
    auto help =
        std::find_if(console::testing::drawings().begin(), console::testing::drawings().end(),
                     [](const Grid& grid) { return Shows(grid, "other keys: game"); });
    ASSERT_NE(help, console::testing::drawings().end());
    const std::string screen = Screen_Of(*help);
    for (const std::string& text : c.told)
      EXPECT_TRUE(Shows(screen, text)) << text << "\n" << screen;
    for (const std::string& text : c.not_told)
      EXPECT_FALSE(Shows(screen, text)) << text << "\n" << screen;
    for (const char* key : {"Q, W, E", "Ctrl-P", "h, j, k, l", "a click on the map"})
      EXPECT_TRUE(Shows(screen, key)) << key;
  }
}

// The help wraps to the window: from 40 columns up every word of it shows whole, in order, as on
// a window wide enough for its longest line.
TEST(Comforts, HelpWrapsWithNothingCut) {
  auto words_of_help = [](int columns) {
    Window_At_Start("?x", columns, 200);
    Game_Mechanics();
    std::vector<std::string> words;
    for (const Grid& drawing : console::testing::drawings()) {
      if (!Shows(drawing, "other keys: game")) continue;
      std::vector<std::string> rows = Rows_Of(drawing);
      rows.pop_back();  // the status line
      for (const std::string& row : rows) {
        std::istringstream in(row);
        for (std::string word; in >> word;) words.push_back(word);
      }
      break;
    }
    return words;
  };
  const std::vector<std::string> whole = words_of_help(300);
  ASSERT_FALSE(whole.empty());
  for (int columns : {40, 47, 59, 80, 120}) {
    SCOPED_TRACE(columns);
    EXPECT_EQ(words_of_help(columns), whole);
  }
}

// Ctrl-P shows what the game said, the newest at the bottom, opened at the end.
TEST(Comforts, HistoryShowsWhatWasSaid) {
  Window_At_Rock(80, 24, std::string(keys::Right) + "3\nx\x10");
  said::history().clear();
  G.Map[At_Y][At_X] = 'F';
  Game_Mechanics();
  auto shown =
      std::find_if(console::testing::drawings().begin(), console::testing::drawings().end(),
                   [](const Grid& grid) { return Shows(grid, "other keys: game"); });
  ASSERT_NE(shown, console::testing::drawings().end());
  const Grid& history = *shown;
  int burned = Row_Of(history, "You have been burned.");
  ASSERT_GE(burned, 0) << Screen_Of(history);
  EXPECT_LT(Row_Of(history, "1 extinguish, 2 cook"), burned) << Screen_Of(history);
}

// The record keeps the last 2000 lines, oldest first, and answers after their questions.
TEST(Comforts, HistoryKeepsTheLastLines) {
  said::History& kept = said::history();
  kept.clear();
  kept.add("Make your choice: ");
  kept.add("");
  kept.add("\n\n");
  for (int i = 0; i < 2100; ++i) kept.add("line " + std::to_string(i) + "\n");
  EXPECT_EQ(kept.count(), 2000);
  EXPECT_EQ(kept.total(), 2101);
  EXPECT_EQ(kept[0], "line 100");
  EXPECT_EQ(kept[1999], "line 2099");
  kept.clear();
  console::testing::begin("7\n");
  kept.add("How many? ");
  EXPECT_EQ(said::read_int({console::Offer::Number}), 7);
  ASSERT_EQ(kept.count(), 1);
  EXPECT_EQ(kept[0], "How many? 7");
  // A line past its room is cut, never inside a character.
  kept.clear();
  kept.add(std::string(said::History::Line_Room - 1, 'a') + "\xc3\xa9 and more\n");
  EXPECT_EQ(kept[0], std::string(said::History::Line_Room - 1, 'a'));
}

}  // namespace
