// What the console's portable core needs of a platform: bytes in and out, the window, the clock.
// Each platform's terminal (platform/*/terminal.cpp) defines these, and a program links exactly
// one of them. Calls go one way: the core calls these, and a backend calls nothing of the core.
#pragma once

#include <cstddef>

#include "screen/colour.h"

namespace screen {
class Grid;
}  // namespace screen

namespace console::backend {

// Once at program start: whatever the platform needs so that exits put the terminal back.
void start();

// ---- Bytes in and out.

bool input_is_terminal();

// What standard output is.
struct Output {
  // A terminal's window (a console's), not a file or a pipe.
  bool terminal = false;
  // A terminal that obeys no escape sequence: it gets the texts alone, without the clear between
  // them, and never the full screen. Only POSIX tells one (TERM unset, empty or dumb).
  bool dumb = false;
  // The colours it shows: how many (none on a pipe), and, where the platform knows them, its
  // background and the values of its 16 standard colours (else a dark one, and xterm's).
  screen::TerminalColours colours;
  // A terminal that tells its background only when asked (a POSIX one, by OSC 11), which the full
  // screen then does.
  bool asks_background = false;
  // Where the platform clears and draws its window through calls of its own, and no escape
  // sequence may reach it (a Windows console): these do it; null where the core writes sequences.
  void (*clear)() = nullptr;
  // Draws `after` on the full screen where it differs from `before`, the window's cells (null: all
  // of them); false when the window can no longer be drawn on.
  bool (*draw)(const screen::Grid& after, const screen::Grid* before, bool colour) = nullptr;
};
Output output();

// Reads at least one byte into `into`; 0 at the end of input or when the input failed for good.
std::size_t read(unsigned char* into, std::size_t capacity);
// On a terminal: whether a byte arrives within `ms` milliseconds.
bool byte_within(int ms);
// Writes every byte; false when the output can no longer be written.
bool write_all(const char* data, std::size_t size);

// Raw mode (no echo, no line buffering) around a key wait on a terminal, off the full screen.
void raw_begin();
void raw_end();

// ---- The clock.

// The wall clock in milliseconds, and a sleep of about `ms` on it. On the full screen the sleep
// ends early when the window changed (see window_changed).
long long now_ms();
void sleep_ms(long long ms);
// A steady clock in milliseconds, from any start: it never moves when the wall clock is set.
long long steady_ms();

// ---- The full screen. A platform without one returns false from enter_screen and needs nothing
// else here.

// Switches to the alternate screen and raw mode for the rest of the run, when standard input and
// output are a terminal; false (and nothing changed) otherwise. Both are left around a stop and
// entered again on continue, whatever mode the terminal was left in, and left on a signal that
// ends the program. In the background the screen is not drawn on (write_all writes nothing and
// the window counts as changed), and a wait for input stops the program until it is back. With
// `mouse` the terminal reports clicks and the wheel all along, and stops whenever the screen is
// left.
bool enter_screen(bool mouse);
// Leaves them for good, as the program ends: the terminal as it was before.
void leave_screen();
// The window's size in character cells; false when it cannot be told.
bool window_size(int& columns, int& rows);
// Whether the window was resized, or the program continued after a stop, since the last call.
bool window_changed();
// Blocks until a byte can be read (true) or the window changed (false).
bool wait_for_input();
// How many times the program was continued after a stop (Ctrl-Z, say) so far; 0 where there are
// no stops.
long continues();

// ---- Endings from outside, on the full screen. While the program holds them, a hangup and a
// request to end (SIGHUP, SIGTERM; a console window closed) do not end it: they are noted, and end
// the wait in progress (wait_for_input, sleep_ms, byte_within soon after); so is the end of the
// terminal's input, where read gives 0.
void hold_endings(bool held);
bool ending_noted();
// At the program's end, the terminal given back: ends the process as a noted signal would have
// (its default action); returns when none was noted.
void end_as_noted();

}  // namespace console::backend
