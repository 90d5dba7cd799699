// The tests' seam: a test drives the console from above, starting the core and the memory backend
// anew, typing, resizing, turning the clock, and reading what was written and what the window
// shows.
#include "console/testing.h"

#include <algorithm>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/core.h"
#include "platform/memory/memory.h"
#include "screen/grid.h"

namespace console::testing {

// As in reset_terminal, plus the core's state reset, so both halves start new together.
void begin(std::string_view input, long long clock) {
  memory = Memory{};
  memory.clock_ms = clock * 1000;
  // An empty input queues no event: the first read then finds the end of input.
  if (!input.empty()) memory.events.push_back({std::string(input)});
  reset_core();
}

void feed(std::string_view chunk) {
  if (!chunk.empty()) memory.events.push_back({std::string(chunk)});
}

void idle(long long ms) {
  if (ms > 0) memory.events.push_back({{}, 0, 0, ms});
}

std::string output() {
  // Flushed first, so bytes the core still holds reach `captured` before they are taken.
  flush();
  std::string text;
  text.swap(memory.captured);
  return text;
}

long long clock() {
  return memory.clock_ms / 1000;
}
void set_clock(long long seconds) {
  memory.clock_ms = seconds * 1000;
}

long long clock_ms() {
  return memory.clock_ms;
}
void set_clock_ms(long long ms) {
  memory.clock_ms = ms;
}

long long steady_ms() {
  return memory.steady_ms;
}
void set_clock_in_next_sleep(long long after_ms, long long jump_ms) {
  memory.jump_pending = true;
  memory.jump_after_ms = after_ms;
  memory.jump_ms = jump_ms;
}

// A first call makes a window of this size at once; after it, a resize that queued bytes go
// before.
void use_window(int columns, int rows) {
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  if (!memory.window) {
    memory.window = true;
    memory.columns = columns;
    memory.rows = rows;
  } else if (bytes_queued()) {
    memory.events.push_back({{}, columns, rows});
  } else {
    resize(columns, rows);
  }
}

void use_colours(const screen::TerminalColours& colours, bool asked) {
  memory.colours = colours;
  memory.asks_background = asked;
}

void use_console() {
  memory.console = true;
}

const screen::Grid& shown() {
  return shown_grid();
}

// The shown grid as text, a line ending in '\n' per row, its glyphs in UTF-8.
std::string screen() {
  const screen::Grid& grid = shown_grid();
  std::string text;
  for (int row = 0; row < grid.rows(); ++row) {
    for (int column = 0; column < grid.columns(); ++column) {
      char32_t c = grid.at(row, column).glyph;
      // A wide character's second cell is skipped, so the character appears once.
      if (c == screen::Wide_Tail) continue;
      screen::append_utf8(text, c);
    }
    text += '\n';
  }
  return text;
}

}  // namespace console::testing
