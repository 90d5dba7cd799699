// What the portable core needs of a platform. Each backend (posix.cpp, memory.cpp, and one for
// Windows) defines these, and the build links exactly one of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace console {

class Grid;

// The core's own reset, for the memory backend when a test begins.
void reset_core();

namespace backend {

// Once at program start: whatever the platform needs so that exits put the terminal back.
void start();

// The program's arguments in UTF-8, where the platform holds them otherwise than main's argv;
// false (and nothing added) elsewhere.
bool own_arguments(std::vector<std::string>& arguments);

bool input_is_terminal();
bool output_is_terminal();
// Standard output is a terminal that obeys no escape sequence: it gets the texts alone, without
// the clear between them, and never the full screen. Only POSIX tells one (TERM unset, empty or
// dumb).
bool dumb_terminal();

// Reads at least one byte into `into`; 0 at the end of input or when the input failed for good.
std::size_t read(unsigned char* into, std::size_t capacity);
// On a terminal: whether a byte arrives within `ms` milliseconds.
bool byte_within(int ms);
// Writes every byte; false when the output can no longer be written.
bool write_all(const char* data, std::size_t size);

// Raw mode (no echo, no line buffering) around a key wait on a terminal.
void raw_begin();
void raw_end();

// The wall clock in milliseconds, and a sleep of about `ms` on it. On the full screen the sleep
// ends early when the screen must be drawn anew (see screen_changed).
long long now_ms();
void sleep_ms(long long ms);
// A steady clock in milliseconds, from any start: it never moves when the wall clock is set.
long long steady_ms();

// ---- The full screen, for the game on a terminal. A platform without one returns false from
// screen_begin and needs nothing else here.

// Switches to the alternate screen and raw mode for the rest of the run, when standard input
// and output are a terminal; false (and nothing changed) otherwise. Both are left on every exit
// path and around a stop, and entered again on continue, whatever mode the terminal was left in.
bool screen_begin();
// The window's size in character cells; false when it cannot be told.
bool window_size(int& columns, int& rows);
// Whether the window was resized, or the program continued after a stop, since the last call.
bool screen_changed();
// Shows `grid` in one write. `before` is what the window shows now, or null when the window must
// be drawn whole (the first drawing, after a resize or a continue). False when the output can no
// longer be written.
bool show(const Grid& grid, const Grid* before);
// Blocks until a byte can be read (true) or the screen must be drawn anew (false).
bool wait_for_input();
// Drops every key typed so far that was not read yet.
void discard_input();

}  // namespace backend
}  // namespace console
