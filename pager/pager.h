// The pager of both programs' full screens: a page of lines that the player scrolls through, laid
// out on the window with which rows show and the keys on its last row. The guide shows its pages
// in it, the game its help and its message history.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "screen/grid.h"

// A line of the page: where it stands in the page's text, and its first `coloured` bytes drawn
// in the colour of `ink`, of the program's palette (a map tile in its colour, say).
struct PagerLine {
  std::size_t from = 0, size = 0;
  screen::Ink ink = screen::Plain_Ink;
  int coloured = 0;
};

// The page in the pager: its lines and the first of them that the window shows.
struct Pager {
  std::string text;  // the page as a pipe gets it
  std::vector<PagerLine> lines;
  int top = 0;
  std::string_view leave_to = "menu";  // where a key that does not scroll returns

  int count() const { return static_cast<int>(lines.size()); }
  std::string_view line(int i) const {
    return std::string_view(text).substr(lines[i].from, lines[i].size);
  }
  // Adds a line (without its line end) at the page's end.
  void add(std::string_view line, screen::Ink ink = screen::Plain_Ink, int coloured = 0);
};

// Puts `text` in the pager, at its top: its lines, without the empty ones at its end.
void open_pager(Pager& pager, std::string text);

// The rows of a window `rows` high that show the page's lines: all but the rows line, and at
// least one.
int page_rows(int rows);

// Moves `top`, the first line shown of a page of `lines` lines, for `key` in a window that shows
// `height` of them, never past either end. False, and nothing moved, for a key that does not
// scroll.
bool scroll(console::Key key, int lines, int height, int& top);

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
