// The console in memory, for the tests: input from chunks the test hands in, output captured, a
// clock that jumps instead of sleeping. A pipe, or a terminal window of a fixed size on which a
// program can run its full screen.
#include <cstring>
#include <deque>
#include <string>
#include <utility>

#include "console/ansi.h"
#include "console/backend.h"
#include "console/console.h"
#include "console/testing.h"

namespace console {
namespace {

// What the player does, in order: types a chunk of bytes, or resizes the window.
struct Event {
  std::string bytes;
  int columns = 0, rows = 0;  // a resize when columns > 0
};

struct Memory {
  std::deque<Event> events;
  std::string captured;
  long long clock_ms = 0;
  long long steady_ms = 0;
  // A wall clock set during the next sleep, which it ends early.
  bool jump_pending = false;
  long long jump_after_ms = 0, jump_ms = 0;
  bool window = false;  // a terminal window, not a pipe
  int columns = 0, rows = 0;
  bool resized = false;
  Grid shown;
};
Memory memory;

void resize(int columns, int rows) {
  memory.columns = columns;
  memory.rows = rows;
  memory.resized = true;
}

// The resizes before the next typed bytes happen now.
void take_resizes() {
  while (!memory.events.empty() && memory.events.front().columns > 0) {
    resize(memory.events.front().columns, memory.events.front().rows);
    memory.events.pop_front();
  }
}

bool bytes_queued() {
  for (const Event& event : memory.events)
    if (event.columns == 0) return true;
  return false;
}

}  // namespace

namespace backend {

void start() {}

bool own_arguments(std::vector<std::string>&) {
  return false;
}

bool input_is_terminal() {
  return memory.window;
}
bool output_is_terminal() {
  return memory.window;
}
bool dumb_terminal() {
  return false;
}

std::size_t read(unsigned char* into, std::size_t capacity) {
  take_resizes();
  if (memory.events.empty()) return 0;
  std::string& chunk = memory.events.front().bytes;
  std::size_t n = std::min(chunk.size(), capacity);
  std::memcpy(into, chunk.data(), n);
  chunk.erase(0, n);
  if (chunk.empty()) memory.events.pop_front();
  return n;
}

bool byte_within(int) {
  return bytes_queued();
}

bool write_all(const char* data, std::size_t size) {
  memory.captured.append(data, size);
  return true;
}

void raw_begin() {}
void raw_end() {}

bool screen_begin() {
  return memory.window;
}
bool window_size(int& columns, int& rows) {
  if (!memory.window) return false;
  columns = memory.columns;
  rows = memory.rows;
  return true;
}
bool screen_changed() {
  bool resized = memory.resized;
  memory.resized = false;
  return resized;
}
bool show(const Grid& grid, const Grid* before) {
  memory.shown = grid;
  ansi::encode(grid, before, true, memory.captured);
  return true;
}
bool wait_for_input() {
  // A resize typed before the next bytes wakes the wait, as SIGWINCH does.
  bool resize_first = !memory.events.empty() && memory.events.front().columns > 0;
  take_resizes();
  return !resize_first;
}
void discard_input() {
  // Everything typed so far, as a terminal drops it; the resizes still happen.
  std::deque<Event> kept;
  for (Event& event : memory.events)
    if (event.columns > 0) resize(event.columns, event.rows);
  memory.events.swap(kept);
}

long long now_ms() {
  return memory.clock_ms;
}
void sleep_ms(long long ms) {
  if (memory.jump_pending && ms > memory.jump_after_ms) {
    ms = memory.jump_after_ms;
    memory.clock_ms += memory.jump_ms;
  }
  memory.jump_pending = false;
  memory.clock_ms += ms;
  // The window resized during the sleep; what was typed waits for the end of the wait.
  std::deque<Event> typed;
  for (Event& event : memory.events) {
    if (event.columns > 0)
      resize(event.columns, event.rows);
    else
      typed.push_back(std::move(event));
  }
  memory.events.swap(typed);
  memory.steady_ms += ms;
}
long long steady_ms() {
  return memory.steady_ms;
}

}  // namespace backend

namespace testing {

void begin(std::string_view input, long long clock) {
  memory = Memory{};
  memory.clock_ms = clock * 1000;
  if (!input.empty()) memory.events.push_back({std::string(input)});
  reset_core();
}

void feed(std::string_view chunk) {
  if (!chunk.empty()) memory.events.push_back({std::string(chunk)});
}

std::string output() {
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

const Grid& shown() {
  return memory.shown;
}

std::string screen() {
  const Grid& grid = memory.shown;
  std::string text;
  for (int row = 0; row < grid.rows(); ++row) {
    for (int column = 0; column < grid.columns(); ++column) {
      char32_t c = grid.at(row, column).glyph;
      if (c == Wide_Tail) continue;
      append_utf8(text, c);
    }
    text += '\n';
  }
  return text;
}

}  // namespace testing
}  // namespace console
