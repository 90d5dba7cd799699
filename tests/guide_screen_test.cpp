// The guide on a terminal's full screen, on the memory backend's window: the menu answered with
// one key, each page in a pager, q and Escape at the menu leaving the guide.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "guide/guide.h"
#include "pager/pager.h"
#include "screen/grid.h"
#include "screen/text.h"
#include "tests/support.h"

namespace {

constexpr std::string_view Page_Up = "\x1b[5~", Page_Down = "\x1b[6~", Home = "\x1b[H",
                           End = "\x1b[F", Space = " ";

const std::string Keys = "  Up Down PgUp PgDn Space Home End scroll  other keys: menu";
const std::string Menu_Top = "What would you like to see?";
const std::string Menu_Keys = "Press 1 to 4 for a page  q or Esc: quit";

struct Shown {
  int status = -1;
  std::vector<std::string> rows;  // what the window shows, without trailing blanks
  bool input_left = false;        // the guide stopped before the input's end
  std::string written;            // every byte sent to the terminal
};

const std::string Menu_Text =
    "What would you like to see?\n\n1 = Wood/Firemaking\n2 = Fish/Cooking\n3 = Ore\n"
    "4 = Level Up Guide\n";

// The window's rows, without their trailing blanks.
std::vector<std::string> Window_Rows() {
  std::vector<std::string> rows = Lines_Of(console::testing::screen());
  for (std::string& row : rows) row.erase(row.find_last_not_of(' ') + 1);
  return rows;
}

// The guide on a window of this size, typed `input`, until it ends.
Shown Guide_On_Window(int columns, int rows, std::string_view input) {
  console::testing::begin(input);
  console::testing::use_window(columns, rows);
  use_guide_screen();
  Shown run;
  if (!console::full_screen()) return run;
  run.status = guide_menu();
  run.written = console::testing::output();
  run.rows = Window_Rows();
  run.input_left = !console::out_of_input();
  return run;
}

std::string Typed(std::initializer_list<std::string_view> parts) {
  std::string all;
  for (std::string_view part : parts) all += part;
  return all;
}

// Page 1 has 44 lines (the empty one after its last row is not shown): at 80x24 the window shows
// 23 of them above the rows line, and at the end line 22, "Level 30:", is at its top.
TEST(GuideScreen, PagerScrollsWithinThePage) {
  struct Case {
    const char* what;
    int columns, rows;
    std::string input;
    std::string top, bottom;  // the window's first and last rows
  };
  const Case cases[] = {
      {"opens at its top with its heading", 80, 24, "1\n",
       "Wood/Firemaking:", "rows 1–23 of 44" + Keys},
      {"PgDn reaches the last row", 80, 24, Typed({"1\n", Page_Down}),
       "Level 30:", "rows 22–44 of 44" + Keys},
      {"PgDn at the end stays", 80, 24, Typed({"1\n", Page_Down, Page_Down}),
       "Level 30:", "rows 22–44 of 44" + Keys},
      {"PgUp from the end goes back a window", 80, 24, Typed({"1\n", End, Page_Up}),
       "Wood/Firemaking:", "rows 1–23 of 44" + Keys},
      {"End, then Home", 80, 24, Typed({"1\n", End, Home}),
       "Wood/Firemaking:", "rows 1–23 of 44" + Keys},
      {"Up at the top stays", 80, 24, Typed({"1\n", keys::Up, keys::Up}),
       "Wood/Firemaking:", "rows 1–23 of 44" + Keys},
      {"Down moves one row", 80, 24, Typed({"1\n", keys::Down}), "", "rows 2–24 of 44" + Keys},
      {"Down at the end stays", 80, 24, Typed({"1\n", End, keys::Down}),
       "Level 30:", "rows 22–44 of 44" + Keys},
      {"Up from the end moves one row", 80, 24, Typed({"1\n", End, keys::Up}), "",
       "rows 21–43 of 44" + Keys},
      {"Space pages on", 80, 24, Typed({"4\n", Space}), "Level: 11 = 20 EXP",
       "rows 24–46 of 202" + Keys},
      {"End of the longest page", 80, 24, Typed({"4\n", End}), "Level: 89 = 164837 EXP",
       "rows 180–202 of 202" + Keys},
      {"the ore page's last row", 80, 24, Typed({"3\n", End}),
       "Level 30:", "rows 28–50 of 50" + Keys},
      {"a page that fits scrolls nowhere", 80, 60, Typed({"2\n", Page_Down, keys::Down}),
       "Fish/Cooking:", "rows 1–53 of 53" + Keys},
      {"a window too narrow for every key", 34, 6, "2\n",
       "Fish/Cooking:", "rows 1–5 of 53  other keys: menu"},
      {"a window too narrow for any key", 30, 6, "2\n", "Fish/Cooking:", "rows 1–5 of 53"},
      {"two rows: one line and the rows line", 80, 2,
       Typed({"1\n", Page_Down, Page_Down, Page_Down}), "Level 1:", "rows 4–4 of 44" + Keys},
      {"one row: the line alone, no rows line", 80, 1, "1\n",
       "Wood/Firemaking:", "Wood/Firemaking:"},
      {"one row, at the end", 80, 1, Typed({"1\n", End}), "Crystal Logs, 14 Exp each",
       "Crystal Logs, 14 Exp each"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown run = Guide_On_Window(c.columns, c.rows, c.input);
    ASSERT_EQ(run.rows.size(), static_cast<std::size_t>(c.rows));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.rows.front(), c.top);
    EXPECT_EQ(run.rows.back(), c.bottom);
    EXPECT_FALSE(console::testing::shown().cursor_visible());
  }
}

// A table wider than the window (page 1's widest row takes 28 columns) is not wrapped: Left and
// Right scroll it by half a window, never past either edge, and stay in the pager; where the
// table fits, they return to the menu as any other key.
TEST(GuideScreen, WideTablesScrollSideways) {
  struct Case {
    const char* what;
    int columns;
    std::string input;
    std::string top, bottom;  // the window's first and last rows
  };
  const Case cases[] = {
      {"opens at the left edge, saying it scrolls", 20, "1\n",
       "Wood/Firemaking:", "Left Right: sideways"},
      {"Right: as far as the widest row's end", 20, Typed({"1\n", keys::Right}),
       "emaking:", "Left Right: sideways"},
      {"Right at the right edge stays", 20, Typed({"1\n", keys::Right, keys::Right}),
       "emaking:", "Left Right: sideways"},
      {"Left back to the left edge", 20, Typed({"1\n", keys::Right, keys::Left}),
       "Wood/Firemaking:", "Left Right: sideways"},
      {"Left at the left edge stays", 20, Typed({"1\n", keys::Left}),
       "Wood/Firemaking:", "Left Right: sideways"},
      {"a table that fits: Left is the menu's", 40, Typed({"1\n", keys::Left}), Menu_Top,
       Menu_Keys},
      {"a table that fits: Right is the menu's", 28, Typed({"3\n", keys::Right}), Menu_Top,
       "1 to 4: page  q Esc: quit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown run = Guide_On_Window(c.columns, 24, c.input);
    ASSERT_EQ(run.rows.size(), 24u);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.rows.front(), c.top);
    EXPECT_EQ(run.rows.back(), c.bottom);
  }
  // Down the page, the rows show from the same column: "Level 30:" and "Crystal Logs, 14 Exp
  // each" from their ninth.
  Shown run = Guide_On_Window(20, 24, Typed({"1\n", keys::Right, End}));
  ASSERT_EQ(run.rows.size(), 24u);
  EXPECT_EQ(run.rows[0], ":");
  EXPECT_EQ(run.rows[22], "Logs, 14 Exp each");
}

// The page's lines stand in order under its heading, as a pipe gets them.
TEST(GuideScreen, PageShowsItsLinesInOrder) {
  Shown run = Guide_On_Window(80, 24, "1\n");
  const std::vector<std::string> expected = {
      "Wood/Firemaking:",      "", "",         "Level 1:",
      "Wood Logs, 1 Exp each", "", "Level 5:", "Oak Logs, 2 Exp each"};
  ASSERT_GE(run.rows.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(run.rows.begin(), run.rows.begin() + 8), expected);
  EXPECT_EQ(run.rows[22], "Arctic Pine Logs, 7 Exp each");
}

// Any key but the pager's own goes back to the menu, as the key wait did; only at the menu do q
// and Escape leave the guide. A sequence the console names no key for is no key: the page stays,
// and so does the Enter typed by habit after the menu's key (an Enter after another key is one).
TEST(GuideScreen, OtherKeysReturnToTheMenu) {
  const std::string_view keys[] = {"x",        "\n",        "q",       keys::Escape,
                                   keys::Left, keys::Right, keys::Tab, "é"};
  for (std::string_view key : keys) {
    SCOPED_TRACE(testing::PrintToString(std::string(key)));
    Shown run = Guide_On_Window(80, 24, Typed({"1\n", key}));
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.rows.size(), 24u);
    EXPECT_EQ(run.rows[0], Menu_Top);
    EXPECT_EQ(run.rows[6], "") << "no answer typed yet";
    EXPECT_EQ(run.rows[23], Menu_Keys);
  }
  Shown run = Guide_On_Window(80, 24, Typed({"1\n", "\x1b[2~", "\x1bOP"}));  // Insert, F1
  ASSERT_EQ(run.rows.size(), 24u);
  EXPECT_EQ(run.rows[0], "Wood/Firemaking:");
}

TEST(GuideScreen, QOrEscapeAtTheMenuLeaves) {
  struct Case {
    const char* what;
    std::string input;
  };
  const Case cases[] = {
      {"q", "q1\n"},
      {"Q", "Q1\n"},
      {"Escape",
       "\x1b"
       "1\n"},
      {"q after a digit not offered", "7q1\n"},
      {"Escape after a digit not offered",
       "7\x1b"
       "1\n"},
      {"q after a page", Typed({"1\n", "x", "q", "1\n"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown run = Guide_On_Window(80, 24, c.input);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.input_left) << "left at the key, not at the input's end";
    ASSERT_EQ(run.rows.size(), 24u);
    EXPECT_EQ(run.rows[0], Menu_Top);
  }
  // A lone Escape, the last thing typed, is the Escape key.
  Shown run = Guide_On_Window(80, 24, "\x1b");
  EXPECT_EQ(run.status, 0);
}

// The menu as the view lays it out while an answer is typed: the answer after the menu, the
// cursor after it, the keys on the last row when a row is left for them; a window too short for
// the menu shows the rows with the answer.
TEST(GuideScreen, MenuLayout) {
  struct Case {
    const char* what;
    int columns, rows;
    std::string typed;
    std::vector<std::string> shown;
    int cursor_row, cursor_column;
  };
  const std::vector<std::string> menu = {Menu_Top,           "",        "1 = Wood/Firemaking",
                                         "2 = Fish/Cooking", "3 = Ore", "4 = Level Up Guide"};
  auto with = [](std::vector<std::string> rows, const std::vector<std::string>& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
  };
  const Case cases[] = {
      {"nothing typed yet", 80, 9, "", with(menu, {"", "", Menu_Keys}), 6, 0},
      {"an answer on its way", 80, 9, "12", with(menu, {"12", "", Menu_Keys}), 6, 2},
      {"no row left for the keys", 80, 7, "3", with(menu, {"3"}), 6, 1},
      {"a window shorter than the menu",
       80,
       4,
       "3",
       {"2 = Fish/Cooking", "3 = Ore", "4 = Level Up Guide", "3"},
       3,
       1},
      {"a narrow window: its lines wrap, the keys said short", 20, 11, "",
       with({"What would you like", "to see?", "", "1 = Wood/Firemaking", "2 = Fish/Cooking",
             "3 = Ore", "4 = Level Up Guide"},
            {"", "", "", "q or Esc: quit"}),
       7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = Menu_Text + c.typed;
    screen::Grid grid;
    grid.reset(c.columns, c.rows);
    lay_out_menu(console::Page{text, true}, grid);
    EXPECT_EQ(Rows_Of(grid), c.shown);
    EXPECT_TRUE(grid.cursor_visible());
    EXPECT_EQ(grid.cursor_row(), c.cursor_row);
    EXPECT_EQ(grid.cursor_column(), c.cursor_column);
  }
}

// The menu takes one key: a page's digit opens it at once (the Enter typed after it by habit is
// no key in the pager), keys that are no digit do nothing, and a digit that names no page brings
// the menu back.
TEST(GuideScreen, MenuAnswers) {
  struct Case {
    const char* what;
    std::string input;
    std::string top;  // the window's first row
  };
  const Case cases[] = {
      {"a page's digit alone", "3", "Ore:"},
      {"a page's digit and Enter", "3\n", "Ore:"},
      {"arrows, Backspace, blanks and Enter do nothing",
       "\x1b[A\x1b[D\x7f \n"
       "2",
       "Fish/Cooking:"},
      {"a digit not offered", "7", Menu_Top},
      {"a digit not offered, then a page's", "0\n4", "Level UP Guide:"},
      {"letters", "abc\n", Menu_Top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shown run = Guide_On_Window(80, 24, c.input);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.rows.size(), 24u);
    EXPECT_EQ(run.rows[0], c.top);
  }
}

// A window made larger at the page's end shows more of it, and the keys scroll from what it
// shows: Up moves at once, with nothing left over from the smaller window.
TEST(GuideScreen, ResizedWindowKeepsThePageInView) {
  console::testing::begin(Typed({"1\n", End}));
  console::testing::use_window(80, 24);
  use_guide_screen();
  console::testing::use_window(80, 40);
  console::testing::feed(keys::Up);
  EXPECT_EQ(guide_menu(), 0);
  std::vector<std::string> rows = Window_Rows();
  ASSERT_EQ(rows.size(), 40u);
  EXPECT_EQ(rows.back(), "rows 5–43 of 44" + Keys);
}

// The full screen never wipes the terminal's scrollback, whatever the guide shows.
TEST(GuideScreen, NoScrollbackErase) {
  Shown run = Guide_On_Window(80, 24, Typed({"1\n", End, "x", "4\n", Page_Down, "\n", "7\n", "q"}));
  EXPECT_EQ(run.status, 0);
  EXPECT_FALSE(run.written.empty());
  EXPECT_EQ(run.written.find("\x1b[3J"), std::string::npos);
}

// On a pipe the guide is as it always was: q and Escape at the menu are answers that are not
// numbers, and the menu comes back.
TEST(GuideScreen, OnAPipeQAndEscapeAreAnswers) {
  console::testing::begin("q\n\x1b\n");
  use_guide_screen();
  EXPECT_FALSE(console::full_screen());
  EXPECT_EQ(guide_menu(), 0);
  EXPECT_EQ(console::testing::output(), Repeat(Menu_Text + Clear_Screen, 2) + Menu_Text);
}

}  // namespace
