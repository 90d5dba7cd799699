// The console in a browser tab: the page's terminal (xterm.js) through platform/browser/browser.js.
// Keys arrive as the bytes a terminal sends, so the core's one decoder reads them; output goes to
// the terminal in one call per write; waits are the browser's timers and events, the program being
// suspended meanwhile (Asyncify). The page's terminal always has a size, so both programs draw
// on the full screen, raw all along: the core echoes and edits answers itself.
#include <cstdint>
#include <string_view>

#include "console/backend.h"
#include "platform/posix/shared.h"
#include "screen/ansi.h"

extern "C" {
int browser_console_open();
int browser_console_background();
int browser_console_write(const char* data, std::size_t size);
int browser_console_size(int* columns, int* rows);
int browser_console_changed();
int browser_console_pending();
int browser_console_take(unsigned char* into, std::size_t capacity);
int browser_console_wait(int ms, int bytes, int resize);
}

namespace console::backend {
namespace {

enum Woken { Timed_Out = 0, Typed = 1, Resized = 2 };

// Whether the full screen was entered: a resize then ends a sleep, to be drawn at once.
bool screen_entered = false;
bool screen_mouse = false;  // the screen asked for the mouse's reports

void send(std::string_view bytes) {
  browser_console_write(bytes.data(), bytes.size());
}

}  // namespace

void start() {
  browser_console_open();
}

// The page's terminal is a terminal: Escape alone is told by time, frames are synchronized.
bool input_is_terminal() {
  return true;
}

Output output() {
  Output output;
  output.terminal = true;
  output.colours.depth = screen::Depth::True_Colour;
  output.colours.background = screen::rgb(static_cast<std::uint32_t>(browser_console_background()));
  return output;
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
  return posix::wall_ms();
}

long long steady_ms() {
  return posix::steady_ms();
}

void sleep_ms(long long ms) {
  // On the full screen a resize ends the sleep: the caller draws anew and sleeps the rest.
  int wait = static_cast<int>(ms < 0 ? 0 : ms > 60'000 ? 60'000 : ms);
  browser_console_wait(wait, 0, screen_entered ? 1 : 0);
}

bool enter_screen(bool mouse) {
  int columns, rows;
  if (!browser_console_size(&columns, &rows)) return false;
  screen_entered = true;
  screen_mouse = mouse;
  send(screen::ansi::screen_sequences(mouse).enter);
  return true;
}

void leave_screen() {
  if (!screen_entered) return;
  screen_entered = false;
  send(screen::ansi::screen_sequences(screen_mouse).leave);
}

bool window_size(int& columns, int& rows) {
  return browser_console_size(&columns, &rows) != 0;
}

bool window_changed() {
  return browser_console_changed() != 0;
}

bool wait_for_input() {
  while (browser_console_pending() == 0) {
    int woken = browser_console_wait(-1, 1, 1);
    if (woken == Resized) return false;
    if (woken == Timed_Out) return true;  // no terminal: the read finds the end of input
  }
  return true;
}

long continues() {
  return 0;  // no job control
}

// A page asks before it is left, and has no signals: nothing ends the program from outside.
void hold_endings(bool) {}
bool ending_noted() {
  return false;
}
void end_as_noted() {}

}  // namespace console::backend
