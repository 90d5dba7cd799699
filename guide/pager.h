// The guide on a terminal's full screen: the menu is a plain page that the answer is typed into,
// and each page of the guide is shown in a pager, a frame of the guide's own that scrolls
// through the page's lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace screen {
class Grid;
}  // namespace screen

// The page in the pager: its lines and the first of them that the window shows.
struct Pager {
  std::string text;                     // the page as a pipe gets it
  std::vector<std::string_view> lines;  // its lines, without the empty ones at its end
  int top = 0;
};

// Puts `text` in the pager, at its top.
void open_pager(Pager& pager, std::string text);

// The rows of a window `rows` high that show the page's lines: all but the rows line, and at
// least one.
int page_rows(int rows);

// Moves `top`, the first line shown of a page of `lines` lines, for `key` in a window that shows
// `height` of them, never past either end. False, and nothing moved, for a key that does not
// scroll.
bool scroll(console::Key key, int lines, int height, int& top);

// The guide's views of the full screen: the menu with its answer, as text; the pager.
void lay_out_menu(const console::Page& page, screen::Grid& grid);
void lay_out_pager(const Pager& pager, const console::Page& page, screen::Grid& grid);
