// Inside the console: how a page of the game's text is laid out on a terminal window when the
// game runs on the full screen. Portable: only bytes in, terminal sequences out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace console::screen {

constexpr std::size_t Unmarked = std::string_view::npos;

// What was printed since the screen was last cleared, and where the parts of the main loop's
// frame end in it: the map rows, the name and health lines, and the rest of the frame (the
// panels) up to the first read. A page without a map mark is plain text.
struct Page {
  std::string_view text;
  std::size_t map_end = Unmarked, status_end = Unmarked, frame_end = Unmarked;
};

// The rows drawn for a window: each starts by moving to its row and writes it whole, in order;
// the cursor's place and look follow them. A row that shows the same as before needs no write.
constexpr int Max_Rows = 400;  // a taller window is drawn in its top rows
struct Drawing {
  std::string bytes;
  int rows = 0;
  std::size_t row_start[Max_Rows + 1] = {};  // row_start[rows]: the cursor's bytes

  std::string_view row(int r) const {
    return std::string_view(bytes).substr(row_start[r], row_start[r + 1] - row_start[r]);
  }
  std::string_view cursor() const { return std::string_view(bytes).substr(row_start[rows]); }
};

// Draws `page` on a window of `columns` x `rows` into `drawing` (its bytes replaced): the cursor
// left after the last text and shown only when `cursor`.
void draw(const Page& page, int columns, int rows, bool cursor, Drawing& drawing);

}  // namespace console::screen
