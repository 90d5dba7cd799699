// The console in a browser tab: the page's terminal (xterm.js) through console/browser.js. Keys
// arrive as the bytes a terminal sends, so the core's one decoder reads them; output goes to the
// terminal in one call per write; waits are the browser's timers and events, the program being
// suspended meanwhile (Asyncify). The page's terminal always has a size, so both programs draw
// on the full screen, raw all along: the core echoes and edits answers itself.
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "console/ansi.h"
#include "console/backend.h"
#include "console/grid.h"

extern "C" {
int browser_console_open();
int browser_console_write(const char* data, std::size_t size);
int browser_console_size(int* columns, int* rows);
int browser_console_changed();
int browser_console_pending();
int browser_console_take(unsigned char* into, std::size_t capacity);
void browser_console_discard();
int browser_console_wait(int ms, int bytes, int resize);
}

namespace console::backend {
namespace {

enum Woken { Timed_Out = 0, Typed = 1, Resized = 2 };

constexpr char Enter_Screen[] = "\x1b[?1049h";
// The cursor is shown again: the full screen hides it during key waits.
constexpr char Leave_Screen[] = "\x1b[?25h\x1b[?1049l";

bool full_screen = false;
// The full screen's drawing, in colour (the page's terminal has the 16 colours); one write each.
std::string drawing;

void send(std::string_view bytes) {
  browser_console_write(bytes.data(), bytes.size());
}

void leave_screen() {
  if (!full_screen) return;
  full_screen = false;
  send(std::string_view(Leave_Screen, sizeof Leave_Screen - 1));
}

}  // namespace

void start() {
  browser_console_open();
}

bool own_arguments(std::vector<std::string>&) {
  return false;
}

// The page's terminal is a terminal: Escape alone is told by time, frames are synchronized.
bool input_is_terminal() {
  return true;
}
bool output_is_terminal() {
  return true;
}
bool dumb_terminal() {
  return false;
}

std::size_t read(unsigned char* into, std::size_t capacity) {
  // A wait without end ends only without a terminal: no key will ever come.
  while (browser_console_pending() == 0)
    if (browser_console_wait(-1, 1, 0) == Timed_Out) return 0;
  std::size_t n = static_cast<std::size_t>(browser_console_take(into, capacity));
  // A terminal's Enter is CR; the program reads LF, as a terminal driver hands it over.
  for (std::size_t i = 0; i < n; ++i)
    if (into[i] == '\r') into[i] = '\n';
  return n;
}

bool byte_within(int ms) {
  return browser_console_pending() > 0 || browser_console_wait(ms, 1, 0) == Typed;
}

bool write_all(const char* data, std::size_t size) {
  return browser_console_write(data, size) != 0;
}

// The page's terminal has no line mode: keys always come as they are typed.
void raw_begin() {}
void raw_end() {}

long long now_ms() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

long long steady_ms() {
  struct timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);  // the page's performance clock
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void sleep_ms(long long ms) {
  // On the full screen a resize ends the sleep: the caller draws anew and sleeps the rest.
  int wait = static_cast<int>(ms < 0 ? 0 : ms > 60'000 ? 60'000 : ms);
  browser_console_wait(wait, 0, full_screen ? 1 : 0);
}

bool screen_begin() {
  int columns, rows;
  if (!browser_console_size(&columns, &rows)) return false;
  full_screen = true;
  drawing.reserve(64 * 1024);
  send(std::string_view(Enter_Screen, sizeof Enter_Screen - 1));
  std::atexit(leave_screen);
  return true;
}

bool window_size(int& columns, int& rows) {
  return browser_console_size(&columns, &rows) != 0;
}

bool screen_changed() {
  return browser_console_changed() != 0;
}

bool show(const Grid& grid, const Grid* before) {
  ansi::encode_drawing(grid, before, true, drawing);
  return write_all(drawing.data(), drawing.size());
}

bool wait_for_input() {
  while (browser_console_pending() == 0) {
    int woken = browser_console_wait(-1, 1, 1);
    if (woken == Resized) return false;
    if (woken == Timed_Out) return true;  // no terminal: the read finds the end of input
  }
  return true;
}

void discard_input() {
  browser_console_discard();
}

}  // namespace console::backend
