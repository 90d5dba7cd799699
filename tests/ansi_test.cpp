// The grid's terminal writer: its bytes, played on a model terminal, must leave the window
// showing exactly the new grid, from the grid shown before or from any garbage; and a small
// change must cost few bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "screen/ansi.h"
#include "screen/grid.h"
#include "screen/text.h"

namespace {

using namespace screen;

// A terminal as strict as the writer may assume: it knows the sequences the writer sends and
// fails on anything else, on a line end at the bottom row (a scroll), and on a character written
// while it waits to wrap (the writer never relies on wrapping).
class Model_Terminal {
 public:
  // Every cell starts as a magenta '~', so any cell the writer fails to draw, or leaves in a stale
  // colour, shows up in Expect_Shows.
  Model_Terminal(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {
    for (Cell& cell : cells_) cell = {U'~', Colour::Magenta};  // what was there before
  }

  // The cursor, colour and pending wrap persist between calls, so a second Run goes on from the
  // state the first left, as a real terminal does between frames.
  void Run(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1b) {
        // Sequence is given the index after the ESC and returns the index after the whole
        // sequence.
        i = Sequence(bytes, i + 1);
      } else if (b == '\r') {
        column_ = 0;
        waiting_to_wrap_ = false;
        ++i;
      } else if (b == '\n') {
        // The failure is reported, but the row is clamped so that the run can go on and report
        // more.
        if (row_ == rows_ - 1) ADD_FAILURE() << "a line end at the bottom row scrolls";
        row_ = std::min(row_ + 1, rows_ - 1);
        waiting_to_wrap_ = false;
        ++i;
      } else if (b < 0x20 || b == 0x7f) {
        ADD_FAILURE() << "a control byte " << int(b);
        ++i;
      } else {
        char32_t c;
        // A malformed byte decodes alone as U+FFFD, one column wide, which Print accepts.
        i += decode_utf8(bytes.substr(i), c);
        Print(c);
      }
    }
  }

  // Fails where the window shows anything but `grid`.
  void Expect_Shows(const Grid& grid, bool colour) const {
    // A failed ASSERT returns from this function only: with a size mismatch, no cell is compared.
    ASSERT_EQ(grid.columns(), columns_);
    ASSERT_EQ(grid.rows(), rows_);
    for (int row = 0; row < rows_; ++row)
      for (int column = 0; column < columns_; ++column) {
        const Cell& want = grid.at(row, column);
        const Cell& got = At(row, column);
        EXPECT_EQ(got.glyph, want.glyph) << "at " << row << "," << column;
        // Blanks and wide tails are checked by glyph alone, since no ink shows in them. Every
        // other cell must have the grid's colour, or the terminal's own when drawing without
        // colour.
        bool seen = want.glyph != U' ' && want.glyph != Wide_Tail;
        if (seen) {
          EXPECT_EQ(got.colour, colour ? want.colour : Colour::Default)
              << "colour at " << row << "," << column;
        }
      }
    EXPECT_EQ(cursor_visible_, grid.cursor_visible());
    // Where a hidden cursor stands is not checked.
    if (grid.cursor_visible()) {
      EXPECT_EQ(row_, grid.cursor_row());
      EXPECT_EQ(column_, grid.cursor_column());
    }
    // After each drawing the current colour must be back to the terminal's own.
    EXPECT_EQ(colour_, Colour::Default) << "the colour is left as it was";
  }

 private:
  // Row-major, like Grid's own index.
  Cell& At(int row, int column) {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }
  const Cell& At(int row, int column) const {
    return cells_[static_cast<std::size_t>(row * columns_ + column)];
  }

  void Print(char32_t c) {
    int width = display_width(c);
    // Zero-width characters and C0/C1 controls must never reach the terminal.
    if (width == 0 || c < 0x20 || (c >= 0x7f && c < 0xa0)) {
      ADD_FAILURE() << "an unprintable character " << std::hex << c;
      return;
    }
    // A real terminal would wrap here; the model treats it as a failure, because the writer must
    // not rely on wrapping.
    if (waiting_to_wrap_) {
      ADD_FAILURE() << "a character written past the row's end";
      return;
    }
    if (column_ + width > columns_) {
      ADD_FAILURE() << "half a wide character at the row's end";
      return;
    }
    // A terminal blanks what is left of a wide character that is half covered.
    if (At(row_, column_).glyph == Wide_Tail && column_ > 0) At(row_, column_ - 1) = {U' '};
    int after = column_ + width;
    // Overwriting the head of a wide character blanks its tail. For example, with 日 in columns 2
    // to 3, writing 'x' at column 2 blanks column 3.
    if (after < columns_ && At(row_, after).glyph == Wide_Tail) At(row_, after) = {U' '};
    At(row_, column_) = {c, colour_};
    if (width == 2) At(row_, column_ + 1) = {Wide_Tail, colour_};
    column_ += width;
    // Filling the last column leaves the cursor on it with a wrap pending. For example, at width
    // 6, a character at column 5 leaves column_ at 5 and waiting_to_wrap_ set.
    if (column_ == columns_) {
      column_ = columns_ - 1;
      waiting_to_wrap_ = true;
    }
  }

  // The sequence after an ESC at `i`; gives the index after it.
  std::size_t Sequence(std::string_view bytes, std::size_t i) {
    // Only CSI sequences, ESC '[', are accepted.
    if (i >= bytes.size() || bytes[i] != '[') {
      ADD_FAILURE() << "an ESC that starts no control sequence";
      return i;
    }
    ++i;
    bool private_mode = i < bytes.size() && bytes[i] == '?';
    if (private_mode) ++i;
    // The parameters start with one left out, each ';' adds another, and max(…, 0) turns -1 into 0
    // at a first digit. For example, "38;5;16" gives {38, 5, 16} and ";5" gives {-1, 5}.
    std::vector<int> numbers{-1};  // -1: left out
    for (; i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';'); ++i) {
      if (bytes[i] == ';')
        numbers.push_back(-1);
      else
        numbers.back() = std::max(numbers.back(), 0) * 10 + (bytes[i] - '0');
    }
    // A sequence with no parameters at all, such as ESC [ m, leaves `numbers` empty.
    if (numbers.size() == 1 && numbers[0] < 0) numbers.clear();
    if (i >= bytes.size()) {
      ADD_FAILURE() << "a sequence cut short";
      return i;
    }
    char final_byte = bytes[i++];
    // A parameter left out or zero takes the given default, so ESC [ H moves to row 1, column 1,
    // which is 0,0 here.
    auto number = [&](std::size_t n, int otherwise) {
      return n < numbers.size() && numbers[n] > 0 ? numbers[n] : otherwise;
    };
    if (private_mode) {
      // Only showing and hiding the cursor (mode 25) are accepted.
      int mode = number(0, 0);
      if (mode == 25 && (final_byte == 'h' || final_byte == 'l'))
        cursor_visible_ = final_byte == 'h';
      else
        ADD_FAILURE() << "private mode " << mode << final_byte;
      return i;
    }
    switch (final_byte) {
      case 'H':
        // Positions are 1-based and clamped at the window's edge, then made 0-based.
        row_ = std::min(number(0, 1), rows_) - 1;
        column_ = std::min(number(1, 1), columns_) - 1;
        waiting_to_wrap_ = false;
        break;
      case 'C':
        column_ = std::min(column_ + number(0, 1), columns_ - 1);
        waiting_to_wrap_ = false;
        break;
      case 'J':
        // Only mode 2, the whole window, is accepted. The clear blanks every cell to the
        // terminal's own colour and leaves the cursor where it is.
        if (number(0, 0) != 2) ADD_FAILURE() << "only the whole window is cleared";
        for (Cell& cell : cells_) cell = Cell{};
        break;
      case 'm':
        Set_Colour(numbers);
        break;
      default:
        ADD_FAILURE() << "an unknown sequence ending in " << final_byte;
    }
    return i;
  }

  // One colour at a time: the standard ones by 30-37 and 90-97, 38;5;n and 38;2;r;g;b.
  void Set_Colour(const std::vector<int>& numbers) {
    // An empty parameter list, as in ESC [ m, counts as 0, a reset.
    int n = numbers.empty() ? 0 : std::max(numbers[0], 0);
    // A colour channel must be present and within 0 to 255; otherwise a failure is reported and 0
    // is used.
    auto channel = [&](std::size_t i) {
      bool good = i < numbers.size() && numbers[i] >= 0 && numbers[i] <= 255;
      if (!good) ADD_FAILURE() << "no value " << i << " in SGR " << n;
      return static_cast<std::uint8_t>(good ? numbers[i] : 0);
    };
    // `size` counts the parameters one colour takes: 1, or 3 for 38;5;n, or 5 for 38;2;r;g;b. Any
    // more means several attributes in one sequence, which the writer must not send.
    std::size_t size = 1;
    if (n == 0 || n == 39) {
      colour_ = Colour::Default;
    } else if (n >= 30 && n <= 37) {
      colour_ = Colour::numbered(n - 30);
    } else if (n >= 90 && n <= 97) {
      colour_ = Colour::numbered(n - 90 + 8);
    } else if (n == 38 && numbers.size() > 1 && numbers[1] == 5) {
      colour_ = Colour::numbered(channel(2));
      size = 3;
    } else if (n == 38 && numbers.size() > 1 && numbers[1] == 2) {
      colour_ = Colour::true_colour({channel(2), channel(3), channel(4)});
      size = 5;
    } else {
      ADD_FAILURE() << "SGR " << n;
    }
    if (numbers.size() > size) ADD_FAILURE() << "one colour at a time";
  }

  int columns_, rows_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0;
  bool waiting_to_wrap_ = false;
  // The cursor starts shown, so a grid with a hidden cursor requires the writer to hide it.
  bool cursor_visible_ = true;
  Colour colour_ = Colour::Default;
};

Grid Blank(int columns, int rows) {
  Grid grid;
  grid.reset(columns, rows);
  return grid;
}

// A window of map rows with a player and a status line, as a frame looks.
Grid Frame(int columns, int rows, int player_column) {
  // The put clips at the window's width, so the 40-column walls also fit a 30-column window. The
  // player's cell at row 3 needs at least four rows.
  Grid grid = Blank(columns, rows);
  for (int row = 0; row < rows - 2; ++row)
    grid.put(row, 0, row == 0 || row == rows - 3 ? std::string(40, '#') : "#   TT   MM   WWW  #",
             row % 2 ? Colour::Green : Colour::Default);
  // Moving the player by one column changes two cells, which AStepCostsAFewBytes measures.
  grid.set(3, player_column, U'@', Colour::Bright_Yellow);
  grid.put(rows - 1, 0, "Health: 10");
  return grid;
}

// Draws `before` whole on a model terminal, then the change to `after`, and checks both.
void Expect_Drawn(const Grid& before, const Grid& after, bool colour) {
  // The first encode has no grid before and must cover the magenta garbage. The second, given
  // `before`, must turn what the first left into `after`.
  Model_Terminal terminal(before.columns(), before.rows());
  std::string bytes;
  ansi::encode(before, nullptr, colour, bytes);
  terminal.Run(bytes);
  {
    SCOPED_TRACE("drawn whole");
    terminal.Expect_Shows(before, colour);
  }
  // Cleared so that Run plays only the change.
  bytes.clear();
  ansi::encode(after, &before, colour, bytes);
  terminal.Run(bytes);
  SCOPED_TRACE("the change");
  terminal.Expect_Shows(after, colour);
}

// The terminal's own, the 16 standard colours, some of the 256 and some true colours.
const Colour Some_Colours[] = {
    Colour::Default,
    Colour::Black,
    Colour::Red,
    Colour::Green,
    Colour::Yellow,
    Colour::Blue,
    Colour::Magenta,
    Colour::Cyan,
    Colour::White,
    Colour::Bright_Black,
    Colour::Bright_Red,
    Colour::Bright_Green,
    Colour::Bright_Yellow,
    Colour::Bright_Blue,
    Colour::Bright_Magenta,
    Colour::Bright_Cyan,
    Colour::Bright_White,
    Colour::numbered(16),
    Colour::numbered(207),
    Colour::numbered(255),
    Colour::true_colour({0, 0, 0}),
    Colour::true_colour({255, 95, 1}),
    Colour::true_colour({255, 255, 255}),
};

// A named case: a window size and two functions, each drawing on a blank grid of that size.
struct Change {
  const char* what;
  int columns, rows;
  void (*before)(Grid&);
  void (*after)(Grid&);
};

const Change Changes[] = {
    {"nothing", 10, 3, [](Grid& g) { g.put(1, 1, "abc"); }, [](Grid& g) { g.put(1, 1, "abc"); }},
    {"one cell", 10, 3, [](Grid&) {}, [](Grid& g) { g.set(1, 4, U'x'); }},
    {"a run and a far cell", 20, 3, [](Grid& g) { g.put(0, 0, "abcdefghij"); },
     [](Grid& g) {
       g.put(0, 0, "abXYefghij");
       g.set(2, 15, U'z');
     }},
    {"cells close together", 20, 2, [](Grid& g) { g.put(0, 0, "abcdefghij"); },
     [](Grid& g) { g.put(0, 0, "Xbcdefghi!"); }},
    {"the last column and the bottom right cell", 6, 3, [](Grid& g) { g.put(0, 0, "abcdef"); },
     [](Grid& g) {
       // Writing the last column leaves the model waiting to wrap, so each later write must first
       // move the cursor. The bottom-right cell must be drawn without a line end, which would
       // scroll.
       g.put(0, 0, "abcdeX");
       g.put(1, 5, "Y");
       g.put(2, 5, "Z");
     }},
    {"every cell of a full window", 4, 2,
     [](Grid& g) {
       g.put(0, 0, "abcd");
       g.put(1, 0, "efgh");
     },
     [](Grid& g) {
       g.put(0, 0, "ABCD");
       g.put(1, 0, "EFGH");
     }},
    {"a wide character in place of narrow ones", 8, 2, [](Grid& g) { g.put(0, 0, "abcdefgh"); },
     [](Grid& g) { g.put(0, 0, "ab日efgh"); }},
    {"narrow characters in place of a wide one", 8, 2, [](Grid& g) { g.put(0, 0, "ab日efgh"); },
     [](Grid& g) { g.put(0, 0, "abcdefgh"); }},
    {"a wide character moved by one column", 8, 2, [](Grid& g) { g.put(0, 1, "日"); },
     [](Grid& g) { g.put(0, 2, "日"); }},
    {"only the right half differs", 8, 1, [](Grid& g) { g.put(0, 0, "a本 "); },
     [](Grid& g) { g.put(0, 0, "a日 "); }},
    {"a wide character at the row's end", 6, 2, [](Grid&) {}, [](Grid& g) { g.put(0, 4, "日"); }},
    {"colours change, glyphs stay", 10, 2, [](Grid& g) { g.put(0, 0, "ab cd", Colour::Red); },
     [](Grid& g) {
       // Before, all five cells were red, the blank included. After, "ab" turns blue, the blank at
       // column 2 loses its colour, and "cd" stays red.
       g.put(0, 0, "ab", Colour::Blue);
       g.put(0, 3, "cd", Colour::Red);
     }},
    {"a blank's colour alone", 10, 2, [](Grid& g) { g.put(0, 0, "   ", Colour::Red); },
     [](Grid& g) { g.put(0, 0, "   ", Colour::Blue); }},
    {"every kind of colour", 30, 2, [](Grid&) {},
     [](Grid& g) {
       // 23 colours, one letter each, in a row of 30 columns.
       for (int c = 0; c < static_cast<int>(std::size(Some_Colours)); ++c)
         g.set(0, c, U'A' + static_cast<char32_t>(c), Some_Colours[c]);
     }},
    {"the cursor shown", 10, 3, [](Grid& g) { g.put(2, 0, "Name? "); },
     [](Grid& g) {
       g.put(2, 0, "Name? ");
       g.place_cursor(2, 6);
     }},
    {"typing at the cursor", 10, 3,
     [](Grid& g) {
       g.put(2, 0, "Name? ");
       g.place_cursor(2, 6);
     },
     [](Grid& g) {
       g.put(2, 0, "Name? B");
       g.place_cursor(2, 7);
     }},
    {"the cursor hidden", 10, 3, [](Grid& g) { g.place_cursor(1, 1); },
     [](Grid& g) { g.put(0, 0, "x"); }},
    {"the cursor moved, nothing else", 10, 3, [](Grid& g) { g.place_cursor(1, 1); },
     [](Grid& g) { g.place_cursor(2, 9); }},
    {"one cell, one column", 1, 1, [](Grid& g) { g.put(0, 0, "a"); },
     [](Grid& g) {
       // In a 1x1 window, every character written leaves the model waiting to wrap.
       g.put(0, 0, "b");
       g.place_cursor(0, 0);
     }},
    {"one column", 1, 4, [](Grid& g) { g.put(1, 0, "a"); },
     [](Grid& g) {
       g.put(3, 0, "b");
       // 日 does not fit whole in one column, so put writes nothing and row 0 stays blank.
       g.put(0, 0, "日");
     }},
    {"one row", 5, 1, [](Grid& g) { g.put(0, 0, "abcde"); },
     [](Grid& g) {
       // 日本x fills columns 0 to 4, so the cursor at 4 stands on the 'x'.
       g.put(0, 0, "日本x");
       g.place_cursor(0, 4);
     }},
};

TEST(Ansi, TheChangeLeavesTheWindowShowingTheNewGrid) {
  // Each change is drawn both with and without colour.
  for (const Change& c : Changes)
    for (bool colour : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (colour ? ", in colour" : ", without colour"));
      Grid before = Blank(c.columns, c.rows), after = Blank(c.columns, c.rows);
      c.before(before);
      c.after(after);
      Expect_Drawn(before, after, colour);
    }
}

// Random grids of every small size, each changed at random: the model terminal agrees.
TEST(Ansi, RandomChangesOfEverySmallWindow) {
  // A fixed seed, so a failing round repeats the same way.
  std::mt19937 random(16);
  // Three in ten draws are blanks, and two of the glyphs are wide.
  const char32_t glyphs[] = {U' ', U' ', U' ', U'a', U'#', U'@', 0xe9, 0x65e5, 0x1f600, 0x2500};
  auto fill = [&](Grid& grid, int changes) {
    for (int i = 0; i < changes; ++i) {
      int row = static_cast<int>(random() % grid.rows());
      int column = static_cast<int>(random() % grid.columns());
      grid.set(row, column, glyphs[random() % std::size(glyphs)],
               Some_Colours[random() % std::size(Some_Colours)]);
    }
    if (random() % 2)
      grid.place_cursor(static_cast<int>(random() % grid.rows()),
                        static_cast<int>(random() % grid.columns()));
  };
  for (int columns = 1; columns <= 7; ++columns)
    for (int rows = 1; rows <= 4; ++rows)
      for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows) + " round " +
                     std::to_string(round));
        Grid before = Blank(columns, rows);
        // As many changes as cells, so most windows end up well filled.
        fill(before, columns * rows);
        // `after` starts as a copy with the cursor hidden, then takes one to four more changes, so
        // the writer must draw a small change.
        Grid after = before;
        after.place_cursor(0, 0, false);
        fill(after, 1 + static_cast<int>(random() % 4));
        // One round in three is drawn without colour.
        Expect_Drawn(before, after, round % 3 != 0);
        // Stops at the first failing round rather than reporting hundreds more.
        if (HasFailure()) return;
      }
}

TEST(Ansi, AWindowOfAnotherSizeIsClearedAndDrawnWhole) {
  Grid before = Frame(40, 10, 5), after = Frame(30, 8, 6);
  std::string bytes;
  ansi::encode(after, &before, true, bytes);
  // A window of a new size must be cleared whole, but never with ESC [ 3 J.
  EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b[3J"), std::string::npos) << "the alternate screen has no scrollback";
  Model_Terminal terminal(30, 8);
  terminal.Run(bytes);
  terminal.Expect_Shows(after, true);
}

// A step of the player changes two cells: a few tens of bytes, not rows.
TEST(Ansi, AStepCostsAFewBytes) {
  struct Case {
    int columns, rows;
    bool colour;
    std::size_t at_most;
  };
  // Each case sets a byte budget for the step; for example, 24 bytes in colour at 80x24.
  const Case cases[] = {{80, 24, true, 24}, {80, 24, false, 12}, {120, 40, true, 24}};
  for (const Case& c : cases) {
    Grid before = Frame(c.columns, c.rows, 5), after = Frame(c.columns, c.rows, 6);
    std::string bytes;
    ansi::encode(after, &before, c.colour, bytes);
    EXPECT_LE(bytes.size(), c.at_most) << c.columns << "x" << c.rows << ": " << bytes.size();
    std::string whole;
    ansi::encode(after, nullptr, c.colour, whole);
    // Drawing the window whole must cost over ten times the change.
    EXPECT_GT(whole.size(), 10 * bytes.size());
  }
  // Nothing changed, nothing written; a typed character, a few bytes.
  Grid frame = Frame(80, 24, 5);
  std::string bytes;
  ansi::encode(frame, &frame, true, bytes);
  // An unchanged grid must give no bytes at all.
  EXPECT_EQ(bytes, "");
  Grid asking = Frame(80, 24, 5), typed = Frame(80, 24, 5);
  asking.put(23, 0, "Name? ");
  asking.place_cursor(23, 6);
  typed.put(23, 0, "Name? B");
  typed.place_cursor(23, 7);
  ansi::encode(typed, &asking, true, bytes);
  // One typed character plus the cursor's move must take at most 14 bytes.
  EXPECT_LE(bytes.size(), 14u) << bytes;
}

TEST(Ansi, ColourOnlyWhenWanted) {
  Grid grid = Frame(40, 10, 5);
  // The bottom-right cell is the last drawn, so the output must end with its colour, the '*' and
  // the reset.
  grid.set(9, 39, U'*', Colour::Red);
  std::string coloured, plain;
  ansi::encode(grid, nullptr, true, coloured);
  ansi::encode(grid, nullptr, false, plain);
  EXPECT_NE(coloured.find("\x1b[93m@"), std::string::npos) << "bright yellow";
  EXPECT_NE(coloured.find("\x1b[32m"), std::string::npos) << "green";
  // Drawn without colour, no foreground sequence may appear at all.
  for (std::string_view sgr : {"\x1b[3", "\x1b[9"}) EXPECT_EQ(plain.find(sgr), std::string::npos);
  // The last 9 bytes are ESC [ 3 1 m (5 bytes), then '*' (1), then ESC [ m (3).
  EXPECT_EQ(coloured.substr(coloured.size() - 9), "\x1b[31m*\x1b[m") << "reset at the end";
}

// Each colour by the sequence terminals of its depth know: an 8-colour terminal, which is only
// given the first 8, never sees 90-97.
TEST(Ansi, EachColourByItsSequence) {
  struct Case {
    Colour colour;
    std::string_view sequence;
  };
  const Case cases[] = {
      {Colour::Black, "\x1b[30m"},
      {Colour::White, "\x1b[37m"},
      {Colour::Bright_Black, "\x1b[90m"},
      {Colour::Bright_White, "\x1b[97m"},
      {Colour::numbered(16), "\x1b[38;5;16m"},
      {Colour::numbered(255), "\x1b[38;5;255m"},
      {Colour::true_colour({1, 20, 255}), "\x1b[38;2;1;20;255m"},
  };
  for (const Case& c : cases) {
    Grid grid = Blank(3, 1);
    // The 'x' stands between blanks, so its colour sequence must come right before it and the
    // reset right after.
    grid.set(0, 1, U'x', c.colour);
    std::string bytes;
    ansi::encode(grid, nullptr, true, bytes);
    EXPECT_NE(bytes.find(std::string(c.sequence) + "x\x1b[m"), std::string::npos)
        << c.sequence << ": " << bytes;
  }
}

}  // namespace
