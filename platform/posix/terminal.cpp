// The console on POSIX: standard input and output, termios raw mode during key waits (for the
// whole run on the full screen), the alternate screen, which is never drawn on in the background,
// and the wall clock. Its signals are signals.cpp's.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "console/backend.h"
#include "platform/posix/colours.h"
#include "platform/posix/shared.h"
#include "platform/posix/terminal_state.h"
#include "screen/ansi.h"

namespace console::backend {
namespace {

void write_sequence(std::string_view sequence) {  // async-signal-safe
  posix::write_whole(STDOUT_FILENO, sequence);
}

void show_screen() {  // async-signal-safe
  state.screen_shown = 1;
  write_sequence(screen::ansi::screen_sequences(state.mouse).enter);
}

void hide_screen() {  // async-signal-safe
  if (!state.screen_shown) return;
  state.screen_shown = 0;
  write_sequence(screen::ansi::screen_sequences(state.mouse).leave);
}

void drain_wake_pipe() {
  char drained[64];
  while (::read(state.wake_pipe[0], drained, sizeof drained) > 0) {
  }
}

void check_terminal() {
  if (state.checked) return;
  state.checked = true;
  state.stdout_is_terminal = ::isatty(STDOUT_FILENO);
  state.stdin_is_terminal =
      ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &state.original_mode) == 0;
  // A terminal without a name, or named dumb (as in an editor's shell buffer), shows escape
  // sequences as text.
  const char* term = std::getenv("TERM");
  state.dumb = state.stdout_is_terminal && (!term || !*term || std::strcmp(term, "dumb") == 0);
  if (state.stdout_is_terminal)
    state.colours =
        posix::term_depth(term, posix::terminfo_colours(term), std::getenv("COLORTERM"));
}

void enter_raw() {  // async-signal-safe
  struct termios raw = state.original_mode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // No flow control: Ctrl-S and Ctrl-Q are keys, and Ctrl-S never freezes the game. Every byte
  // whole: a name in UTF-8 and an old-style mouse report hold bytes of 0x80 and up.
  raw.c_iflag &= static_cast<tcflag_t>(~(IXON | IXOFF | ISTRIP));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Marked before the switch, so that a signal landing in between still puts the terminal back.
  state.raw_active = 1;
  // TCSANOW: keys typed ahead stay queued. In the background the switch stops the process until
  // it is brought to the foreground; a signal handled meanwhile does not make it give up.
  int done;
  while ((done = ::tcsetattr(STDIN_FILENO, TCSANOW, &raw)) != 0 && errno == EINTR) {
  }
  if (done != 0) state.raw_active = 0;
}

void leave_raw() {  // async-signal-safe
  if (!state.raw_active) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &state.original_mode);
  state.raw_active = 0;
}

// SIGTTOU ignored while it lives, should the process be sent to the background while it changes
// its terminal.
class TtouIgnored {  // async-signal-safe
 public:
  TtouIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGTTOU, &ignore, &previous_);
  }
  ~TtouIgnored() { sigaction(SIGTTOU, &previous_, nullptr); }
  TtouIgnored(const TtouIgnored&) = delete;
  TtouIgnored& operator=(const TtouIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// Drops what was typed or pasted that the full screen will never read: what the terminal holds,
// and what a terminal emulator still writes of a long paste, until the input has been quiet for
// a moment (at most a few seconds). Read in raw mode, so that a line cut short goes too.
void drop_unread_input() {  // async-signal-safe
  constexpr int Quiet_Ms = 100;
  constexpr long Longest_Ms = 3000;
  long long start = posix::steady_ms();
  char dropped[4096];
  for (;;) {
    struct pollfd pfd = {STDIN_FILENO, POLLIN, 0};
    int ready = ::poll(&pfd, 1, Quiet_Ms);
    if (ready < 0 && errno == EINTR) continue;
    // Quiet, hung up or failed: nothing more to drop.
    if (ready <= 0 || (pfd.revents & POLLIN) == 0) break;
    if (::read(STDIN_FILENO, dropped, sizeof dropped) <= 0) break;
    if (posix::steady_ms() - start > Longest_Ms) break;
  }
  ::tcflush(STDIN_FILENO, TCIFLUSH);
}

// Whether the full screen may be drawn now. Not in the background; back in the foreground by
// any way, the screen and raw mode are taken again first (SIGCONT does it, unless the program
// came back without one), and the window is drawn anew.
bool screen_is_ours() {
  if (!state.foreground) return false;
  if (state.screen_shown) return true;
  sigset_t stops, before;
  sigemptyset(&stops);
  sigaddset(&stops, SIGCONT);
  sigaddset(&stops, SIGTSTP);
  sigprocmask(SIG_BLOCK, &stops, &before);
  take_terminal_again();
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return false;
}

// In the background: stops the program as a read of the terminal would (SIGTTIN to its process
// group) until it is brought to the foreground. Where nothing stops it (an orphaned process
// group), a short wait instead, which a signal ends as well.
void wait_for_foreground() {
  ::kill(0, SIGTTIN);
  if (in_foreground()) return;
  struct pollfd pfd = {state.wake_pipe[0], POLLIN, 0};
  if (::poll(&pfd, 1, 100) > 0) drain_wake_pipe();
}

void leave_raw_at_exit() {
  if (state.raw_active) put_terminal_back();
}

}  // namespace

TerminalState state;

void wake() {  // async-signal-safe
  int saved_errno = errno;
  if (state.wake_pipe[1] >= 0) {
    ssize_t ignored = ::write(state.wake_pipe[1], "!", 1);  // a full pipe already wakes the reader
    (void)ignored;
  }
  errno = saved_errno;
}

void mark_screen_dirty() {  // async-signal-safe
  state.window_changed.store(1);
  wake();
}

bool in_foreground() {  // async-signal-safe
  pid_t group = ::tcgetpgrp(STDIN_FILENO);
  return group < 0 || group == ::getpgrp();
}

void put_terminal_back() {  // async-signal-safe
  TtouIgnored ttou_ignored;
  if (in_foreground()) {
    if (state.screen_shown && state.raw_active) drop_unread_input();
    leave_raw();
    hide_screen();
  }
  state.raw_active = 0;
  state.screen_shown = 0;
}

void take_terminal_again() {  // async-signal-safe
  TtouIgnored ttou_ignored;
  state.foreground = in_foreground();
  if (!state.foreground) return;
  if (state.screen_entered) {
    // Stopped by SIGTSTP the screen was left; by SIGSTOP the shell may have changed the mode.
    show_screen();
    enter_raw();
    mark_screen_dirty();
  } else if (state.in_key_wait && !state.raw_active) {
    enter_raw();
  }
}

void start() {
  // A closed output must not kill the game in the middle of a key wait: the write fails instead.
  ::signal(SIGPIPE, SIG_IGN);
  std::atexit(leave_raw_at_exit);
}

bool input_is_terminal() {
  check_terminal();
  return state.stdin_is_terminal;
}

Output output() {
  check_terminal();
  Output output;
  output.terminal = state.stdout_is_terminal;
  output.dumb = state.dumb;
  output.colours.depth = state.colours;
  output.asks_background = state.stdout_is_terminal;  // by OSC 11
  return output;
}

std::size_t read(unsigned char* into, std::size_t capacity) {
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, into, capacity);
    if (n < 0 && errno == EINTR && !ending_noted()) continue;
    if (n > 0) return static_cast<std::size_t>(n);
    // On the full screen Ctrl-D is a key: the input ends only with the terminal.
    if (state.endings_held) state.input_gone = 1;
    return 0;
  }
}

bool byte_within(int ms) {
  struct pollfd pfd = {STDIN_FILENO, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&pfd, 1, ms);
  } while (ready < 0 && errno == EINTR && !ending_noted());
  return ready > 0;
}

bool write_all(const char* data, std::size_t size) {
  // The full screen draws nothing in the background: the window is drawn whole once it is back.
  if (state.screen_entered && !screen_is_ours()) {
    state.window_changed.store(1);
    return true;
  }
  return posix::write_whole(STDOUT_FILENO, std::string_view(data, size));
}

void raw_begin() {
  install_terminal_guards();
  state.in_key_wait = 1;
  enter_raw();
}

void raw_end() {
  state.in_key_wait = 0;
  leave_raw();
}

long long now_ms() {
  return posix::wall_ms();
}

long long steady_ms() {
  return posix::steady_ms();
}

void sleep_ms(long long ms) {
  if (state.wake_pipe[0] >= 0) {  // the full screen: a resize or continue ends the sleep
    struct pollfd pfd = {state.wake_pipe[0], POLLIN, 0};
    if (::poll(&pfd, 1, static_cast<int>(ms < 0 ? 0 : ms > 60'000 ? 60'000 : ms)) > 0)
      drain_wake_pipe();
    return;
  }
  struct timespec rest;
  rest.tv_sec = static_cast<time_t>(ms / 1000);
  rest.tv_nsec = static_cast<long>(ms % 1000) * 1'000'000L;
  ::nanosleep(&rest, nullptr);  // woken early by a signal: the caller looks at the clock again
}

bool enter_screen(bool mouse) {
  check_terminal();
  if (!state.stdin_is_terminal || !state.stdout_is_terminal || state.dumb) return false;
  if (::pipe(state.wake_pipe) != 0) return false;
  for (int fd : state.wake_pipe) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  install_terminal_guards();
  watch_resizes();
  // Raw mode first: started in the background, the program stops there until it is brought to
  // the foreground, before it has sent the terminal one byte.
  enter_raw();
  state.screen_entered = 1;
  state.mouse = mouse;
  // Where nothing stopped it (SIGTTOU ignored), the screen waits for the foreground.
  state.foreground = in_foreground();
  if (state.foreground) show_screen();
  return true;
}

void leave_screen() {
  state.screen_entered = 0;
  put_terminal_back();
}

bool window_size(int& columns, int& rows) {
  struct winsize size {};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0)
    return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool window_changed() {
  return state.window_changed.exchange(0) != 0;
}

bool wait_for_input() {
  if (ending_noted()) return false;
  state.foreground = in_foreground();
  if (!state.foreground) {
    wait_for_foreground();
    return false;
  }
  if (!screen_is_ours()) return false;
  struct pollfd pfd[2] = {{STDIN_FILENO, POLLIN, 0}, {state.wake_pipe[0], POLLIN, 0}};
  int ready = ::poll(pfd, 2, -1);
  if (ready < 0) return false;  // a signal: the caller looks whether the screen changed
  if ((pfd[1].revents & POLLIN) == 0) return true;
  drain_wake_pipe();
  return false;
}

}  // namespace console::backend
