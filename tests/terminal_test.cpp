// Both programs on a real (pseudo-)terminal: raw mode (without flow control) only during a key
// wait, and the terminal's settings always put back, also when the program is killed in the
// middle of a wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "tests/support.h"

namespace {

// Generous: the programs may run under the sanitizers on a busy machine. Nothing waits this long
// unless the program under test is broken.
constexpr std::chrono::seconds Patience{20};

bool Same_Settings(const termios& a, const termios& b) {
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
  }

  // Starts the program; false (and the test skipped) where no pseudo-terminal can be had.
  bool Start(const char* program) {
    const std::string where = dir.str();
    struct winsize size {};
    size.ws_row = 40;
    size.ws_col = 100;
    pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return false;
    if (pid == 0) {
      // Whatever the test runner blocks or ignores must not shelter the program from signals.
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(sig, SIG_DFL);
      if (chdir(where.c_str()) != 0) _exit(126);
      execl(program, program, static_cast<char*>(nullptr));
      _exit(127);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Nothing has been typed yet, so the program cannot be in a key wait: these are the
    // terminal's own settings.
    before = Settings();
    return true;
  }

  termios Settings() {
    termios mode{};
    EXPECT_EQ(tcgetattr(master, &mode), 0) << std::strerror(errno);
    return mode;
  }

  bool In_Key_Wait() {
    termios mode = Settings();
    return (mode.c_lflag & (ICANON | ECHO)) == 0;
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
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
  pid_t pid = -1;
  int master = -1;
  bool exited = false;
  int status = 0;
  termios before{};
  std::string output;
};

// The terminal turns each line end of the output into CR LF: look for texts without them.
const std::string Guide_Menu_Line = "4 = Level Up Guide";

TEST(Terminal, SettingsComeBackAfterAKeyWaitAndAtTheEnd) {
  Session s;
  if (!s.Start(GUIDE_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
  s.Type("1\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.In_Key_Wait(); })) << s.output;
  s.Type("x");
  // The menu is back and waits for a typed answer, with echo and line editing.
  ASSERT_TRUE(s.Wait_For([&] { return s.Count(Guide_Menu_Line) == 2 && !s.In_Key_Wait(); }))
      << s.output;
  EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
  // The end of input on a terminal: Ctrl-D at the start of a line.
  s.Type(std::string(1, static_cast<char>(s.before.c_cc[VEOF])));
  ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
  ASSERT_TRUE(WIFEXITED(s.status));
  EXPECT_EQ(WEXITSTATUS(s.status), 0);
  EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
}

// On a terminal a lone Escape is a key once no further byte follows; an arrow's three bytes,
// arriving together, are one key.
TEST(Terminal, EscapeAloneAndArrowsAreOneKeyEach) {
  Session s;
  if (!s.Start(GUIDE_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
  s.Type("1\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.In_Key_Wait(); })) << s.output;
  s.Type("\x1b");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count(Guide_Menu_Line) == 2 && !s.In_Key_Wait(); }))
      << s.output;
  s.Type("2\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.In_Key_Wait(); })) << s.output;
  s.Type("\x1b[A");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count(Guide_Menu_Line) == 3 && !s.In_Key_Wait(); }))
      << s.output;
  s.Type("3\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.In_Key_Wait(); })) << s.output;
  EXPECT_EQ(s.Count(Guide_Menu_Line), 3u);
  EXPECT_EQ(s.Count("Fish/Cooking:"), 1u);
  EXPECT_EQ(s.Count("Ore:"), 1u);
}

TEST(Terminal, SettingsComeBackWhenKilledDuringAKeyWait) {
  struct Case {
    const char* what;
    const char* program;
    const char* input;
    int signal;
  };
  const Case cases[] = {
      {"guide, terminated", GUIDE_BIN, "4\n", SIGTERM},
      {"guide, interrupted", GUIDE_BIN, "1\n", SIGINT},
      {"guide, hung up", GUIDE_BIN, "2\n", SIGHUP},
      {"game's main loop, terminated", GAME_BIN, "1\nName\n2\n", SIGTERM},
      {"game's main loop, interrupted", GAME_BIN, "1\nName\n2\n", SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    if (!s.Start(c.program)) GTEST_SKIP() << "no pseudo-terminal here";
    s.Type(c.input);
    ASSERT_TRUE(s.Wait_For([&] { return s.In_Key_Wait(); })) << s.output;
    EXPECT_EQ(s.Settings().c_iflag & (IXON | IXOFF), 0u) << "Ctrl-S and Ctrl-Q are keys";
    ASSERT_EQ(kill(s.pid, c.signal), 0);
    ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
    EXPECT_TRUE(WIFSIGNALED(s.status) && WTERMSIG(s.status) == c.signal) << s.status;
    termios after = s.Settings();
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(Same_Settings(after, s.before));
  }
}

}  // namespace
