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

// Appends to `out` the bytes that draw `page` on a window of `columns` x `rows`: every row
// written whole, the cursor left after the last text and shown only when `cursor`.
void draw(const Page& page, int columns, int rows, bool cursor, std::string& out);

}  // namespace console::screen
