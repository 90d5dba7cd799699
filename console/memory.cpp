// The console in memory, for the tests: input from chunks the test hands in, output captured, a
// clock that jumps instead of sleeping. Never a terminal.
#include <cstring>
#include <deque>
#include <string>

#include "console/backend.h"
#include "console/console.h"

namespace console {
namespace {

struct Memory {
  std::deque<std::string> chunks;
  std::string captured;
  long long clock_ms = 0;
  long long steady_ms = 0;
  // A wall clock set during the next sleep, which it ends early.
  bool jump_pending = false;
  long long jump_after_ms = 0, jump_ms = 0;
};
Memory memory;

}  // namespace

namespace backend {

void start() {}

bool input_is_terminal() {
  return false;
}
bool output_is_terminal() {
  return false;
}

std::size_t read(unsigned char* into, std::size_t capacity) {
  if (memory.chunks.empty()) return 0;
  std::string& chunk = memory.chunks.front();
  std::size_t n = std::min(chunk.size(), capacity);
  std::memcpy(into, chunk.data(), n);
  chunk.erase(0, n);
  if (chunk.empty()) memory.chunks.pop_front();
  return n;
}

bool byte_within(int) {
  return !memory.chunks.empty();
}

bool write_all(const char* data, std::size_t size) {
  memory.captured.append(data, size);
  return true;
}

void raw_begin() {}
void raw_end() {}

bool screen_begin() {
  return false;
}
bool window_size(int&, int&) {
  return false;
}
bool screen_changed() {
  return false;
}
bool wait_for_input() {
  return true;
}
void discard_input() {}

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
  if (!input.empty()) memory.chunks.emplace_back(input);
  reset_core();
}

void feed(std::string_view chunk) {
  if (!chunk.empty()) memory.chunks.emplace_back(chunk);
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

}  // namespace testing
}  // namespace console
