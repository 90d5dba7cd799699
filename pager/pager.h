// The pager of both programs' full screens: a page of lines that the player scrolls through, laid
// out on the window with which rows show and the keys on its last row. The game shows its help
// and its message history in it, wrapped to the window's width; the guide its tables, which are
// never wrapped and scroll sideways where they are wider than the window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "screen/grid.h"
#include "screen/text.h"

// A line of the page: where it stands in the page's text, and its first `coloured` bytes drawn
// in the colour of `ink`, of the program's palette (a map tile in its colour, say). A wrapped
// line's later rows stand under its text: at `text_column`, the column after its last gap of two
// blanks or more (a key's meaning in a table of keys), else at `first_text_column`, after its
// leading blanks.
struct PagerLine {
  std::size_t from = 0, size = 0;
  screen::Ink ink = screen::Plain_Ink;
  int coloured = 0;
  int text_column = 0, first_text_column = 0;
};

// The page in the pager: its lines and where the window shows them.
struct Pager {
  std::string text;  // the page as a pipe gets it
  std::vector<PagerLine> lines;
  // The lines are wrapped to the window's width; else they are not, and a page wider than the
  // window scrolls sideways.
  bool wraps = true;
  // The byte of `text` in the first row shown: whatever the width, that text stays at the top
  // (unless the page's end comes into view). Past the end, the page shows its end.
  std::size_t top = 0;
  int left = 0;                        // on a page that scrolls sideways, the first column shown
  int widest = 0;                      // the columns of the widest line
  std::string_view leave_to = "menu";  // where a key that does not scroll returns

  int count() const { return static_cast<int>(lines.size()); }
  std::string_view line(int i) const {
    return std::string_view(text).substr(lines[i].from, lines[i].size);
  }
  // Adds a line (without its line end) at the page's end.
  void add(std::string_view line, screen::Ink ink = screen::Plain_Ink, int coloured = 0);

  // The page's rows in a window `width` columns wide.
  int rows(int width) const;
  // The first row shown in a window `width` wide that shows `height` rows of the page.
  int first_row(int width, int height) const;
  // Where the row `row` of a window `width` wide begins: its line, and its first byte in `text`.
  void row_start(int row, int width, int& line, std::size_t& at) const;

  // The rows at the width last laid out: how many come before each line, and after the last.
  // Worked out again when the width changes, in room reserved as lines are added, so that a
  // drawing never allocates.
  mutable int rows_width_ = -1;
  mutable std::vector<int> rows_before_;
};

// Puts `text` in the pager, at its top: its lines, without the empty ones at its end.
void open_pager(Pager& pager, std::string text);

// The rows of a window `rows` high that show the page's lines: all but the rows line, and at
// least one.
int page_rows(int rows);

// Moves `top`, the first row shown of a page of `lines` rows, for `key` in a window that shows
// `height` of them, never past either end. False, and nothing moved, for a key that does not
// scroll.
bool scroll(console::Key key, int lines, int height, int& top);

// Scrolls the page for `key` in a window of `columns` by `rows`: up and down, and sideways on a
// page that is wider and not wrapped, where Left and Right never leave it. False, and nothing
// moved, for a key that does not scroll.
bool scroll_page(Pager& pager, console::Key key, int columns, int rows);

// The pager's view of the full screen.
void lay_out_pager(const Pager& pager, const console::Page& page, screen::Grid& grid);

// Shows the page on the full screen until a key that does not scroll it, which is taken. False at
// the end of input.
bool page_through(Pager& pager);

// The first of `forms` that fits on `row` from `column` on, in the colour of the keys' lines.
template <std::size_t N>
void put_keys(const console::Page& page, screen::Grid& grid, int row, int column,
              const std::string_view (&forms)[N]) {
  for (std::string_view said : forms)
    if (screen::text_width(said) <= grid.columns() - column) {
      grid.put(row, column, said, page.inks[screen::Keys_Ink]);
      return;
    }
}
