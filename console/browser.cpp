// The console in a browser tab: the page's terminal (xterm.js) through console/browser.js. Keys
// arrive as the bytes a terminal sends, so the core's one decoder reads them; output goes to the
// terminal in one call per write; waits are the browser's timers and events, the program being
// suspended meanwhile (Asyncify). Between key waits the terminal is in line mode as a terminal
// driver would keep it: typed answers echo, Backspace erases, Enter ends the line.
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

// Terminals that know these paint what is between them at once.
constexpr char Sync_Begin[] = "\x1b[?2026h";
constexpr char Sync_End[] = "\x1b[?2026l";

bool raw = false;
bool full_screen = false;
// The full screen's drawing, in colour (the page's terminal has the 16 colours); one write each.
std::string drawing;

// Line mode: the line being typed, and the bytes of finished lines not yet read.
std::string line, ready;
// Where line mode is in an escape sequence the terminal sent (an arrow, say): none of it echoes.
enum class Escape { None, Started, Control, Single } escape = Escape::None;

void echo(std::string_view bytes) {
  browser_console_write(bytes.data(), bytes.size());
}

// One byte typed in line mode.
void line_byte(unsigned char c) {
  switch (escape) {
    case Escape::Started:
      escape = c == '[' ? Escape::Control : c == 'O' ? Escape::Single : Escape::None;
      if (escape != Escape::None) return;
      break;  // a lone Escape: the byte after it counts as itself
    case Escape::Control:
      if (c < 0x40 || c > 0x7e) return;  // parameters, until the final byte
      escape = Escape::None;
      return;
    case Escape::Single:
      escape = Escape::None;
      return;
    case Escape::None:
      break;
  }
  if (c == '\r' || c == '\n') {  // a terminal's Enter is CR; the program reads LF
    echo("\n");
    ready += line;
    ready += '\n';
    line.clear();
  } else if (c == 0x7f || c == '\b') {  // one character, all of its UTF-8 bytes
    if (line.empty()) return;
    while (line.size() > 1 && (static_cast<unsigned char>(line.back()) & 0xc0) == 0x80)
      line.pop_back();
    line.pop_back();
    echo("\b \b");
  } else if (c == 0x15) {  // Ctrl-U: the whole line
    while (!line.empty()) line_byte(0x7f);
  } else if (c == 0x1b) {
    escape = Escape::Started;
  } else if (c >= 0x20) {
    line += static_cast<char>(c);
    echo(std::string_view(reinterpret_cast<const char*>(&c), 1));
  }
}

// Takes every byte typed so far through line mode.
void take_lines() {
  unsigned char chunk[256];
  while (std::size_t n = static_cast<std::size_t>(browser_console_take(chunk, sizeof chunk)))
    for (std::size_t i = 0; i < n; ++i) line_byte(chunk[i]);
}

// Whether a read would return at once.
bool readable() {
  if (!ready.empty()) return true;
  if (raw) return browser_console_pending() > 0;
  take_lines();
  return !ready.empty();
}

void leave_screen() {
  if (!full_screen) return;
  full_screen = false;
  echo(std::string_view(Leave_Screen, sizeof Leave_Screen - 1));
}

}  // namespace

void start() {
  browser_console_open();
}

// The page's terminal is a terminal: Escape alone is told by time, frames are synchronized.
bool input_is_terminal() {
  return true;
}
bool output_is_terminal() {
  return true;
}

std::size_t read(unsigned char* into, std::size_t capacity) {
  while (!readable()) browser_console_wait(-1, 1, 0);
  if (!ready.empty()) {
    std::size_t n = ready.copy(reinterpret_cast<char*>(into), capacity);
    ready.erase(0, n);
    return n;
  }
  std::size_t n = static_cast<std::size_t>(browser_console_take(into, capacity));
  // A terminal's Enter is CR; the program reads LF, as a terminal driver hands it over.
  for (std::size_t i = 0; i < n; ++i)
    if (into[i] == '\r') into[i] = '\n';
  return n;
}

bool byte_within(int ms) {
  return readable() || (browser_console_wait(ms, 1, 0) == Typed && readable());
}

bool write_all(const char* data, std::size_t size) {
  return browser_console_write(data, size) != 0;
}

void raw_begin() {
  // What was typed of a line is handed over as it stands, as a terminal does on the switch.
  take_lines();
  ready += line;
  line.clear();
  escape = Escape::None;
  raw = true;
}

void raw_end() {
  raw = full_screen;
}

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
  raw_begin();
  full_screen = true;
  drawing.reserve(64 * 1024);
  echo(std::string_view(Enter_Screen, sizeof Enter_Screen - 1));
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
  drawing.clear();
  drawing += Sync_Begin;
  ansi::encode(grid, before, true, drawing);
  drawing += Sync_End;
  return write_all(drawing.data(), drawing.size());
}

bool wait_for_input() {
  while (!readable())
    if (browser_console_wait(-1, 1, 1) == Resized) return false;
  return true;
}

void discard_input() {
  browser_console_discard();
  ready.clear();
  line.clear();
  escape = Escape::None;
}

}  // namespace console::backend
