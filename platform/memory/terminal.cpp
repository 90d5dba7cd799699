// The console in memory, for the tests: input from chunks the test hands in, output captured, a
// clock that jumps instead of sleeping. A pipe, or a terminal window of a fixed size on which a
// program can run its full screen. The tests drive it through its half of the seam
// (seam.cpp).
#include "platform/memory/memory.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "console/backend.h"

namespace console {

Memory memory;

namespace {

void clear_console() {
  memory.captured += Console_Clear;
}

// The player's waits before the next typed bytes are over: a read blocks through them.
void take_idles() {
  while (!memory.events.empty() && memory.events.front().idle_ms > 0) {
    memory.steady_ms += memory.events.front().idle_ms;
    memory.clock_ms += memory.events.front().idle_ms;
    memory.events.pop_front();
  }
}

// The resizes before the next typed bytes happen now.
void take_resizes() {
  while (!memory.events.empty() && memory.events.front().columns > 0) {
    resize(memory.events.front().columns, memory.events.front().rows);
    memory.events.pop_front();
  }
}

}  // namespace

void resize(int columns, int rows) {
  memory.columns = columns;
  memory.rows = rows;
  memory.resized = true;
}

bool bytes_queued() {
  for (const Event& event : memory.events)
    if (event.columns == 0 && event.idle_ms == 0) return true;
  return false;
}

namespace backend {

void start() {}

bool input_is_terminal() {
  return memory.window;
}

Output output() {
  Output output;
  output.terminal = memory.window || memory.console;
  output.colours = memory.colours;
  output.asks_background = memory.asks_background;
  if (memory.console) output.clear = clear_console;
  return output;
}

std::size_t read(unsigned char* into, std::size_t capacity) {
  take_idles();
  take_resizes();
  if (memory.events.empty()) return 0;
  std::string& chunk = memory.events.front().bytes;
  std::size_t n = std::min(chunk.size(), capacity);
  std::memcpy(into, chunk.data(), n);
  chunk.erase(0, n);
  if (chunk.empty()) memory.events.pop_front();
  return n;
}

// A key typed before the wait ends, or within it: the player's wait first runs its course.
bool byte_within(int ms) {
  while (!memory.events.empty() && memory.events.front().idle_ms > 0) {
    Event& idle = memory.events.front();
    long long passed = std::min<long long>(idle.idle_ms, ms);
    memory.steady_ms += passed;
    memory.clock_ms += passed;
    ms -= static_cast<int>(passed);
    idle.idle_ms -= passed;
    if (idle.idle_ms > 0) return false;
    memory.events.pop_front();
  }
  // The input's end can be read at once, as a terminal's poll tells it.
  return bytes_queued() || memory.events.empty();
}

bool write_all(const char* data, std::size_t size) {
  memory.captured.append(data, size);
  return true;
}

void raw_begin() {}
void raw_end() {}

bool enter_screen(bool) {
  return memory.window;
}
void leave_screen() {}
bool window_size(int& columns, int& rows) {
  if (!memory.window) return false;
  columns = memory.columns;
  rows = memory.rows;
  return true;
}
bool window_changed() {
  bool resized = memory.resized;
  memory.resized = false;
  return resized;
}
bool wait_for_input() {
  take_idles();
  // A resize typed before the next bytes wakes the wait, as SIGWINCH does.
  bool resize_first = !memory.events.empty() && memory.events.front().columns > 0;
  take_resizes();
  return !resize_first;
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

}  // namespace console
