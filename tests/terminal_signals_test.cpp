// Both programs on a real (pseudo-)terminal, stopped and continued as a shell's job control does
// it, hung up, asked to end and killed: nothing is drawn in the background, the screen comes back
// at once in the foreground, a game is saved when its terminal goes away, and every signal that
// ends a program gives the terminal back first.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <string>

#include "tests/pseudo_terminal.h"
#include "tests/support.h"

namespace {

using namespace pseudo_terminal;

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
    s.job = Session::Job::Background;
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

// Stopped (Ctrl-Z) in the middle of travel and continued in the background (bg), the game draws
// nothing on the terminal: travel ends there, and the game stops at its next wait for a key, as a
// read in the background would. Brought back (fg), it takes its screen again and draws it at
// once, before any key.
TEST(Terminal, InTheBackgroundNothingIsDrawnAndFgDrawsAtOnce) {
  Session s;
  s.job = Session::Job::Foreground;
  // Area 2: the way on is 57 steps away.
  Write_File(s.dir / "Save.txt", Save_File("Bob").area(2).text());
  if (!s.Start(GAME_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
  s.Type("2\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("Health: 10") == 1; })) << s.output;
  const std::size_t drawings = s.Count("\x1b[?2026h");
  s.Type(">");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("\x1b[?2026h") >= drawings + 2; }))
      << "travel under way";
  s.Type(std::string(1, static_cast<char>(s.before.c_cc[VSUSP])));
  ASSERT_TRUE(s.Job_Stopped()) << s.output;
  s.Drain();
  const std::size_t at_stop = s.output.size();
  EXPECT_TRUE(Turned_Off(s.output, Enter_Alternate_Screen, Leave_Alternate_Screen));
  EXPECT_TRUE(Same_Settings(s.Settings(), s.before));

  s.Order_Job('b');
  ASSERT_TRUE(s.Job_Stopped()) << "stopped again, at the wait for a key";
  s.Drain();
  EXPECT_EQ(s.output.substr(at_stop), "");
  EXPECT_TRUE(Same_Settings(s.Settings(), s.before));

  s.Order_Job('f');
  ASSERT_TRUE(s.Wait_For([&] {
    std::size_t shown = s.output.find(Enter_Alternate_Screen, at_stop);
    return shown != std::string::npos && s.output.find("Health: 10", shown) != std::string::npos;
  })) << s.output.substr(at_stop);
  s.Type("\x1b");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("Would you like to save the game?") == 1; }));
  s.Type("2\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
  EXPECT_TRUE(WIFEXITED(s.status) && WEXITSTATUS(s.status) == 0) << s.status;
  EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
}

// Hung up (the window closed, the connection lost) or asked to end (a shutdown) during a game,
// the game is saved as it stands, the terminal given back, and it ends as the signal would have
// ended it (a shell's status 129 or 143). A timed wait is cut short: what it led to is not done.
// Before the character exists nothing is saved.
TEST(Terminal, TheTerminalGoingAwayDuringAGameSavesIt) {
  struct Case {
    const char* what;
    std::string typed;
    const char* shown;  // once the game waits there
    bool close;         // the terminal closed, else the signal sent
    int signal;
    bool saved;
  };
  const std::string to_the_rock = "2\n" + Repeat(keys::Down, 6) + Repeat(keys::Right, 7);
  const Case cases[] = {
      {"hung up at the main loop", "2\n", "Health: 10", false, SIGHUP, true},
      {"terminated at the main loop", "2\n", "Health: 10", false, SIGTERM, true},
      {"terminated at a question", to_the_rock, "1 yes, 2 no", false, SIGTERM, true},
      {"the terminal closed in a timed wait", to_the_rock + "1\n", "to mine nothing", true, SIGHUP,
       true},
      {"hung up at the start menu", "", "Make your choice", false, SIGHUP, false},
      {"hung up while the character is made", "1\n", "What is your name?", false, SIGHUP, false},
  };
  // A character in area 2 with a pick axe: six steps down and seven right is a rock.
  const std::string saved = Save_File("Bob").area(2).pick(1).text();
  const std::string left_behind = saved + "a line the game never writes\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    Write_File(s.dir / "Save.txt", left_behind);
    if (!s.Start(GAME_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
    s.Type(c.typed);
    ASSERT_TRUE(s.Wait_For([&] { return s.Count(c.shown) > 0; })) << s.output;
    if (c.close) {
      // The copper's answer ends its question (the cursor hidden): the timed wait is on.
      const std::size_t asked = s.output.size();
      s.Type("1\n");
      ASSERT_TRUE(
          s.Wait_For([&] { return s.output.find("\x1b[?25l", asked) != std::string::npos; }));
      s.Close_Terminal();
    } else {
      ASSERT_EQ(kill(s.pid, c.signal), 0);
    }
    ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
    EXPECT_TRUE(WIFSIGNALED(s.status) && WTERMSIG(s.status) == c.signal) << s.status;
    EXPECT_EQ(Read_File(s.dir / "Save.txt"), c.saved ? saved : left_behind);
    if (c.close) continue;
    EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
    EXPECT_TRUE(Turned_Off(s.output, Enter_Alternate_Screen, Leave_Alternate_Screen)) << s.output;
  }
}

// A signal that ends a program gives the terminal back first, whatever the signal: its settings
// as before, and the full screen's alternate screen and mouse reports turned off. A fault ends it
// as a fault (the sanitizers' build reports faults itself, and leaves the terminal to them).
TEST(Terminal, SettingsComeBackWhenKilledDuringAKeyWait) {
  struct Case {
    const char* what;
    const char* program;
    const char* input;
    const char* shown;  // once the program waits there
    int signal;
  };
  const Case cases[] = {
      {"guide, terminated", GUIDE_BIN, "4\n", "Level", SIGTERM},
      {"guide, interrupted", GUIDE_BIN, "1\n", " of 44", SIGINT},
      {"guide, hung up", GUIDE_BIN, "2\n", "Level", SIGHUP},
      {"guide, sent SIGALRM", GUIDE_BIN, "2\n", "Level", SIGALRM},
      {"game's main loop, terminated", GAME_BIN, "1\nName\n2\n", "Health", SIGTERM},
      {"game's main loop, interrupted", GAME_BIN, "1\nName\n2\n", "Health", SIGINT},
      {"game's main loop, sent SIGUSR1", GAME_BIN, "1\nName\n2\n", "Health", SIGUSR1},
      {"game at a question, aborted", GAME_BIN, "1\n", "your name", SIGABRT},
#ifndef SANITIZED
      {"game's main loop, a fault", GAME_BIN, "1\nName\n2\n", "Health", SIGSEGV},
      {"game at a question, a bus error", GAME_BIN, "1\n", "your name", SIGBUS},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    if (!s.Start(c.program)) GTEST_SKIP() << "no pseudo-terminal here";
    s.Type(c.input);
    ASSERT_TRUE(s.Wait_For([&] { return s.In_Key_Wait() && s.Count(c.shown) > 0; })) << s.output;
    EXPECT_EQ(s.Settings().c_iflag & (IXON | IXOFF), 0u) << "Ctrl-S and Ctrl-Q are keys";
    ASSERT_EQ(kill(s.pid, c.signal), 0);
    ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
    EXPECT_TRUE(WIFSIGNALED(s.status) && WTERMSIG(s.status) == c.signal) << s.status;
    termios after = s.Settings();
    EXPECT_TRUE(after.c_lflag & ECHO);
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(Same_Settings(after, s.before));
    EXPECT_TRUE(Turned_Off(s.output, Enter_Alternate_Screen, Leave_Alternate_Screen)) << s.output;
    EXPECT_TRUE(Turned_Off(s.output, Mouse_On, Mouse_Off)) << s.output;
  }
}

}  // namespace
