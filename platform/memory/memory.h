// The memory terminal's state, shared by its backend (terminal.cpp) and its half of the tests'
// seam (seam.cpp).
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "screen/colour.h"

namespace console {

// What output() shows where a console window is cleared by its own call.
constexpr std::string_view Console_Clear = "<clear>";

// What the player does, in order: types a chunk of bytes, resizes the window, waits, stops the
// program and continues it, or closes the terminal.
struct Event {
  std::string bytes;
  int columns = 0, rows = 0;  // a resize when columns > 0
  long long idle_ms = 0;      // a wait of the player's when > 0: nothing typed for so long
  bool stop = false;          // Ctrl-Z, then fg
  bool hang_up = false;       // the terminal goes away: its input ends
  bool close_output = false;  // the output can no longer be written

  bool typed() const { return !bytes.empty(); }
  // A resize, a stop, the terminal's end: what happens in a wait of the program's.
  bool happens_in_a_wait() const { return !typed() && idle_ms == 0; }
};

struct Memory {
  std::deque<Event> events;
  std::string captured;
  long long clock_ms = 0;
  long long steady_ms = 0;
  // A wall clock set during the next sleep, which it ends early.
  bool jump_pending = false;
  long long jump_after_ms = 0, jump_ms = 0;
  bool window = false;   // a terminal window, not a pipe
  bool console = false;  // a console window that is cleared by a call of its own
  int columns = 0, rows = 0;
  bool resized = false;
  // The colours of a terminal or a console window: 16 on black unless a test says otherwise.
  screen::TerminalColours colours = {screen::Depth::Colours_16};
  bool asks_background = false;  // it tells its background only when asked
  long continues = 0;
  bool hung_up = false;
  bool output_closed = false;
  bool endings_held = false, ending_noted = false;
};
extern Memory memory;

// The window takes this size: the next look at it tells.
void resize(int columns, int rows);
// Whether bytes are typed and not yet read.
bool bytes_queued();

}  // namespace console
