// The full screen on a Windows console: the grid's colours as the console's attributes, its
// cells as the console's cells, and the rectangle a drawing writes. Portable code, so these run
// on every platform's build.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/windows/cells.h"
#include "screen/grid.h"

using console::windows::ConsoleCell;
using console::windows::Palette;
using console::windows::Rect;
using screen::Colour;
using screen::Grid;

namespace {

constexpr std::uint16_t Lead = console::windows::Leading_Byte;
constexpr std::uint16_t Trail = console::windows::Trailing_Byte;

// A console window of grey on black, and one of bright white on blue.
const Palette Grey_On_Black{0x07, true};
const Palette White_On_Blue{0x1f, true};

// What a console shows after the cells of `grid` were written: every cell.
std::vector<ConsoleCell> All_Cells(const Grid& grid, const Palette& palette) {
  std::vector<ConsoleCell> cells;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.columns(); ++c)
      cells.push_back(console::windows::console_cell(grid, r, c, palette));
  return cells;
}

bool Same(const std::vector<ConsoleCell>& a, const std::vector<ConsoleCell>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].character != b[i].character || a[i].attributes != b[i].attributes) return false;
  return true;
}

}  // namespace

// The 16 colours are the console's 16 foregrounds, over the window's own background; the
// window's own attribute for the terminal's colour and whenever colours are off (NO_COLOR).
TEST(WindowsCells, EachColourIsTheConsolesForegroundOverItsBackground) {
  const struct {
    Colour colour;
    std::uint16_t foreground;
  } cases[] = {
      {Colour::Black, 0x0},        {Colour::Red, 0x4},
      {Colour::Green, 0x2},        {Colour::Yellow, 0x6},
      {Colour::Blue, 0x1},         {Colour::Magenta, 0x5},
      {Colour::Cyan, 0x3},         {Colour::White, 0x7},
      {Colour::Bright_Black, 0x8}, {Colour::Bright_Red, 0xc},
      {Colour::Bright_Green, 0xa}, {Colour::Bright_Yellow, 0xe},
      {Colour::Bright_Blue, 0x9},  {Colour::Bright_Magenta, 0xd},
      {Colour::Bright_Cyan, 0xb},  {Colour::Bright_White, 0xf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour.number());
    EXPECT_EQ(console::windows::attribute(c.colour, Grey_On_Black), c.foreground);
    EXPECT_EQ(console::windows::attribute(c.colour, White_On_Blue), 0x10 | c.foreground);
    EXPECT_EQ(console::windows::attribute(c.colour, Palette{0x1f, false}), 0x1f);
  }
  EXPECT_EQ(console::windows::attribute(Colour::Default, Grey_On_Black), 0x07);
  EXPECT_EQ(console::windows::attribute(Colour::Default, White_On_Blue), 0x1f);
}

// A console's colours are those of its colour table, which it numbers by its attributes' bits
// (blue 1, green 2, red 4) where terminals number them red 1, green 2, blue 4; its background is
// the one its attributes name.
TEST(WindowsCells, TheConsolesColourTableGivesItsColours) {
  // Windows' classic table, as COLORREF (0x00BBGGRR), in the console's order.
  const std::uint32_t classic[16] = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
      0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
  };
  screen::TerminalColours colours = console::windows::console_colours(classic, 0x07);
  EXPECT_EQ(colours.depth, screen::Depth::Colours_16);
  EXPECT_EQ(colours.background, screen::rgb(0x000000));
  EXPECT_EQ(colours.standard[1], screen::rgb(0x800000)) << "red: the console's 4";
  EXPECT_EQ(colours.standard[4], screen::rgb(0x000080)) << "blue: the console's 1";
  EXPECT_EQ(colours.standard[6], screen::rgb(0x008080)) << "cyan: the console's 3";
  EXPECT_EQ(colours.standard[12], screen::rgb(0x0000ff)) << "bright blue: the console's 9";
  EXPECT_EQ(colours.standard[15], screen::rgb(0xffffff));
  EXPECT_EQ(colours.own, 7) << "grey on black: the console's 7 is the terminals' 7";
  EXPECT_EQ(console::windows::console_colours(classic, 0x09).own, 12)
      << "the console's bright blue";
  // Black on white: the background is the table's 15.
  EXPECT_EQ(console::windows::console_colours(classic, 0xf0).background, screen::rgb(0xffffff));
  EXPECT_EQ(console::windows::console_colours(classic, 0x1f).background, screen::rgb(0x000080));
  // A table of zeros (wine's console) tells nothing: the classic table stands for it, not 16
  // colours that vanish on the background.
  const std::uint32_t zeros[16] = {};
  for (std::uint16_t attributes : {0x07, 0xf0}) {
    screen::TerminalColours told = console::windows::console_colours(classic, attributes),
                            untold = console::windows::console_colours(zeros, attributes);
    EXPECT_EQ(untold.background, told.background);
    EXPECT_TRUE(untold.standard == told.standard);
  }
}

TEST(WindowsCells, CellsHoldTheirCharacterInUtf16) {
  Grid grid;
  grid.reset(12, 1);
  // 日 and 😀 are wide; 😀 and 𝄞 are beyond UTF-16's single units.
  int end = grid.put(0, 0, "aé日😀±", Colour::Red);
  ASSERT_EQ(end, 7);
  grid.set(0, 8, U'𝄞', Colour::Green);
  const struct {
    int column;
    char16_t character;
    std::uint16_t attributes;
  } cases[] = {
      {0, u'a', 0x4},
      {1, u'\u00e9', 0x4},
      {2, u'\u65e5', 0x4 | Lead},   // both halves hold the character, marked as the console
      {3, u'\u65e5', 0x4 | Trail},  // reports them
      {4, u'\ufffd', 0x4},          // the emoji keeps its two columns: a stand-in and a blank
      {5, u' ', 0x4},
      {6, u'\u00b1', 0x4},
      {7, u' ', 0x7},
      {8, u'\ufffd', 0x2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    ConsoleCell cell = console::windows::console_cell(grid, 0, c.column, Grey_On_Black);
    EXPECT_EQ(cell.character, c.character);
    EXPECT_EQ(cell.attributes, c.attributes);
  }
}

// Only the rectangle of cells that changed is written, and writing it into what the window
// showed gives what the new grid shows, cell for cell.
TEST(WindowsCells, TheChangedRectangleHoldsEveryChangeAndCutsNoWideCharacter) {
  const int Columns = 10, Rows = 4;
  // The window before: a wide character at (0, 2) and one at (2, 6).
  auto base = [&] {
    Grid grid;
    grid.reset(Columns, Rows);
    grid.put(0, 0, "ab日cdef");
    grid.put(1, 0, "#########");
    grid.put(2, 0, "......日..");
    return grid;
  };
  const struct {
    const char* what;
    std::function<void(Grid&)> change;
    Rect rect;
  } cases[] = {
      {"nothing", [](Grid&) {}, Rect{}},
      {"one cell", [](Grid& g) { g.set(1, 4, U'@'); }, Rect{1, 4, 1, 4}},
      {"a colour alone", [](Grid& g) { g.set(1, 4, U'#', Colour::Blue); }, Rect{1, 4, 1, 4}},
      {"two cells far apart",
       [](Grid& g) {
         g.set(0, 8, U'x');
         g.set(3, 1, U'y');
       },
       Rect{0, 1, 3, 8}},
      {"a wide character replaced by two narrow ones", [](Grid& g) { g.put(0, 2, "xy"); },
       Rect{0, 2, 0, 3}},
      {"a narrow character over a wide one's left half", [](Grid& g) { g.set(0, 2, U'x'); },
       Rect{0, 2, 0, 3}},
      {"a narrow character over a wide one's right half", [](Grid& g) { g.set(0, 3, U'x'); },
       Rect{0, 2, 0, 3}},
      {"the left edge on an unchanged wide character's right half",
       [](Grid& g) {
         g.set(0, 5, U'x');
         g.set(1, 3, U'x');
       },
       Rect{0, 2, 1, 5}},
      {"the right edge on an unchanged wide character's left half",
       [](Grid& g) {
         g.set(1, 1, U'x');
         g.set(2, 6, U'年');
       },
       Rect{1, 1, 2, 7}},
      {"the last cell", [](Grid& g) { g.set(Rows - 1, Columns - 1, U'z'); },
       Rect{Rows - 1, Columns - 1, Rows - 1, Columns - 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Grid before = base(), after = base();
    c.change(after);
    Rect rect = console::windows::changed_rect(after, &before);
    EXPECT_EQ(rect.top, c.rect.top);
    EXPECT_EQ(rect.left, c.rect.left);
    EXPECT_EQ(rect.bottom, c.rect.bottom);
    EXPECT_EQ(rect.right, c.rect.right);
    std::vector<ConsoleCell> window = All_Cells(before, Grey_On_Black);
    if (!rect.empty())
      for (int r = rect.top; r <= rect.bottom; ++r)
        for (int col = rect.left; col <= rect.right; ++col)
          window[static_cast<std::size_t>(r * Columns + col)] =
              console::windows::console_cell(after, r, col, Grey_On_Black);
    EXPECT_TRUE(Same(window, All_Cells(after, Grey_On_Black)));
  }
}

TEST(WindowsCells, AWindowDrawnAnewOrResizedIsWrittenWhole) {
  Grid before, after;
  before.reset(80, 24);
  after.reset(80, 24);
  EXPECT_EQ(console::windows::changed_rect(after, nullptr), (Rect{0, 0, 23, 79}));
  Grid smaller;
  smaller.reset(60, 20);
  EXPECT_EQ(console::windows::changed_rect(smaller, &before), (Rect{0, 0, 19, 59}));
  EXPECT_EQ(console::windows::changed_rect(before, &smaller), (Rect{0, 0, 23, 79}));
  // A window too small to be told: nothing to write.
  Grid none;
  none.reset(0, 0);
  EXPECT_TRUE(console::windows::changed_rect(none, nullptr).empty());
  EXPECT_TRUE(console::windows::changed_rect(none, &before).empty());
}
