// The POSIX terminal as this process has it, shared by the two halves of its backend:
// terminal.cpp (standard input and output, raw mode, the alternate screen, the waits and the
// clock) and signals.cpp (the signals that must put the terminal back, redraw it or end the
// program in its own flow).
#pragma once

#include <signal.h>
#include <termios.h>

#include <atomic>

#include "screen/colour.h"

namespace console::backend {

// The terminal as this process has it. What the signal handlers read and write is of the types
// they may touch.
struct TerminalState {
  bool checked = false;  // standard input and output looked at
  bool stdin_is_terminal = false;
  bool stdout_is_terminal = false;
  bool dumb = false;  // standard output is a terminal that obeys no escape sequence
  screen::Depth colours = screen::Depth::None;  // how many it shows
  struct termios original_mode {};
  volatile sig_atomic_t raw_active = 0;
  volatile sig_atomic_t in_key_wait = 0;
  // The full screen: entered for the run, shown now (left around a stop), and drawn anew when the
  // window changed. The signal handlers wake a waiting read through the pipe.
  volatile sig_atomic_t screen_entered = 0;
  volatile sig_atomic_t screen_shown = 0;
  volatile sig_atomic_t mouse = 0;  // the screen asks for the mouse's reports
  std::atomic<int> window_changed{0};
  volatile sig_atomic_t continues = 0;  // how many times SIGCONT came
  // The full screen's process is in its terminal's foreground, as last looked at: on entering it,
  // at every continue (a process is sent to the background only by a stop) and before a wait.
  // A drawing reads it, for no system call a pass.
  volatile sig_atomic_t foreground = 1;
  // The program holds its endings: SIGHUP and SIGTERM are noted (the first of them), and so is
  // the end of the terminal's input.
  volatile sig_atomic_t endings_held = 0;
  volatile sig_atomic_t noted_signal = 0;
  volatile sig_atomic_t input_gone = 0;
  int wake_pipe[2] = {-1, -1};
  bool guards_installed = false;
};
static_assert(std::atomic<int>::is_always_lock_free, "set in signal handlers");
extern TerminalState state;

// ---- terminal.cpp. Those marked so are safe in a signal handler.

// Wakes a waiting read or sleep (async-signal-safe).
void wake();
// The window must be drawn anew, whole (async-signal-safe).
void mark_screen_dirty();
// Whether the terminal is this process's to change: it is in the foreground, or the terminal is
// not its controlling one (no job control then). A background process that changes its terminal
// is stopped by SIGTTOU (async-signal-safe).
bool in_foreground();
// Puts the terminal back from a signal handler or at exit, only in the foreground: in the
// background the shell has the terminal, with its own settings on it already
// (async-signal-safe).
void put_terminal_back();
// Raw mode and the full screen again, only in the foreground: continued in the background (bg,
// or kill %1 after a stop), the process leaves the terminal alone until fg continues it again
// (async-signal-safe).
void take_terminal_again();

// ---- signals.cpp
// Once the terminal is used: every signal that ends the program puts it back first, a stop
// leaves it and a continue takes it again.
void install_terminal_guards();
// On the full screen: a resize wakes the wait it lands in.
void watch_resizes();

}  // namespace console::backend
