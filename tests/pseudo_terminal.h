// A pseudo-terminal for the tests of both programs on a real terminal: the program on its slave
// side, the test holding the master side as a terminal emulator does, and, where a test needs
// one, a shell's job control standing between them.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "tests/support.h"

namespace pseudo_terminal {

// Generous: the programs may run under the sanitizers on a busy machine. Nothing waits this long
// unless the program under test is broken.
inline constexpr std::chrono::seconds Patience{20};

inline bool Same_Settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A program running on the slave side of a pseudo-terminal; the test holds the master side.
struct Session {
  Session() = default;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (pid > 0 && !exited) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (master >= 0) close(master);
    for (int fd : {job_report, job_order})
      if (fd >= 0) close(fd);
  }

  // Starts the program; false (and the test skipped) where no pseudo-terminal can be had. With
  // `output_file`, standard output goes to that file in the folder instead of the terminal.
  bool Start(const char* program, const char* argument = nullptr,
             const char* output_file = nullptr) {
    const std::string where = dir.str();
    struct winsize size {};
    size.ws_row = 40;
    size.ws_col = 100;
    // The program waits for the word to go until its terminal's own settings are read: a full
    // screen program takes raw mode as soon as it starts.
    int go[2], report[2], order[2];
    if (pipe(go) != 0) return false;
    if (pipe(report) != 0 || pipe(order) != 0) return false;
    pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) {
      for (int fd : {go[0], go[1], report[0], report[1], order[0], order[1]}) close(fd);
      return false;
    }
    if (pid == 0) {
      close(go[1]);
      close(report[0]);
      close(order[1]);
      char word;
      if (read(go[0], &word, 1) != 1) _exit(126);
      close(go[0]);
      // Whatever the test runner blocks or ignores must not shelter the program from signals.
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU})
        signal(sig, SIG_DFL);
      // A fault the test causes leaves no core file behind.
      struct rlimit no_core = {0, 0};
      setrlimit(RLIMIT_CORE, &no_core);
      if (chdir(where.c_str()) != 0) _exit(126);
      if (term)
        setenv("TERM", term, 1);
      else
        unsetenv("TERM");
      if (colorterm)
        setenv("COLORTERM", colorterm, 1);
      else
        unsetenv("COLORTERM");
      if (job != Job::None) Run_Job(program, argument, job == Job::Foreground, report[1], order[0]);
      if (then) {  // the program, then a shell's command, as a shell script would run them
        std::string script = std::string("\"$0\" \"$@\"; ") + then;
        execl("/bin/sh", "sh", "-c", script.c_str(), program, argument,
              static_cast<char*>(nullptr));
        _exit(127);
      }
      if (output_file) {
        int out = open(output_file, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(126);
        close(out);
      }
      execl(program, program, argument, static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    close(go[0]);
    close(report[1]);
    close(order[0]);
    job_report = report[0];
    job_order = order[1];
    fcntl(job_report, F_SETFL, fcntl(job_report, F_GETFL) | O_NONBLOCK);
    if (input_flags != 0) {  // the terminal's own mode, as `stty` would have set it
      termios mode = Settings();
      mode.c_iflag |= input_flags;
      EXPECT_EQ(tcsetattr(master, TCSANOW, &mode), 0) << std::strerror(errno);
    }
    before = Settings();
    bool started = write(go[1], "!", 1) == 1;
    close(go[1]);
    return started;
  }

  // The program as a job, as a shell with job control starts `program &` (in the background) or
  // `program` (in the foreground): a process group of its own. This process, the session's
  // leader, stands for the shell: it tells through `report` whenever the job stops, takes the
  // terminal back, then waits for an order: 'f' brings the job to the foreground (fg), 'b'
  // continues it in the background (bg), 'k' kills it as `kill %1` does (SIGTERM, then SIGCONT).
  // It ends with the job's status, 128 + its signal when killed.
  [[noreturn]] static void Run_Job(const char* program, const char* argument, bool foreground,
                                   int report, int order) {
    signal(SIGTTOU, SIG_IGN);  // the shell takes the terminal back from the background
    pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      if (foreground) tcsetpgrp(STDIN_FILENO, getpid());
      signal(SIGTTOU, SIG_DFL);
      execl(program, program, argument, static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(job, job);
    if (foreground) tcsetpgrp(STDIN_FILENO, job);
    int status = 0;
    for (;;) {
      waitpid(job, &status, WUNTRACED);
      if (!WIFSTOPPED(status)) break;
      tcsetpgrp(STDIN_FILENO, getpgrp());
      if (write(report, "s", 1) != 1) _exit(126);
      char wanted = 'k';
      if (read(order, &wanted, 1) != 1) wanted = 'k';
      if (wanted == 'f') tcsetpgrp(STDIN_FILENO, job);
      if (wanted == 'k') kill(job, SIGTERM);
      kill(-job, SIGCONT);
    }
    if (write(report, "e", 1) != 1) _exit(126);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }

  // Whether the job stopped (rather than ended) before patience ran out.
  bool Job_Stopped() {
    char what = 0;
    Wait_For([&] { return read(job_report, &what, 1) == 1; });
    return what == 's';
  }

  void Order_Job(char order) { ASSERT_EQ(write(job_order, &order, 1), 1); }

  termios Settings() {
    termios mode{};
    EXPECT_EQ(tcgetattr(master, &mode), 0) << std::strerror(errno);
    return mode;
  }

  // The terminal goes away: its window closed, its connection lost.
  void Close_Terminal() {
    close(master);
    master = -1;
  }

  bool In_Key_Wait() {
    termios mode = Settings();
    return (mode.c_lflag & (ICANON | ECHO)) == 0;
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Writes `bytes` as a terminal emulator writes a paste: as fast as the terminal takes them,
  // reading what the program prints meanwhile. False when the terminal stopped taking them.
  bool Paste(const std::string& bytes) {
    std::size_t done = 0;
    Wait_For([&] {
      for (ssize_t n; done < bytes.size() &&
                      (n = write(master, bytes.data() + done, bytes.size() - done)) > 0;)
        done += static_cast<std::size_t>(n);
      return done == bytes.size();
    });
    return done == bytes.size();
  }

  // Reads what the program prints until `done` holds or patience runs out.
  bool Wait_For(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + Patience;
    for (;;) {
      Drain();
      if (done()) return true;
      // A program that has ended will do nothing more.
      if (Has_Exited()) {
        Drain();
        return done();
      }
      if (std::chrono::steady_clock::now() > deadline) return false;
      struct pollfd pfd = {master, POLLIN, 0};
      poll(&pfd, 1, 10);
    }
  }

  void Drain() {
    char chunk[4096];
    for (ssize_t n; (n = read(master, chunk, sizeof chunk)) > 0;) output.append(chunk, n);
  }

  bool Has_Exited() {
    if (exited) return true;
    if (waitpid(pid, &status, WNOHANG) == pid) exited = true;
    return exited;
  }

  std::size_t Count(const std::string& text) {
    std::size_t count = 0;
    for (auto at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
      ++count;
    return count;
  }

  Temp_Dir dir;
  // The terminal's name in TERM, whatever the tests' own environment holds; null: unset.
  const char* term = "xterm-256color";
  const char* colorterm = nullptr;  // COLORTERM; null: unset
  const char* then = nullptr;       // a shell command run on the terminal after the program
  tcflag_t input_flags = 0;         // set in the terminal's own mode before the program starts
  enum class Job { None, Foreground, Background } job = Job::None;  // started by Run_Job
  int job_report = -1, job_order = -1;
  pid_t pid = -1;
  int master = -1;
  bool exited = false;
  int status = 0;
  termios before{};
  std::string output;
};

// The terminal turns each line end of the output into CR LF: look for texts without them.
inline const std::string Guide_Menu_Line = "4 = Level Up Guide";
inline constexpr std::size_t Megabyte = 1 << 20;
inline constexpr std::string_view Enter_Alternate_Screen = "\x1b[?1049h",
                                  Leave_Alternate_Screen = "\x1b[?1049l", Mouse_On = "\x1b[?1000h",
                                  Mouse_Off = "\x1b[?1000l";

// Whether a mode that `output` turns on with `on` is off at its end: never on, or `off` after.
inline bool Turned_Off(const std::string& output, std::string_view on, std::string_view off) {
  std::size_t last_on = output.rfind(on);
  return last_on == std::string::npos ||
         (output.rfind(off) != std::string::npos && output.rfind(off) > last_on);
}

}  // namespace pseudo_terminal
