// The console on POSIX: standard input and output, termios raw mode during key waits, the
// signals that must put the terminal back, and the wall clock.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <initializer_list>

#include "console/backend.h"

namespace console::backend {
namespace {

bool terminal_checked = false;
bool stdin_is_terminal = false;
bool stdout_is_terminal = false;
struct termios original_mode;
volatile sig_atomic_t raw_active = 0;
volatile sig_atomic_t in_key_wait = 0;

void check_terminal() {
  if (terminal_checked) return;
  terminal_checked = true;
  stdout_is_terminal = ::isatty(STDOUT_FILENO);
  stdin_is_terminal = ::isatty(STDIN_FILENO) && ::tcgetattr(STDIN_FILENO, &original_mode) == 0;
}

void enter_raw() {  // async-signal-safe
  struct termios raw = original_mode;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // Marked before the switch, so that a signal landing in between still puts the terminal back.
  raw_active = 1;
  // TCSANOW: keys typed ahead stay queued.
  if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) raw_active = 0;
}

void leave_raw() {  // async-signal-safe
  if (!raw_active) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &original_mode);
  raw_active = 0;
}

void on_fatal_signal(int sig) {
  leave_raw();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void on_stop_signal(int sig) {
  int saved_errno = errno;
  leave_raw();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);  // stops here until continued
  struct sigaction again {};
  again.sa_handler = on_stop_signal;
  sigemptyset(&again.sa_mask);
  sigaction(sig, &again, nullptr);
  if (in_key_wait && !raw_active) enter_raw();
  errno = saved_errno;
}

void on_continue(int) {
  int saved_errno = errno;
  if (in_key_wait && !raw_active) enter_raw();
  errno = saved_errno;
}

void install_terminal_guards() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_fatal_signal;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(sig, &action, nullptr);
  action.sa_handler = on_stop_signal;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = on_continue;
  action.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &action, nullptr);
}

}  // namespace

void start() {
  // A closed output must not kill the game in the middle of a key wait: the write fails instead.
  ::signal(SIGPIPE, SIG_IGN);
  std::atexit(leave_raw);
}

bool input_is_terminal() {
  check_terminal();
  return stdin_is_terminal;
}

bool output_is_terminal() {
  check_terminal();
  return stdout_is_terminal;
}

std::size_t read(unsigned char* into, std::size_t capacity) {
  for (;;) {
    ssize_t n = ::read(STDIN_FILENO, into, capacity);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

bool byte_within(int ms) {
  struct pollfd pfd = {STDIN_FILENO, POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&pfd, 1, ms);
  } while (ready < 0 && errno == EINTR);
  return ready > 0;
}

bool write_all(const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void raw_begin() {
  install_terminal_guards();
  in_key_wait = 1;
  enter_raw();
}

void raw_end() {
  in_key_wait = 0;
  leave_raw();
}

long long now_ms() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void sleep_ms(long long ms) {
  struct timespec rest;
  rest.tv_sec = static_cast<time_t>(ms / 1000);
  rest.tv_nsec = static_cast<long>(ms % 1000) * 1'000'000L;
  ::nanosleep(&rest, nullptr);  // woken early by a signal: the caller looks at the clock again
}

}  // namespace console::backend
