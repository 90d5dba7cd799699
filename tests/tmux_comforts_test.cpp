// The comforts of the full screen in a real terminal (tmux): travel and its stop, a click that
// asks to mine, the help and the history, and the guide's pages, each leaving the shell as it was.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support.h"
#include "tests/tmux_window.h"

namespace {

using namespace tmux_window;
using namespace std::chrono_literals;

// The comforts at 80x24: travel, a click, the help and the history.
TEST(Tmux, TravelReachesTheWayOnAndAnArrowStopsIt) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  Window w(80, 24);
  w.Start_Game();
  ASSERT_TRUE(w.Answer("Make your choice", "1")) << w.last;
  ASSERT_TRUE(w.Answer("What is your name?", "Bob")) << w.last;
  ASSERT_TRUE(w.Answer("Do you like gambeling?", "2")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
  w.Keys("e");
  ASSERT_TRUE(w.Wait_For_Text("Area #1")) << w.last;
  w.Type(">");
  ASSERT_TRUE(w.Wait_For_Text("Area #2")) << w.last;
  EXPECT_FALSE(Shows(w.last, "?\n")) << "no question asked: " << w.last;
  EXPECT_FALSE(Shows(w.last, "1 yes")) << w.last;
  // Area 2's way on is 55 steps off, nearly two seconds: an arrow stops the @ on the way.
  ASSERT_TRUE(w.Wait_For_Text("Position X, 1, Position Y, 1")) << w.last;
  w.Type(">");
  ASSERT_TRUE(w.Wait_For([](const std::string& s) {
    return !Shows(s, "Position X, 1, Position Y, 1");
  })) << w.last;
  w.Keys("Left");
  // Still: two looks a tenth of a second apart show the same screen, which travel never would.
  std::string before;
  ASSERT_TRUE(w.Wait_For([&](const std::string& s) {
    bool still = s == before;
    before = s;
    if (!still) std::this_thread::sleep_for(100ms);
    return still;
  })) << w.last;
  EXPECT_TRUE(Shows(w.last, "Area #2")) << w.last;
}

// A click in either form a terminal reports it: SGR, or the old-style raw bytes.
TEST(Tmux, AClickOnARockAsksToMine) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  // Area 2's first rock, at map row 2, column 30: the window's cell 31, 3 counted from 1.
  for (const char* click : {"\x1b[<0;31;3M\x1b[<0;31;3m", "\x1b[M ?#\x1b[M#?#"}) {
    SCOPED_TRACE(click + 1);
    Window w(80, 24);
    w.Start_Game();
    ASSERT_TRUE(w.Answer("Make your choice", "2")) << w.last;
    ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
    w.Send_Bytes(click);
    ASSERT_TRUE(w.Wait_For_Text("Would you like to mine?")) << w.last;
  }
}

TEST(Tmux, HelpAndHistoryComeAndGo) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  Window w(80, 24);
  w.Start_Game();
  ASSERT_TRUE(w.Answer("Make your choice", "2")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
  w.Type("?");
  ASSERT_TRUE(w.Wait_For_Text("the way on to the next area")) << w.last;
  EXPECT_FALSE(Shows(w.last, "Health: 10")) << w.last;
  // The save's line whole, wrapped at a blank under its first word, at 80 columns and at 47.
  w.Keys("End");
  ASSERT_TRUE(w.Wait_For_Text("in the working directory; Load Game\n  at the start menu loads it."))
      << w.last;
  w.Resize(47, 24);  // the top row stays: the page's end is further down
  ASSERT_TRUE(w.Wait_For([](const std::string& s) {
    return s.rfind("  M  a rock: mine it with a pick axe\n", 0) == 0;
  })) << w.last;
  w.Keys("End");
  ASSERT_TRUE(
      w.Wait_For_Text("  Esc offers to save the game, to Save.txt in\n"
                      "  the working directory; Load Game at the start\n"
                      "  menu loads it."))
      << w.last;
  w.Resize(80, 24);
  w.Keys("x");
  ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;

  // A fire lit to the right, walked into: "You have been burned."
  w.Keys("Tab");
  ASSERT_TRUE(w.Answer("Light a fire?", "1")) << w.last;
  ASSERT_TRUE(w.Answer("What type of wood", "1")) << w.last;
  ASSERT_TRUE(w.Answer("Where would you like to start your fire?", "3")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("#@F")) << w.last;
  w.Keys("Right");
  ASSERT_TRUE(w.Answer("Would you like to do with the fire?", "3")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("You have been burned.")) << w.last;
  w.Keys("Space");
  ASSERT_TRUE(w.Wait_For([](const std::string& s) {
    return Shows(s, "Health: 10") && !Shows(s, "You have been burned.");
  })) << w.last;
  w.Keys("C-p");
  ASSERT_TRUE(w.Wait_For_Text("other keys: game")) << w.last;
  EXPECT_TRUE(Shows(w.last, "You have been burned.")) << w.last;
  w.Keys("Enter");
  ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
}

// The guide at 80x24: page 1 opens at its heading, PgDn reaches its last row, Enter brings the
// menu back, and q leaves with status 0; the shell's screen and its scrollback are as they were.
TEST(Tmux, TheGuidePagesAndLeavesTheShellAsItWas) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  Window w(80, 24);
  w.Type("clear; for i in $(seq 1 40); do echo Shell-line-$i; done");
  w.Keys("Enter");
  ASSERT_TRUE(w.Wait_For_Text("Shell-line-40")) << w.last;
  const int history = std::atoi(w.Tmux("display-message -p -t '=game:' '#{history_size}'").c_str());
  EXPECT_GT(history, 0);
  w.Type(std::string(GUIDE_BIN) + "; echo Guide-status-$?");
  w.Keys("Enter");
  ASSERT_TRUE(w.Wait_For_Text("4 = Level Up Guide")) << w.last;
  EXPECT_TRUE(w.Alternate_Screen());
  EXPECT_FALSE(Shows(w.last, "Shell-line")) << w.last;

  w.Type("1");
  w.Keys("Enter");
  ASSERT_TRUE(w.Wait_For_Text(" of 44")) << w.last;
  EXPECT_EQ(w.last.substr(0, w.last.find('\n')), "Wood/Firemaking:") << w.last;
  EXPECT_TRUE(Shows(w.last, "rows 1")) << w.last;
  EXPECT_FALSE(Shows(w.last, "Crystal Logs")) << w.last;

  w.Keys("NPage");
  ASSERT_TRUE(w.Wait_For_Text("Crystal Logs, 14 Exp each\nrows 22")) << w.last;
  EXPECT_FALSE(Shows(w.last, "Wood/Firemaking:")) << w.last;

  w.Keys("Enter");
  ASSERT_TRUE(w.Wait_For_Text("What would you like to see?")) << w.last;
  w.Type("q");
  ASSERT_TRUE(w.Wait_For_Text("Guide-status-0")) << w.last;
  EXPECT_FALSE(w.Alternate_Screen());
  EXPECT_TRUE(Shows(w.last, "Shell-line-40")) << w.last;
  // Nothing of the scrollback was erased: its first line is still there.
  EXPECT_GE(std::atoi(w.Tmux("display-message -p -t '=game:' '#{history_size}'").c_str()), history);
  EXPECT_TRUE(Shows(w.Tmux("capture-pane -p -S - -t '=game:'"), "Shell-line-1\n"));
}

// The guide's tables are never wrapped: at 40 columns they fit and Right returns to the menu; in
// a window narrower than page 1's widest row, Left and Right scroll it sideways.
TEST(Tmux, TheGuidesWideTablesScrollSideways) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  Window w(40, 24);
  w.Type(std::string(GUIDE_BIN) + "; echo Guide-status-$?");
  w.Keys("Enter");
  ASSERT_TRUE(w.Answer("4 = Level Up Guide", "1")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("Wood/Firemaking:")) << w.last;
  EXPECT_TRUE(Shows(w.last, "Arctic Pine Logs, 7 Exp each")) << w.last;
  EXPECT_FALSE(Shows(w.last, "sideways")) << w.last;
  w.Keys("Right");
  ASSERT_TRUE(w.Wait_For_Text("What would you like to see?")) << w.last;

  w.Resize(24, 24);
  ASSERT_TRUE(w.Answer("4 = Level Up Guide", "1")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("Wood/Firemaking:\n")) << w.last;
  EXPECT_TRUE(Shows(w.last, "Left Right: sideways")) << w.last;
  EXPECT_TRUE(Shows(w.last, "\nArctic Pine Logs, 7 Exp\n")) << w.last;
  w.Keys("Right");
  ASSERT_TRUE(w.Wait_For_Text("\nic Pine Logs, 7 Exp each\n")) << w.last;
  EXPECT_EQ(w.last.rfind("/Firemaking:\n", 0), 0u) << w.last;
  w.Keys("Left");
  ASSERT_TRUE(w.Wait_For([](const std::string& s) {
    return s.rfind("Wood/Firemaking:\n", 0) == 0;
  })) << w.last;
  w.Keys("x");
  ASSERT_TRUE(w.Wait_For_Text("4 = Level Up Guide")) << w.last;
  w.Type("q");
  ASSERT_TRUE(w.Wait_For_Text("Guide-status-0")) << w.last;
}

}  // namespace
