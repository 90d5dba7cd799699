// The pager laid out on windows of many sizes: lines wrapped at a blank with their later rows
// under their text, rows counted as shown, the top kept across a resize, and a page that is not
// wrapped scrolled sideways.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "pager/pager.h"
#include "screen/grid.h"
#include "tests/support.h"

namespace {

using console::Key;
using screen::Colour;

// Lines as the help has them: a key and its meaning; a key of three letters set apart by gaps;
// a sentence.
const std::string Walk_Line =
    "  Arrows, or h j k l   walk left, down, up, right; walk against a tile to act";
const std::string Panels_Line =
    "  Q  W  E              show or hide the items, skills and location panels";
const std::string Save_Line =
    "  Esc offers to save the game, to Save.txt in the working directory; Load Game at the start "
    "menu loads it.";
const std::string Pad(23, ' ');  // where the meanings of the keys stand

Pager Page_Of(const std::vector<std::string>& lines) {
  Pager pager;
  for (const std::string& line : lines) pager.add(line);
  return pager;
}

// The colours of the inks the pages below are drawn in.
constexpr screen::Ink Rock = 2, Monster = 3;
constexpr Colour Inks[screen::Max_Inks] = {Colour::Default, Colour::Cyan, Colour::Yellow,
                                           Colour::Red};

screen::Grid Laid_Out(const Pager& pager, int columns, int rows) {
  screen::Grid grid;
  grid.reset(columns, rows);
  lay_out_pager(pager, console::Page{{}, false, nullptr, Inks}, grid);
  return grid;
}

// The rows that show the page: all but the status line.
std::vector<std::string> Page_Rows(const Pager& pager, int columns, int rows) {
  std::vector<std::string> shown = Rows_Of(Laid_Out(pager, columns, rows));
  shown.pop_back();
  return shown;
}

std::string Status_Line(const Pager& pager, int columns, int rows) {
  return Rows_Of(Laid_Out(pager, columns, rows)).back();
}

TEST(Pager, WrapsAtABlankUnderTheLinesText) {
  struct Case {
    const char* what;
    std::string line;
    int columns;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"a key's meaning continues under the meaning",
       Walk_Line,
       40,
       {"  Arrows, or h j k l   walk left, down,", Pad + "up, right; walk",
        Pad + "against a tile to", Pad + "act"}},
      {"the same on a phone held upright",
       Walk_Line,
       47,
       {"  Arrows, or h j k l   walk left, down, up,", Pad + "right; walk against a",
        Pad + "tile to act"}},
      {"a line that fits stays whole", Walk_Line, 80, {Walk_Line}},
      {"under the text after the last gap",
       Panels_Line,
       40,
       {"  Q  W  E              show or hide the", Pad + "items, skills and",
        Pad + "location panels"}},
      {"a sentence continues under its first word",
       Save_Line,
       40,
       {"  Esc offers to save the game, to", "  Save.txt in the working directory;",
        "  Load Game at the start menu loads it."}},
      {"a sentence at 47",
       Save_Line,
       47,
       {"  Esc offers to save the game, to Save.txt in",
        "  the working directory; Load Game at the start", "  menu loads it."}},
      {"a sentence at 80",
       Save_Line,
       80,
       {"  Esc offers to save the game, to Save.txt in the working directory; Load Game",
        "  at the start menu loads it."}},
      {"a sentence at 120", Save_Line, 120, {Save_Line}},
      {"too little room under the meaning: under the first word",
       Walk_Line,
       38,
       {"  Arrows, or h j k l   walk left,", "  down, up, right; walk against a tile", "  to act"}},
      {"too little room under the first word: from the row's start",
       "  ab cd ef gh",
       8,
       {"  ab cd", "ef gh"}},
      {"a word longer than the row is cut",
       "  " + std::string(50, 'x') + " end",
       40,
       {"  " + std::string(38, 'x'), "  " + std::string(12, 'x') + " end"}},
      {"the blanks at a break show on neither row", "word1      word2", 7, {"word1", "word2"}},
      {"a line exactly as wide as the row", std::string(40, 'y'), 40, {std::string(40, 'y')}},
      {"wide characters are never halved", "日本語のテキスト", 5, {"日本", "語の", "テキ", "スト"}},
      {"an empty line is a row", "", 40, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pager pager = Page_Of({c.line});
    std::vector<std::string> shown = Page_Rows(pager, c.columns, 30);
    shown.resize(c.rows.size());
    EXPECT_EQ(shown, c.rows);
    EXPECT_EQ(pager.rows(c.columns), static_cast<int>(c.rows.size()));
  }
}

// A map tile in its colour at the start of a legend line keeps it when the line wraps, and the
// coloured bytes stay coloured on whichever row they fall. The status line is in the keys'
// colour.
TEST(Pager, ColouredSpansFollowTheirBytes) {
  Pager legend;
  legend.add("  p  a pick axe, an axe (a) or a fishing pole (f) to take", Rock, 3);
  const screen::Grid grid = Laid_Out(legend, 40, 5);
  EXPECT_EQ(Page_Rows(legend, 40, 5),
            (std::vector<std::string>{"  p  a pick axe, an axe (a) or a fishing",
                                      "     pole (f) to take", "", ""}));
  EXPECT_EQ(grid.at(0, 2).colour, Colour::Yellow);
  EXPECT_EQ(grid.at(0, 5).colour, Colour::Default);
  EXPECT_EQ(grid.at(1, 5).colour, Colour::Default);
  EXPECT_EQ(grid.at(4, 0).colour, Colour::Cyan) << "the status line";

  // "ab c" coloured, on rows of three columns: "ab", "cd", "ef".
  Pager split;
  split.add("ab cd ef", Monster, 4);
  const screen::Grid narrow = Laid_Out(split, 3, 4);
  EXPECT_EQ(Page_Rows(split, 3, 4), (std::vector<std::string>{"ab", "cd", "ef"}));
  const Colour expected[3][2] = {{Colour::Red, Colour::Red},
                                 {Colour::Red, Colour::Default},
                                 {Colour::Default, Colour::Default}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 2; ++column)
      EXPECT_EQ(narrow.at(row, column).colour, expected[row][column]) << row << "," << column;
}

// The status line counts the rows as the window shows them, wrapped.
TEST(Pager, StatusLineCountsRowsAsShown) {
  Pager pager = Page_Of({Walk_Line, Panels_Line, Save_Line});  // 4, 3 and 3 rows at 40
  pager.leave_to = "game";
  struct Case {
    const char* what;
    int columns, rows;
    std::vector<Key> keys;
    std::string status;
  };
  const Case cases[] = {
      {"at the top", 40, 5, {}, "rows 1–4 of 10  other keys: game"},
      {"one row down", 40, 5, {{Key::Down}}, "rows 2–5 of 10  other keys: game"},
      {"at the end", 40, 5, {{Key::End}}, "rows 7–10 of 10  other keys: game"},
      {"a page on, and no further than the end",
       40,
       5,
       {{Key::Page_Down}, {Key::Page_Down}},
       "rows 7–10 of 10  other keys: game"},
      {"wider: fewer rows",
       80,
       5,
       {},
       "rows 1–4 of 4  Up Down PgUp PgDn Space Home End scroll  "
       "other keys: game"},
      {"wider still",
       120,
       5,
       {},
       "rows 1–3 of 3  Up Down PgUp PgDn Space Home End scroll  "
       "other keys: game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pager.top = 0;
    for (Key key : c.keys) EXPECT_TRUE(scroll_page(pager, key, c.columns, c.rows));
    EXPECT_EQ(Status_Line(pager, c.columns, c.rows), c.status);
  }
}

// A resize wraps again and keeps the text of the top row at the top: widened, its line's first
// row; narrowed back, the row it was.
TEST(Pager, AResizeKeepsTheTopLineInView) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i)
    lines.push_back("Line " + std::to_string(i) + " says a few words, then some more of them.");
  Pager pager = Page_Of(lines);  // two rows each at 40, one at 80
  for (int i = 0; i < 13; ++i) EXPECT_TRUE(scroll_page(pager, {Key::Down}, 40, 6));
  EXPECT_EQ(Page_Rows(pager, 40, 6).front(), "of them.") << "line 7's second row";
  EXPECT_EQ(Status_Line(pager, 40, 6), "rows 14–18 of 40  other keys: menu");
  EXPECT_EQ(Page_Rows(pager, 80, 6).front(), lines[6]);
  EXPECT_EQ(Page_Rows(pager, 40, 6).front(), "of them.");
  // Scrolled at 80, the top follows its line at 40.
  EXPECT_TRUE(scroll_page(pager, {Key::Down}, 80, 6));
  EXPECT_EQ(Page_Rows(pager, 40, 6).front(), "Line 8 says a few words, then some more");
  // Near the end, a wider window shows the page's end with the top line still in it.
  EXPECT_TRUE(scroll_page(pager, {Key::End}, 40, 6));
  EXPECT_EQ(Page_Rows(pager, 40, 6).front(), "of them.") << "line 18's second row";
  std::vector<std::string> wide = Page_Rows(pager, 80, 6);
  EXPECT_EQ(wide.front(), lines[15]);
  EXPECT_EQ(wide.back(), lines[19]);
}

// A page that is not wrapped and is wider than the window scrolls sideways by half a window,
// never past either edge, and its status line says so; where it fits, Left and Right do not
// scroll it.
TEST(Pager, WidePageScrollsSideways) {
  Pager pager;
  pager.wraps = false;
  open_pager(pager, "0123456789abcdefghij\nshort\n0123456789ABCDEFGHIJ\nend\n");
  struct Case {
    const char* what;
    std::vector<Key> keys;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"opens at its left edge", {}, {"0123456789ab", "short"}},
      {"Left at the left edge stays", {{Key::Left}}, {"0123456789ab", "short"}},
      {"Right: half a window on", {{Key::Right}}, {"6789abcdefgh", ""}},
      {"Right again: no further than the right edge",
       {{Key::Right}, {Key::Right}},
       {"89abcdefghij", ""}},
      {"Right then Left", {{Key::Right}, {Key::Right}, {Key::Left}}, {"23456789abcd", "ort"}},
      {"Down keeps the column", {{Key::Right}, {Key::Down}}, {"", "6789ABCDEFGH"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_pager(pager, pager.text);
    for (Key key : c.keys) EXPECT_TRUE(scroll_page(pager, key, 12, 3));
    EXPECT_EQ(Page_Rows(pager, 12, 3), c.rows);
  }
  open_pager(pager, pager.text);
  EXPECT_FALSE(scroll_page(pager, {Key::Right}, 20, 4)) << "the page fits: Right leaves it";
  EXPECT_FALSE(scroll_page(pager, {Key::Left}, 30, 4));
  pager.wraps = true;
  EXPECT_FALSE(scroll_page(pager, {Key::Right}, 12, 4)) << "a wrapped page never scrolls sideways";

  // A wide character cut by the window's left edge is not shown.
  pager.wraps = false;
  open_pager(pager, "a日本語");
  EXPECT_TRUE(scroll_page(pager, {Key::Right}, 4, 2));
  EXPECT_EQ(Page_Rows(pager, 4, 2), std::vector<std::string>{" 本"});
}

TEST(Pager, SidewaysStatusLine) {
  Pager pager;
  pager.wraps = false;
  open_pager(pager, std::string(100, 'x') + "\ny\nz\n");
  struct Case {
    int columns;
    std::string status;
  };
  const Case cases[] = {
      {120, "rows 1–3 of 3  Up Down PgUp PgDn Space Home End scroll  other keys: menu"},
      {100, "rows 1–3 of 3  Up Down PgUp PgDn Space Home End scroll  other keys: menu"},
      {99, "rows 1–3 of 3  Up Down Left Right PgUp PgDn Space Home End scroll  other keys: menu"},
      {80, "rows 1–3 of 3  Left Right: sideways  other keys: menu"},
      {40, "rows 1–3 of 3  Left Right: sideways"},
      {30, "Left Right: sideways"},
      {10, "rows 1–3 o"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    EXPECT_EQ(Status_Line(pager, c.columns, 5), c.status);
  }
}

}  // namespace
