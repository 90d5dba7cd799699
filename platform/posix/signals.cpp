// The POSIX terminal's signals: every signal whose default action ends the program puts the
// terminal back first (on a stack of their own, should the stack have run out), then ends it as
// it would have; a stop leaves the terminal and a continue takes it again; a resize asks for a
// drawing. While the program holds its endings, SIGHUP and SIGTERM are only noted, for it to end
// in its own flow.
#include <signal.h>
#include <cerrno>

#include <initializer_list>

#include "console/backend.h"
#include "platform/posix/terminal_state.h"

namespace console::backend {
namespace {

// Ends the process as `sig` would have, the terminal given back first: its default action
// again, and the signal raised anew (a fault's core dump too, once the handler returns).
void on_fatal_signal(int sig) {
  put_terminal_back();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// SIGHUP and SIGTERM: noted while the program holds its endings, for it to end in its own flow;
// else the end at once.
void on_end_signal(int sig) {
  if (!state.endings_held) return on_fatal_signal(sig);
  if (!state.noted_signal) state.noted_signal = sig;
  wake();
}

void on_stop_signal(int sig) {
  int saved_errno = errno;
  put_terminal_back();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);  // stops here until continued; on_continue takes the terminal again
  struct sigaction again {};
  again.sa_handler = on_stop_signal;
  sigemptyset(&again.sa_mask);
  sigaction(sig, &again, nullptr);
  errno = saved_errno;
}

void on_continue(int) {
  int saved_errno = errno;
  state.continues = state.continues + 1;
  take_terminal_again();
  errno = saved_errno;
}

void on_resize(int) {
  mark_screen_dirty();
}

// Room for the handlers where the stack itself ran out: an overflow's SIGSEGV is handled too.
alignas(16) char signal_stack[64 * 1024];

void use_signal_stack() {
  stack_t current{};
  if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)
    return;  // one is there already (a sanitizer's)
  stack_t ours{};
  ours.ss_sp = signal_stack;
  ours.ss_size = sizeof signal_stack;
  ::sigaltstack(&ours, nullptr);
}

// Gives `sig` to `handler` on the signal stack, unless the process was started with it ignored:
// then it ends nothing, and stays ignored (nohup).
void handle(int sig, void (*handler)(int)) {
  struct sigaction before {};
  if (::sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  action.sa_handler = handler;
  ::sigaction(sig, &action, nullptr);
}

}  // namespace

void install_terminal_guards() {
  if (state.guards_installed) return;
  state.guards_installed = true;
  use_signal_stack();
  // Every signal whose default action ends the process gives the terminal back first; the
  // sanitizers' build leaves the faults to the sanitizers' own reports.
  for (int sig : {SIGINT, SIGQUIT, SIGABRT, SIGTRAP, SIGSYS, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                  SIGPROF, SIGXCPU, SIGXFSZ})
    handle(sig, on_fatal_signal);
  for (int sig : {SIGHUP, SIGTERM}) handle(sig, on_end_signal);
#ifndef SANITIZED
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) handle(sig, on_fatal_signal);
#endif
#ifdef __linux__
  for (int sig : {SIGIO, SIGPWR, SIGSTKFLT}) handle(sig, on_fatal_signal);
#endif
#ifdef SIGRTMIN
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) handle(sig, on_fatal_signal);
#endif
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_stop_signal;
  sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = on_continue;
  action.sa_flags = SA_RESTART;
  sigaction(SIGCONT, &action, nullptr);
}

void watch_resizes() {
  // No SA_RESTART: a resize must end the wait it lands in.
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = on_resize;
  sigaction(SIGWINCH, &action, nullptr);
}

long continues() {
  return state.continues;
}

void hold_endings(bool held) {
  state.endings_held = held;
}

bool ending_noted() {
  return state.noted_signal || state.input_gone;
}

void end_as_noted() {
  if (!state.noted_signal) return;
  put_terminal_back();
  on_fatal_signal(state.noted_signal);
}

}  // namespace console::backend
