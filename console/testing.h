// The console's test seam: input from memory, output to memory, a clock that jumps instead of
// sleeping, and a window of a fixed size for the full screen. The tests, the benchmarks and the
// fuzzers drive the console from above through it. Two halves implement it, each calling only
// down: the core's (console/testing.cpp) and the memory terminal's (platform/memory/seam.cpp),
// which only a program that runs on the memory terminal links. What needs both is done here, in
// the caller.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "screen/grid.h"

namespace console::testing {

// ---- The core's half: its state, the writes, the grids shown.

// Forgets everything the core holds, as at the program's start.
void reset_core();
// How many writes reached the output so far (any backend).
long writes();
// What the window shows: the last grid a program showed (with its cursor), and its text, each
// row ended by a line end, trailing blanks kept.
const screen::Grid& shown();
std::string screen();
// From now on every grid the window shows is kept: drawings() holds them in order.
void keep_drawings();
const std::vector<screen::Grid>& drawings();

// ---- The memory terminal's half: what is typed, the clock, the window, the bytes written.

// The memory terminal anew: it will read `input`, and its fake clock stands at `clock`, with no
// window (a pipe).
void reset_terminal(std::string_view input, long long clock);
// The bytes written to the memory terminal since the last call.
std::string take_written();
// Adds bytes that a later read of the input receives as one chunk of its own.
void feed(std::string_view chunk);
// The player waits `ms` milliseconds before the bytes fed next: a wait for a key within a time
// runs out meanwhile, and a key wait blocks through it.
void idle(long long ms);
// The player stops the program (Ctrl-Z) and continues it (fg) before the bytes fed next: a wait
// then ends, as a terminal's continue ends it.
void stop();
// The terminal goes away (closed, its connection lost) after the bytes fed so far: its input
// ends, and a program that holds its endings is told, as by SIGHUP.
void hang_up();
// After the bytes fed so far, the output can no longer be written (a write fails).
void close_output();
// The fake clock; sleeping moves it forward.
long long clock();
void set_clock(long long seconds);
// The same clock in milliseconds, to start a wait anywhere within a second.
long long clock_ms();
void set_clock_ms(long long ms);
// The steady clock in milliseconds: sleeping moves it forward, setting the wall clock does not.
long long steady_ms();
// The next sleep ends after `after_ms`, as one that a signal wakes, and meanwhile the wall clock
// is set `jump_ms` forward (back when negative), as when the system's clock is set.
void set_clock_in_next_sleep(long long after_ms, long long jump_ms);
// From now on input and output are a terminal window of this size: a program that asks for the
// full screen gets it. A later call resizes the window, as a player dragging its corner: after
// the bytes fed so far are typed. A timed wait drops the keys of every chunk fed before it and
// not yet read, up to a wait of the player's (idle), as it drops the keys typed during it.
void use_window(int columns, int rows);
// The colours the terminal window shows, as its platform tells them (16 on black unless a test
// says otherwise); `asked`: it tells its background only when asked, as a POSIX terminal does,
// which the full screen then does: the replies are what the test feeds.
void use_colours(const screen::TerminalColours& colours, bool asked = false);
// From now on output is a console window cleared through a call of its own (a Windows console):
// each clear shows in output() as Console_Clear (platform/memory/memory.h).
void use_console();

// ---- Both.

// Resets the console to read `input`, capture output and run a fake clock at `clock`, with no
// window (a pipe).
inline void begin(std::string_view input = {}, long long clock = 1'000'000) {
  reset_terminal(input, clock);
  reset_core();
}
// Everything written since the last call: on the full screen, the escape sequences that drew it.
inline std::string output() {
  flush();
  return take_written();
}

}  // namespace console::testing
