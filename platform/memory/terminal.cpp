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

// A resize, a stop or the terminal's end, which happens whenever the program waits.
void happen(const Event& event) {
  if (event.columns > 0) resize(event.columns, event.rows);
  if (event.stop) ++memory.continues;
  if (event.hang_up) {
    memory.hung_up = true;
    memory.ending_noted = memory.endings_held;
  }
  if (event.close_output) memory.output_closed = true;
}

bool wakes_first() {
  return !memory.events.empty() && memory.events.front().happens_in_a_wait();
}

// What happens before the next typed bytes or wait of the player's happens now.
void take_wakes() {
  for (; wakes_first(); memory.events.pop_front()) happen(memory.events.front());
}

}  // namespace

void resize(int columns, int rows) {
  memory.columns = columns;
  memory.rows = rows;
  memory.resized = true;
}

bool bytes_queued() {
  for (const Event& event : memory.events)
    if (event.typed()) return true;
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
  // The player's waits, resizes and stops before the next typed bytes: a read blocks through them.
  for (; !memory.events.empty() && !memory.events.front().typed(); memory.events.pop_front()) {
    memory.steady_ms += memory.events.front().idle_ms;
    memory.clock_ms += memory.events.front().idle_ms;
    happen(memory.events.front());
  }
  if (memory.events.empty() || memory.hung_up) return 0;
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
  // A stop or the terminal's end ends the wait, as SIGCONT or SIGHUP interrupts a poll.
  if (wakes_first() && memory.events.front().columns == 0) {
    take_wakes();
    return false;
  }
  // The input's end can be read at once, as a terminal's poll tells it.
  return bytes_queued() || memory.events.empty() || memory.hung_up;
}

bool write_all(const char* data, std::size_t size) {
  if (memory.output_closed) return false;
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
  // A resize, a stop or the terminal's end before the next bytes wakes the wait, as SIGWINCH,
  // SIGCONT and SIGHUP do.
  bool woken = wakes_first();
  take_wakes();
  return !woken;
}
long continues() {
  return memory.continues;
}
void hold_endings(bool held) {
  memory.endings_held = held;
}
bool ending_noted() {
  return memory.ending_noted;
}
void end_as_noted() {}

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
  // What happens in a wait happens during the sleep; what was typed waits for its end.
  std::deque<Event> typed;
  for (Event& event : memory.events) {
    if (event.happens_in_a_wait())
      happen(event);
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
