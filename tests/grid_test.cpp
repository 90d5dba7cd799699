// The grid a view lays out: text measured in display columns, cut at the grid's edges, wide
// characters kept whole, and UTF-8 decoded strictly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/grid.h"
#include "screen/text.h"

namespace {

using namespace screen;

// A row as text: each character once (a wide one's right half adds nothing).
std::string Row_Text(const Grid& grid, int row) {
  std::string text;
  // Each Wide_Tail cell is skipped, so a wide character adds its glyph once, and blank cells add a
  // space each; a blank row of a grid 5 wide comes back as "     ".
  for (int column = 0; column < grid.columns(); ++column)
    if (grid.at(row, column).glyph != Wide_Tail) append_utf8(text, grid.at(row, column).glyph);
  return text;
}

// Every row of the grid is exactly as wide as the grid, and no right half stands alone.
void Expect_Sound(const Grid& grid) {
  for (int row = 0; row < grid.rows(); ++row) {
    // The row text's width must equal the grid's columns, so a wide glyph and its tail together
    // count as exactly two columns and no cell is left out.
    EXPECT_EQ(text_width(Row_Text(grid, row)), grid.columns()) << "row " << row;
    for (int column = 0; column < grid.columns(); ++column) {
      if (grid.at(row, column).glyph != Wide_Tail) continue;
      // A tail in column 0 would have no left half, and the assert stops before column - 1 reads
      // outside the row.
      ASSERT_GT(column, 0) << "row " << row;
      EXPECT_EQ(display_width(grid.at(row, column - 1).glyph), 2) << row << "," << column;
    }
  }
}

TEST(Grid, PutWritesOneRowWithinTheGrid) {
  struct Case {
    const char* what;
    int row, column;
    std::string text;
    int limit;
    std::string row_shown;  // row 1 of a 5x3 grid
    int gives;
  };
  // A limit this large leaves only the row's end to cut the text.
  constexpr int Any = 1 << 30;
  // gives is the column just past what was written: "cut at the row's end" starts at 3, writes
  // "ab" into columns 3 and 4 and gives 5. When nothing is written, the start column comes back as
  // given, even -1 or 1 << 30. With a limit of 2, "a日" writes only the a, since 日 would need
  // columns 1 and 2, so it gives 1.
  const Case cases[] = {
      {"fits", 1, 0, "abc", Any, "abc  ", 3},
      {"cut at the row's end", 1, 3, "abcdef", Any, "   ab", 5},
      {"cut at the limit", 1, 1, "abcdef", 2, " ab  ", 3},
      {"no room at all", 1, 0, "abc", 0, "     ", 0},
      {"a negative limit", 1, 2, "abc", -4, "     ", 2},
      {"row above the grid", -1, 0, "abc", Any, "     ", 0},
      {"row below the grid", 3, 0, "abc", Any, "     ", 0},
      {"column left of the grid", 1, -1, "abc", Any, "     ", -1},
      {"column past the grid", 1, 5, "abc", Any, "     ", 5},
      {"far past the grid", 1, 1 << 30, "abc", Any, "     ", 1 << 30},
      {"control characters as ?", 1, 0, "a\tb\x7f\x01", Any, "a?b??", 5},
      {"a C1 control as ?", 1, 0, "\xc2\x85x", Any, "?x   ", 2},
      {"a malformed byte as a replacement", 1, 0, "\xff", Any, "\xef\xbf\xbd    ", 1},
      {"wide characters", 1, 0, "日本", Any, "日本 ", 4},
      {"a wide character at the last column is left out", 1, 4, "日", Any, "     ", 4},
      {"a wide character cut by the row's end", 1, 2, "a日本", Any, "  a日", 5},
      {"a wide character cut by the limit", 1, 0, "a日", 2, "a    ", 1},
      {"a combining mark is left out", 1, 0, "e\xcc\x81x", Any, "ex   ", 2},
      {"an empty text", 1, 2, "", Any, "     ", 2},
  };
  // The same in one colour, and with a colour for each ASCII character (b blue, the rest the
  // terminal's).
  Colour by_character[128] = {};
  // Only 'b' gets a colour; every other entry stays zero-initialized, and the check below expects
  // Default for those characters.
  by_character[static_cast<int>('b')] = Colour::Blue;
  for (bool each : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (each ? ", a colour for each character" : ""));
      Grid grid;
      grid.reset(5, 3);
      // The same case runs through both put overloads: one colour for the whole text, or a table
      // indexed by each ASCII character.
      int gives = each ? grid.put(c.row, c.column, c.text, by_character, c.limit)
                       : grid.put(c.row, c.column, c.text, Colour::Red, c.limit);
      EXPECT_EQ(gives, c.gives);
      EXPECT_EQ(Row_Text(grid, 1), c.row_shown);
      // Rows 0 and 2 stay blank even in the cases that aim at row -1 or row 3.
      EXPECT_EQ(Row_Text(grid, 0), "     ");
      EXPECT_EQ(Row_Text(grid, 2), "     ");
      Expect_Sound(grid);
      for (int column = 0; column < 5; ++column) {
        const Cell& cell = grid.at(1, column);
        // A cell still equal to Cell{} was never written and keeps Default; a written cell takes
        // Red, or, from the table, Blue for 'b' and Default for the rest.
        Colour expected = cell == Cell{}       ? Colour::Default
                          : !each              ? Colour::Red
                          : cell.glyph == U'b' ? Colour::Blue
                                               : Colour::Default;
        EXPECT_EQ(cell.colour, expected) << "column " << column;
      }
    }
  }
}

// What one write leaves of a wide character it half covers.
TEST(Grid, WritingOverHalfAWideCharacterBlanksTheOtherHalf) {
  struct Case {
    const char* what;
    std::string first;
    int first_column;
    std::string second;
    int second_column;
    std::string shown;
  };
  // Example: 日本 at column 1 takes columns 1 to 4; 語 at column 2 covers 日's right half and 本's left
  // half, so both orphaned halves, columns 1 and 4, become blanks: "  語 ".
  const Case cases[] = {
      {"narrow over the right half", "日", 0, "x", 1, " x   "},
      {"narrow over the left half", "日", 1, "x", 1, " x   "},
      {"wide over the right half", "日", 0, "本", 1, " 本  "},
      {"wide over the left half of the next", "日本", 0, "語", 1, " 語  "},
      {"wide over two wide halves", "日本", 1, "語", 2, "  語 "},
      {"narrow exactly over a wide pair", "日", 2, "ab", 2, "  ab "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Grid grid;
    grid.reset(5, 1);
    grid.put(0, c.first_column, c.first);
    grid.put(0, c.second_column, c.second);
    EXPECT_EQ(Row_Text(grid, 0), c.shown);
    Expect_Sound(grid);
    // With a colour for each character.
    const Colour none[128] = {};
    // Reset between the two passes, so the second pass starts from a blank row.
    grid.reset(5, 1);
    grid.put(0, c.first_column, c.first, none);
    grid.put(0, c.second_column, c.second, none);
    EXPECT_EQ(Row_Text(grid, 0), c.shown);
    Expect_Sound(grid);
  }
}

TEST(Grid, TheSmallestWindowsTakeWhatFits) {
  struct Case {
    int columns, rows;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {1, 1, {"a"}},
      {1, 3, {"a", " ", " "}},  // a wide character never fits one column
      {6, 1, {"abc日"}},
      {2, 2, {"ab", "日"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
    Grid grid;
    grid.reset(c.columns, c.rows);
    // Writes '#' one cell past every edge, negative indices included; set has to ignore the cells
    // outside, and the reset below blanks the ones inside.
    for (int row = -1; row <= c.rows; ++row)
      for (int column = -1; column <= c.columns; ++column) grid.set(row, column, U'#');
    grid.reset(c.columns, c.rows);
    // "abc日" needs 5 columns: 1 column keeps only "a", and 6 columns keep all of it with one blank
    // after. In a 2x2 grid, 日 fills row 1 and 本 is cut.
    grid.put(0, 0, "abc日");
    if (c.rows > 1) grid.put(1, 0, "日本");
    // A cursor placed past the grid is clamped to the last row and column.
    grid.place_cursor(c.rows + 5, c.columns + 5);
    EXPECT_EQ(grid.cursor_row(), c.rows - 1);
    EXPECT_EQ(grid.cursor_column(), c.columns - 1);
    for (int row = 0; row < c.rows; ++row) {
      std::string expected = row < static_cast<int>(c.shown.size()) ? c.shown[row] : "";
      // Row_Text always returns the full width, so the expected row is padded with blanks to the
      // grid's columns.
      expected.append(static_cast<std::size_t>(c.columns - text_width(expected)), ' ');
      EXPECT_EQ(Row_Text(grid, row), expected) << "row " << row;
    }
    Expect_Sound(grid);
  }
}

// Reset to the same size or another, every cell is blank again, however it was written.
TEST(Grid, ResetBlanksEveryCellAndHidesTheCursor) {
  for (int columns : {4, 3, 6})
    for (int rows : {2, 1, 3}) {
      SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
      Grid grid;
      // The grid gets wide characters, a colour, a single set glyph and a visible cursor before
      // the reset, so the reset has to clear each of them.
      grid.reset(4, 2);
      grid.put(0, 0, "日本", Colour::Red);
      grid.put(1, 1, "abcdef");
      grid.set(1, 3, U'語');
      grid.place_cursor(1, 2);
      grid.reset(columns, rows);
      Grid blank;
      blank.reset(columns, rows);
      EXPECT_EQ(grid, blank);
      EXPECT_FALSE(grid.cursor_visible());
      for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
          EXPECT_EQ(grid.at(row, column), Cell{}) << row << "," << column;
      // Each grid's rows compare by what either of them wrote.
      blank.set(rows - 1, columns - 1, U'x', Colour::Green);
      EXPECT_NE(grid, blank);
      grid.set(rows - 1, columns - 1, U'x', Colour::Green);
      EXPECT_EQ(grid, blank);
    }
}

TEST(Wrap, BreaksLinesAtBlanksWithinTheWidth) {
  struct Case {
    const char* what;
    std::string text;
    int width;
    std::vector<std::string> rows;
  };
  // A row breaks at a blank, and that blank is dropped. A word with no blank is cut at the width,
  // and a wide character that cannot fit still takes a row of its own.
  const Case cases[] = {
      {"an empty text is one empty row", "", 5, {""}},
      {"one short line", "abc", 5, {"abc"}},
      {"a line end leaves an empty last row", "abc\n", 5, {"abc", ""}},
      {"empty lines stay", "a\n\nb", 5, {"a", "", "b"}},
      {"only line ends", "\n\n", 5, {"", "", ""}},
      {"broken at the blank", "hello world", 5, {"hello", "world"}},
      {"the blank just past the width", "hello world", 6, {"hello", "world"}},
      {"exactly the width", "hello world", 11, {"hello world"}},
      {"no blank: cut at the width", "abcdefgh", 3, {"abc", "def", "gh"}},
      {"the last blank within the width", "a bc de fgh", 5, {"a bc", "de", "fgh"}},
      {"a trailing blank at the width", "abc ", 3, {"abc"}},
      {"width one", "ab cd", 1, {"a", "b", "c", "d"}},
      {"width zero counts as one", "ab", 0, {"a", "b"}},
      {"wide characters by their columns", "日本語", 4, {"日本", "語"}},
      {"a wide character never halved", "日本語", 3, {"日", "本", "語"}},
      {"a wide character in a column of one", "日本", 1, {"日", "本"}},
      {"narrow and wide", "ab日c", 3, {"ab", "日c"}},
      {"marks take no column",
       "e\xcc\x81"
       "e\xcc\x81"
       "e\xcc\x81",
       2,
       {"e\xcc\x81"
        "e\xcc\x81",
        "e\xcc\x81"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wrap wrap(c.text, c.width);
    // count() is the number of rows not yet taken by next(), so it falls to 0 once every row has
    // been read.
    EXPECT_EQ(wrap.count(), static_cast<int>(c.rows.size()));
    std::vector<std::string> rows;
    for (std::string_view row; wrap.next(row);) rows.emplace_back(row);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(wrap.count(), 0);
  }
}

// Every width from 1 to past the text: no row is wider than the width (but for a wide character
// in a column of one), and nothing but the blanks where rows break is lost.
TEST(Wrap, RowsNeverPassTheWidthAndKeepEveryCharacter) {
  const std::string text = "Would you like to mine? 日本語 and a long_word_without_blanks\n\n1 yes";
  for (int width = 1; width <= 70; ++width) {
    SCOPED_TRACE("width " + std::to_string(width));
    std::string joined;
    Wrap wrap(text, width);
    for (std::string_view row; wrap.next(row);) {
      // std::max(width, 2) allows for a wide character alone in a row of width 1, which takes two
      // columns.
      EXPECT_LE(text_width(row), std::max(width, 2)) << row;
      joined += row;
    }
    std::string without_breaks;
    // Blanks are removed from both texts, not only at the breaks, so what is compared is every
    // other character, in its order.
    for (char c : text)
      if (c != ' ' && c != '\n') without_breaks += c;
    std::string joined_without;
    for (char c : joined)
      if (c != ' ') joined_without += c;
    EXPECT_EQ(joined_without, without_breaks);
  }
}

TEST(Utf8, DecodesStrictly) {
  struct Case {
    const char* what;
    std::string bytes;
    char32_t c;
    std::size_t length;
  };
  // Invalid input decodes to U+FFFD with a length of 1, so the caller moves one byte and decodes
  // again: for C3 followed by 'A', only C3 is consumed and 'A' is decoded next.
  const Case cases[] = {
      {"ASCII", "A", U'A', 1},
      {"two bytes", "\xc3\xa9", 0xe9, 2},
      {"three bytes", "\xe6\x97\xa5", 0x65e5, 3},
      {"four bytes", "\xf0\x9f\x98\x80", 0x1f600, 4},
      {"the last character", "\xf4\x8f\xbf\xbf", 0x10ffff, 4},
      {"the replacement character itself", "\xef\xbf\xbd", 0xfffd, 3},
      {"only what the character takes", "\xc3\xa9\xc3\xa9", 0xe9, 2},
      {"a lone continuation byte", "\x80", 0xfffd, 1},
      {"cut short", "\xe6\x97", 0xfffd, 1},
      {"a lead before ASCII",
       "\xc3"
       "A",
       0xfffd, 1},
      {"overlong, two bytes", "\xc0\x80", 0xfffd, 1},
      {"overlong, two bytes, C1", "\xc1\xbf", 0xfffd, 1},
      {"overlong, three bytes", "\xe0\x80\x80", 0xfffd, 1},
      {"overlong, four bytes", "\xf0\x80\x80\x80", 0xfffd, 1},
      {"a high surrogate", "\xed\xa0\x80", 0xfffd, 1},
      {"a low surrogate", "\xed\xbf\xbf", 0xfffd, 1},
      {"past U+10FFFF", "\xf4\x90\x80\x80", 0xfffd, 1},
      {"a lead past F4", "\xf5\x80\x80\x80", 0xfffd, 1},
      {"a lead past F4, three bytes", "\xf8\x88\x80", 0xfffd, 1},
      {"FF", "\xff", 0xfffd, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    char32_t decoded = 0;
    EXPECT_EQ(decode_utf8(c.bytes, decoded), c.length);
    EXPECT_EQ(decoded, c.c);
  }
  // A round trip at each boundary between encoding lengths: 0x7f and 0x80 (one and two bytes),
  // 0x7ff and 0x800 (two and three), 0xffff and 0x10000 (three and four), and 0x10ffff, the last
  // character.
  for (char32_t c : {U'\0', U'a', char32_t(0x7f), char32_t(0x80), char32_t(0x7ff), char32_t(0x800),
                     char32_t(0xfffd), char32_t(0xffff), char32_t(0x10000), char32_t(0x10ffff)}) {
    std::string bytes;
    append_utf8(bytes, c);
    char32_t back = 0;
    EXPECT_EQ(decode_utf8(bytes, back), bytes.size()) << std::hex << c;
    EXPECT_EQ(back, c);
  }
}

TEST(Utf8, DisplayWidths) {
  struct Case {
    char32_t c;
    int width;
  };
  const Case cases[] = {
      {U'a', 1},   {U' ', 1},    {0x01, 1} /* shown as ? */,
      {0xe9, 1},   {0x301, 0},   {0x200b, 0},
      {0xfe0f, 0}, {0x65e5, 2},  {0xac00, 2},
      {0xff01, 2}, {0x1f600, 2}, {0x20000, 2},
      {0x2500, 1}, {0xfffd, 1},  {0x3000, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(display_width(c.c), c.width) << std::hex << c.c;
  // 1 for a, 2 for 日, 1 for e, 0 for its combining mark and 1 for the replacement of \xff: 5 in
  // all.
  EXPECT_EQ(text_width("a日e\xcc\x81\xff"), 5);
  // fitting_bytes gives the bytes of the longest prefix within the columns: 2 columns take only a
  // (1 byte), 3 take a日 (4 bytes), and 9 take all 5 bytes.
  EXPECT_EQ(fitting_bytes("a日b", 2), 1u);
  EXPECT_EQ(fitting_bytes("a日b", 3), 4u);
  EXPECT_EQ(fitting_bytes("a日b", 9), 5u);
}

}  // namespace
