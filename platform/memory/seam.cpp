// The memory terminal's half of the tests' seam (console/testing.h): what the player types, the
// clocks, the window, and the bytes written.
#include "console/testing.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/memory/memory.h"

namespace console::testing {

// Starts the memory terminal anew: every field back to its default, the wall clock at `clock`
// seconds (5 gives 5000 ms), and `input`, when not empty, queued as the first typed chunk.
void reset_terminal(std::string_view input, long long clock) {
  memory = Memory{};
  memory.clock_ms = clock * 1000;
  if (!input.empty()) memory.events.push_back({std::string(input)});
}

// The swap leaves `captured` empty, so each call returns only the bytes written since the last
// one.
std::string take_written() {
  std::string text;
  text.swap(memory.captured);
  return text;
}

void feed(std::string_view chunk) {
  if (!chunk.empty()) memory.events.push_back({std::string(chunk)});
}

void idle(long long ms) {
  // An event with no bytes and no resize, so reads and waits spend it as the player's idle time; a
  // wait of zero or less queues nothing.
  if (ms > 0) memory.events.push_back({{}, 0, 0, ms});
}

void stop() {
  Event stop;
  stop.stop = true;
  memory.events.push_back(stop);
}

void hang_up() {
  Event hang_up;
  hang_up.hang_up = true;
  memory.events.push_back(hang_up);
}

void close_output() {
  Event close;
  close.close_output = true;
  memory.events.push_back(close);
}

// Whole seconds, rounded down: 2999 ms reads as 2.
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
// Only the next sleep uses this: one longer than `after_ms` ends there, the wall clock jumping by
// `jump_ms`.
void set_clock_in_next_sleep(long long after_ms, long long jump_ms) {
  memory.jump_pending = true;
  memory.jump_after_ms = after_ms;
  memory.jump_ms = jump_ms;
}

void use_window(int columns, int rows) {
  // Sizes under one are taken as one.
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

}  // namespace console::testing
