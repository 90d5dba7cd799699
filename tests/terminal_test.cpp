// Both programs on a real (pseudo-)terminal: the full screen, raw mode (without flow control)
// only during a key wait when the output goes elsewhere, and the terminal's settings always put
// back, also when the program is killed in the middle of a wait.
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
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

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
      if (chdir(where.c_str()) != 0) _exit(126);
      if (term)
        setenv("TERM", term, 1);
      else
        unsetenv("TERM");
      if (colorterm)
        setenv("COLORTERM", colorterm, 1);
      else
        unsetenv("COLORTERM");
      if (background) Run_Job(program, argument, report[1], order[0]);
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
    before = Settings();
    bool started = write(go[1], "!", 1) == 1;
    close(go[1]);
    return started;
  }

  // The program as a job in the background, as a shell with job control starts `program &`:
  // a process group of its own that is not the terminal's foreground group. This process, the
  // session's leader, stands for the shell: it tells through `report` when the job stopped, then
  // waits for an order: 'f' brings the job to the foreground (fg), 'k' kills it as `kill %1`
  // does (SIGTERM, then SIGCONT). It ends with the job's status, 128 + its signal when killed.
  [[noreturn]] static void Run_Job(const char* program, const char* argument, int report,
                                   int order) {
    pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      execl(program, program, argument, static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(job, job);
    int status = 0;
    waitpid(job, &status, WUNTRACED);
    char what = WIFSTOPPED(status) ? 's' : 'e';
    if (write(report, &what, 1) != 1) _exit(126);
    if (what == 's') {
      char wanted = 'k';
      if (read(order, &wanted, 1) != 1) wanted = 'k';
      if (wanted == 'f') {
        tcsetpgrp(STDIN_FILENO, job);
        kill(-job, SIGCONT);
      } else {
        kill(job, SIGTERM);
        kill(job, SIGCONT);
      }
      waitpid(job, &status, 0);
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }

  // Whether the background job stopped (rather than ended) before patience ran out.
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
  bool background = false;          // started by Run_Job
  int job_report = -1, job_order = -1;
  pid_t pid = -1;
  int master = -1;
  bool exited = false;
  int status = 0;
  termios before{};
  std::string output;
};

// The terminal turns each line end of the output into CR LF: look for texts without them.
const std::string Guide_Menu_Line = "4 = Level Up Guide";
constexpr std::size_t Megabyte = 1 << 20;
constexpr std::string_view Enter_Alternate_Screen = "\x1b[?1049h",
                           Leave_Alternate_Screen = "\x1b[?1049l";

// Typed on a terminal with the output going elsewhere (a file, a pipe), the guide reads its
// answers as lines, in the terminal's own mode, and switches to raw mode only for a key wait.
TEST(Terminal, SettingsComeBackAfterAKeyWaitAndAtTheEnd) {
  Session s;
  if (!s.Start(GUIDE_BIN, nullptr, "out")) GTEST_SKIP() << "no pseudo-terminal here";
  auto printed = [&] { return Read_File(s.dir.path() / "out"); };
  auto menus = [&] {
    std::string out = printed();
    std::size_t count = 0;
    for (auto at = out.find(Guide_Menu_Line); at != std::string::npos;
         at = out.find(Guide_Menu_Line, at + 1))
      ++count;
    return count;
  };
  s.Type("1\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.In_Key_Wait(); })) << printed();
  s.Type("x");
  // The menu is back and waits for a typed answer, with echo and line editing.
  ASSERT_TRUE(s.Wait_For([&] { return menus() == 2 && !s.In_Key_Wait(); })) << printed();
  EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
  // The end of input on a terminal: Ctrl-D at the start of a line.
  s.Type(std::string(1, static_cast<char>(s.before.c_cc[VEOF])));
  ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << printed();
  ASSERT_TRUE(WIFEXITED(s.status));
  EXPECT_EQ(WEXITSTATUS(s.status), 0);
  EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
  EXPECT_EQ(printed().find(Enter_Alternate_Screen), std::string::npos);
}

// On a terminal the guide is full screen: raw mode and the alternate screen from its start to
// its end. q or Escape at the menu (or the end of input) leaves it with status 0, the terminal's
// settings and screen as they were, and its scrollback never erased.
TEST(Terminal, GuideFullScreenLeavesTheTerminalAsItWas) {
  struct Case {
    const char* what;
    std::string leave;  // typed at the menu
  };
  const Case cases[] = {
      {"q", "q"},
      {"Escape", "\x1b"},
      {"Ctrl-D", "\x04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    if (!s.Start(GUIDE_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(s.Wait_For([&] { return s.In_Key_Wait() && s.Count("Level Up Guide") == 1; }))
        << s.output;
    EXPECT_EQ(s.Count(std::string(Enter_Alternate_Screen)), 1u);
    // A page, scrolled, then back to the menu; then the page of levels and back.
    s.Type("1\n");
    s.Type("\x1b[6~");
    s.Type("x");
    s.Type("4\n");
    s.Type("\x1b[F");
    s.Type("\n");
    s.Type(c.leave);
    ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
    ASSERT_TRUE(WIFEXITED(s.status));
    EXPECT_EQ(WEXITSTATUS(s.status), 0);
    EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
    EXPECT_GT(s.output.rfind(Leave_Alternate_Screen), s.output.find(Enter_Alternate_Screen))
        << s.output;
    EXPECT_EQ(s.Count("\x1b[3J"), 0u);
  }
}

// On a terminal a lone Escape is a key once no further byte follows; an arrow's three bytes,
// arriving together, are one key. At the guide's menu an arrow is dropped and Escape leaves.
TEST(Terminal, EscapeAloneAndArrowsAreOneKeyEach) {
  Session s;
  if (!s.Start(GUIDE_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("Level Up Guide") == 1; })) << s.output;
  s.Type("\x1b[A");
  s.Type("\x1b[B");
  // The arrows left the menu as it was: its answer after them opens a page (its pager's line
  // tells the rows shown), and Enter comes back to the menu.
  s.Type("1\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count(" of 44") > 0; })) << s.output;
  EXPECT_FALSE(s.Has_Exited());
  s.Type("\n");
  s.Type("\x1b");
  ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
  ASSERT_TRUE(WIFEXITED(s.status));
  EXPECT_EQ(WEXITSTATUS(s.status), 0);
}

// An option is answered before anything of the terminal is touched: no mode switched, not one
// byte of a screen sent.
TEST(Terminal, OptionsAnswerWithoutTouchingTheTerminal) {
  struct Case {
    const char* program;
    const char* argument;
    int status;
  };
  const Case cases[] = {
      {GAME_BIN, "--help", 0},  {GAME_BIN, "--version", 0},  {GAME_BIN, "--bogus", 2},
      {GUIDE_BIN, "--help", 0}, {GUIDE_BIN, "--version", 0}, {GUIDE_BIN, "-x", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.argument);
    Session s;
    if (!s.Start(c.program, c.argument)) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
    ASSERT_TRUE(WIFEXITED(s.status));
    EXPECT_EQ(WEXITSTATUS(s.status), c.status);
    EXPECT_FALSE(s.output.empty());
    EXPECT_EQ(s.output.find('\x1b'), std::string::npos) << s.output;
    EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
  }
}

// Started in the background (`game &`), a program writes nothing to the terminal and changes
// none of its settings until it is brought to the foreground: killed there (`kill %1`), it leaves
// the terminal as it was; brought to the foreground (`fg`), it starts its full screen.
TEST(Terminal, AProgramStartedInTheBackgroundWaitsForTheForeground) {
  struct Case {
    const char* what;
    const char* program;
    const char* shown;  // on the full screen
    const char* leave;  // typed there
    char order;
  };
  const Case cases[] = {
      {"game, killed", GAME_BIN, "", "", 'k'},
      {"guide, killed", GUIDE_BIN, "", "", 'k'},
      {"game, brought to the foreground", GAME_BIN, "Make your choice", "5\n", 'f'},
      {"guide, brought to the foreground", GUIDE_BIN, "Level Up Guide", "q", 'f'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.background = true;
    if (!s.Start(c.program)) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(s.Job_Stopped()) << s.output;
    s.Drain();
    EXPECT_EQ(s.output, "");
    EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
    s.Order_Job(c.order);
    if (c.order == 'f') {
      ASSERT_TRUE(s.Wait_For([&] { return s.Count(c.shown) == 1; })) << s.output;
      EXPECT_EQ(s.output.find(Enter_Alternate_Screen), 0u) << s.output;
      s.Type(c.leave);
    }
    ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
    ASSERT_TRUE(WIFEXITED(s.status));
    EXPECT_EQ(WEXITSTATUS(s.status), c.order == 'f' ? 0 : 128 + SIGTERM);
    EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
    if (c.order == 'k') {
      EXPECT_EQ(s.output, "");
    } else {
      EXPECT_EQ(s.Count(std::string(Enter_Alternate_Screen)), 1u) << s.output;
      EXPECT_GT(s.output.rfind(Leave_Alternate_Screen), s.output.find(Enter_Alternate_Screen));
    }
  }
}

// With TERM unset, empty or dumb the terminal obeys no escape sequence: both programs play in
// line mode, printing the texts a pipe gets without one escape byte (no clear, no colour, no
// screen switched), answers typed in the terminal's own mode, raw mode only for a key. --line
// asks for the same on any terminal.
TEST(Terminal, ADumbTerminalGetsLineModeWithoutOneEscapeSequence) {
  struct Case {
    const char* term;
    const char* option;
  };
  const Case cases[] = {{nullptr, nullptr}, {"", nullptr}, {"dumb", nullptr}, {"xterm", "--line"}};
  for (const auto [term, option] : cases) {
    SCOPED_TRACE((term ? "TERM=" + std::string(term) : "TERM unset") + (option ? " --line" : ""));
    Session game;
    game.term = term;
    if (!game.Start(GAME_BIN, option)) GTEST_SKIP() << "no pseudo-terminal here";
    auto game_asks = [&](const char* question) {
      return game.Count(question) == 1 && !game.In_Key_Wait();
    };
    ASSERT_TRUE(game.Wait_For([&] { return game_asks("Make your choice"); })) << game.output;
    EXPECT_TRUE(Same_Settings(game.Settings(), game.before));
    game.Type("1\nBob\n2\n");
    ASSERT_TRUE(game.Wait_For([&] {
      return game.Count("Press Tab for actions") == 1 && game.In_Key_Wait();
    })) << game.output;
    game.Type("\x1b");
    ASSERT_TRUE(game.Wait_For([&] { return game_asks("Would you like to save the game?"); }))
        << game.output;
    game.Type("2\n");
    ASSERT_TRUE(game.Wait_For([&] { return game.Has_Exited(); })) << game.output;
    EXPECT_TRUE(WIFEXITED(game.status) && WEXITSTATUS(game.status) == 0) << game.status;
    EXPECT_TRUE(Same_Settings(game.Settings(), game.before));
    EXPECT_EQ(game.output.find('\x1b'), std::string::npos) << game.output;

    Session guide;
    guide.term = term;
    if (!guide.Start(GUIDE_BIN, option)) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(guide.Wait_For([&] { return guide.Count(Guide_Menu_Line) == 1; })) << guide.output;
    guide.Type("1\n");
    ASSERT_TRUE(guide.Wait_For([&] { return guide.In_Key_Wait(); })) << guide.output;
    EXPECT_EQ(guide.Count("Crystal Logs"), 1u) << "the page printed whole";
    guide.Type("x");
    ASSERT_TRUE(guide.Wait_For([&] {
      return guide.Count(Guide_Menu_Line) == 2 && !guide.In_Key_Wait();
    })) << guide.output;
    guide.Type(std::string(1, static_cast<char>(guide.before.c_cc[VEOF])));
    ASSERT_TRUE(guide.Wait_For([&] { return guide.Has_Exited(); })) << guide.output;
    EXPECT_TRUE(WIFEXITED(guide.status) && WEXITSTATUS(guide.status) == 0) << guide.status;
    EXPECT_EQ(guide.output.find('\x1b'), std::string::npos) << guide.output;
  }
}

// The first number of every sequence the output sets a colour by (SGR 30-38 and 90-97).
std::vector<int> Colour_Codes(const std::string& output) {
  std::vector<int> codes;
  for (std::size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 1)) {
    std::size_t end = output.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || output[end] != 'm' || end == at + 2) continue;
    int code = std::atoi(output.c_str() + at + 2);
    if ((code >= 30 && code <= 38) || (code >= 90 && code <= 97)) codes.push_back(code);
  }
  return codes;
}

// Colour goes only to terminals that have it, in as many colours as they have: the map's tiles
// are coloured on a colour terminal (one of 8 is never sent the bright codes 90-97), and not on a
// monochrome one, whose name or description tells it has none. The terminal answers no question
// here: its background counts as dark.
TEST(Terminal, EachTerminalGetsTheColoursItHas) {
  struct Case {
    const char* term;
    const char* colorterm;
    std::string player;  // the @ as the terminal is sent it; empty: no colour at all
  };
  const Case cases[] = {
      {"xterm-256color", nullptr, "\x1b[38;5;207m@"},
      {"xterm-256color", "truecolor", "\x1b[38;2;255;102;255m@"},
      {"linux", nullptr, "\x1b[35m@"},
      {"ansi", nullptr, "\x1b[35m@"},
      {"vt100", nullptr, ""},
      {"vt220", nullptr, ""},
      {"xterm-mono", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.term) +
                 (c.colorterm ? " COLORTERM=" + std::string(c.colorterm) : ""));
    Session s;
    s.term = c.term;
    s.colorterm = c.colorterm;
    if (!s.Start(GAME_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
    s.Type("1\nBob\n2\n");
    ASSERT_TRUE(s.Wait_For([&] { return s.Count("Health: 10") == 1; })) << s.output;
    std::vector<int> codes = Colour_Codes(s.output);
    EXPECT_EQ(codes.empty(), c.player.empty()) << s.output;
    if (!c.player.empty()) {
      EXPECT_EQ(s.Count(c.player), 1u) << s.output;
    }
    if (std::string_view(c.term) == "linux" || std::string_view(c.term) == "ansi") {
      for (int code : codes) EXPECT_TRUE(code >= 30 && code <= 37) << code;
    }
  }
}

// The full screen asks the terminal for its background, then for its attributes, and colours the
// map for the background told: the player's @ stands out on white as on black. A terminal that
// answers the second question alone, or neither, counts as dark. A reply is no key whenever it
// comes: read as Escape, it would end the game at its first question; typed into the name, it
// would show in it. One that comes after the screen is drawn recolours it.
TEST(Terminal, TheMapIsColouredForTheBackgroundTheTerminalTells) {
  const std::string Ask = "\x1b]11;?\x1b\\\x1b[c", Attributes = "\x1b[?62;22c",
                    White = "\x1b]11;rgb:ffff/ffff/ffff\x1b\\" + Attributes,
                    Black = "\x1b]11;rgb:0000/0000/0000\a" + Attributes;
  const std::string Dark_Player = "\x1b[38;5;207m@", Light_Player = "\x1b[38;5;127m@";
  struct Case {
    const char* what;
    const char* term;
    std::string reply;   // the terminal's answer to the questions
    bool late;           // typed once the first question of the game is on screen
    std::string player;  // the @ as the terminal is sent it at last
  };
  const Case cases[] = {
      {"white", "xterm-256color", White, false, Light_Player},
      {"black", "xterm-256color", Black, false, Dark_Player},
      {"attributes alone", "xterm-256color", Attributes, false, Dark_Player},
      {"no answer", "xterm-256color", "", false, Dark_Player},
      {"white, 8 colours", "linux", White, false, "\x1b[35m@"},
      {"white, late, in the middle of the name", "xterm-256color", White, true, Light_Player},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.term = c.term;
    if (!s.Start(GAME_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(s.Wait_For([&] { return s.Count(Ask) == 1; })) << s.output;
    if (c.late) {
      ASSERT_TRUE(s.Wait_For([&] { return s.Count("Make your choice") == 1; })) << s.output;
      s.Type("1\nBo");
      ASSERT_TRUE(s.Wait_For([&] { return s.Count("Bo") == 1; })) << s.output;
      s.Type(c.reply + "b\n2\n");
    } else {
      s.Type(c.reply + "1\nBob\n2\n");
    }
    ASSERT_TRUE(s.Wait_For([&] { return s.Count("Health: 10") == 1 && s.Count(c.player) > 0; }))
        << s.output;
    EXPECT_EQ(s.Count("Bob"), 1u) << "the name, typed around the reply";
    EXPECT_EQ(s.Count(Ask), 1u) << "asked once";
    if (std::string_view(c.term) == "linux") {
      for (int code : Colour_Codes(s.output)) EXPECT_TRUE(code >= 30 && code <= 37) << code;
    }
  }
}

// On the game's full screen Ctrl-D is a key the game ignores: at the question that ends the game
// it neither ends it nor loses the save.
TEST(Terminal, CtrlDIsAKeyTheGameIgnores) {
  Session s;
  if (!s.Start(GAME_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
  s.Type("1\nBob\n2\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("Health: 10") == 1; })) << s.output;
  s.Type("\x04");
  s.Type("\x1b");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("Would you like to save the game?") == 1; }))
      << s.output;
  s.Type("\x04");
  s.Type("1\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("1 Play, 2 Quit") == 1; })) << s.output;
  s.Type("2\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
  ASSERT_TRUE(WIFEXITED(s.status));
  EXPECT_EQ(WEXITSTATUS(s.status), 0);
  EXPECT_EQ(Read_File(s.dir / "Save.txt").substr(0, 4), "Bob\n");
}

// A paste of over 1 MB into a question ends the game as the end of input does. The message
// that says so is on the terminal's own screen, after the full screen is left, and the rest of
// the paste is dropped: not one line of it reaches the shell that started the game.
TEST(Terminal, APasteOverAMegabyteEndsTheGameAndNeverReachesTheShell) {
  Session s;
  s.then = "IFS= read -r line; echo \"shell read: $line.\"";
  if (!s.Start(GAME_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("Make your choice") == 1; })) << s.output;
  s.Type("1\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("What is your name?") == 1; })) << s.output;
  std::string paste(Megabyte + 64 * 1024, 'a');
  for (int line = 0; line < 100; ++line) paste += "\necho INJECTED";
  ASSERT_TRUE(s.Paste(paste + "\n"));
  const std::string told = "A line of input longer than 1 MB: taken as the end of the input.";
  ASSERT_TRUE(s.Wait_For([&] { return s.Count(told) == 1; })) << s.output.substr(0, 2000);
  EXPECT_GT(s.output.find(told), s.output.rfind(Leave_Alternate_Screen));
  s.Type("typed after the game\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); }));
  EXPECT_EQ(s.Count("shell read: "), 1u);
  EXPECT_EQ(s.Count("shell read: typed after the game."), 1u)
      << s.output.substr(s.output.find(told));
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
