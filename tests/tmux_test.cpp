// The game in a real terminal (tmux, see tests/tmux_window.h), at every size of window: the map,
// the panels and the question laid out, a resize during a wait, colours, any key, the shell's
// screen given back and the frame after a continue.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/view/key_help.h"
#include "tests/support.h"
#include "tests/tmux_window.h"

namespace {

using namespace tmux_window;
using namespace std::chrono_literals;

// The rows of a screen, as captured.
std::vector<std::string> Rows(const std::string& screen) {
  std::vector<std::string> rows;
  for (std::size_t from = 0, end; from < screen.size(); from = end + 1) {
    end = screen.find('\n', from);
    if (end == std::string::npos) end = screen.size();
    rows.push_back(screen.substr(from, end - from));
  }
  return rows;
}

// A row that holds both texts: the panels stand beside the map.
bool Side_By_Side(const std::string& screen, const std::string& left, const std::string& right) {
  for (const std::string& row : Rows(screen)) {
    auto at = row.find(left);
    if (at != std::string::npos && row.find(right, at) != std::string::npos) return true;
  }
  return false;
}

// Everything a player must see while the rock's question is open.
void Expect_Question_With_Map(const std::string& screen, const std::string& question) {
  EXPECT_TRUE(Shows(screen, "@")) << screen;
  EXPECT_TRUE(Shows(screen, "Bob")) << screen;
  EXPECT_TRUE(Shows(screen, "Health: 10")) << screen;
  EXPECT_TRUE(Shows(screen, question)) << screen;
}

const std::string Skill_Lines[] = {
    "Health Level: 1  Till next level: 0/8",      "Attack Level: 1  Till next level: 0/8",
    "Defence Level: 1  Till next level: 0/8",     "Mining Level: 1  Till next level: 0/8",
    "Fishing Level: 1  Till next level: 0/8",     "Woodcutting Level: 1  Till next level: 0/8",
    "Fire Making Level: 1  Till next level: 0/8", "Cooking Level: 1  Till next level: 0/8",
};
const std::string Key_Help =
    "? help  Arrows walk  > < travel  Q W E panels  Tab actions  Esc save/quit";

bool Shows_All_Skills(const std::string& screen) {
  for (const std::string& line : Skill_Lines)
    if (!Shows(screen, line)) return false;
  return true;
}

// No row of the screen is wider than `columns`.
bool Fits(const std::string& screen, std::size_t columns) {
  for (std::string row : Rows(screen)) {
    row.erase(row.find_last_not_of(' ') + 1);
    if (row.size() > columns) return false;
  }
  return true;
}

// At 80x24 with the skills panel shown, at the rock: the map's rows around the @ with the name
// and health beside them, the key-help line naming the question's answers, all eight skill lines
// and the question, at once. Arrows held against the rock do not answer its question, a resize
// redraws at once, the key 1 alone answers, the message of a gathering shows for its wait, and
// arrows pressed during the wait walk no further.
TEST(Tmux, AtARockEveryWindowShowsTheMapAndTheQuestion) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  const std::string Question_Help = "1 2 answer  Esc none";
  Window w(80, 24);
  w.Start_Game();
  ASSERT_TRUE(w.Answer("Make your choice", "2")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
  EXPECT_TRUE(Shows(w.last, Key_Help)) << w.last;
  w.Keys("w");
  ASSERT_TRUE(w.Wait_For_Text("Cooking Level")) << w.last;
  w.Keys("Down Down Down Down Down Down");
  // The seventh step meets the rock; the five after it are a held arrow's repeats.
  w.Keys("Right Right Right Right Right Right Right Right Right Right Right Right");
  ASSERT_TRUE(w.Wait_For_Text(Question_Help)) << w.last;
  Expect_Question_With_Map(w.last, "Would you like to mine?\n1 yes, 2 no");
  EXPECT_TRUE(Shows(w.last, "#      @M")) << w.last;
  EXPECT_TRUE(Side_By_Side(w.last, "#", "Bob")) << w.last;
  EXPECT_FALSE(Shows(w.last, Key_Help)) << "the map's keys do nothing at a question" << w.last;
  EXPECT_TRUE(Shows_All_Skills(w.last)) << w.last;

  // A wide window: the whole map with the panels beside it, the question below.
  w.Resize(120, 40);
  ASSERT_TRUE(w.Wait_For([](const std::string& s) {
    return Side_By_Side(s, "#", "Cooking Level") && Shows(s, "#   -");
  })) << w.last;
  Expect_Question_With_Map(w.last, "Would you like to mine?");
  EXPECT_TRUE(Shows_All_Skills(w.last)) << w.last;
  // Small ones: still the @, the question and what answers it.
  for (int columns : {60, 40}) {
    w.Resize(columns, 15);
    ASSERT_TRUE(w.Wait_For([&](const std::string& s) {
      // The screen drawn for the window, not the last one cut by the terminal: with the name.
      return Fits(s, columns) && Shows(s, Question_Help) && Shows(s, "1 yes, 2 no") &&
             Shows(s, "@") && Shows(s, "Health: 10");
    })) << w.last;
    Expect_Question_With_Map(w.last, "Would you like to mine?");
  }
  w.Resize(80, 24);
  ASSERT_TRUE(w.Wait_For([](const std::string& s) { return Shows_All_Skills(s); })) << w.last;

  // The key 1 alone answers, echoed after the question.
  w.Type("1");
  ASSERT_TRUE(w.Wait_For_Text("What would you like to mine?")) << w.last;
  Expect_Question_With_Map(w.last, "1 copper, 2 tin, Any key to mine nothing");
  EXPECT_TRUE(Shows(w.last, "1 yes, 2 no\n1\n\nWhat would you like to mine?")) << w.last;
  EXPECT_TRUE(Shows_All_Skills(w.last)) << w.last;

  // The Enter typed after the key by habit is no key.
  w.Type("1");
  w.Keys("Enter");
  w.Keys("Right Right Right");  // pressed during the wait
  ASSERT_TRUE(w.Wait_For_Text("You mine some copper.")) << w.last;
  EXPECT_TRUE(Shows(w.last, "@")) << w.last;
  // The wait ends and the frame comes back, the result in the pane under the map until the next
  // key: no further walk into the rock asks again. Q shows the items once the keys before it are
  // read; a question asked again would have taken it.
  ASSERT_TRUE(w.Wait_For([](const std::string& s) {
    return Shows(s, "Till next level: 1/8") && Shows(s, "You mine some copper.\n") &&
           Shows(s, Key_Help);
  })) << w.last;
  w.Keys("q");
  ASSERT_TRUE(w.Wait_For_Text("inventory spaces free")) << w.last;
  EXPECT_FALSE(Shows(w.last, "Would you like to mine?")) << w.last;
  EXPECT_FALSE(Shows(w.last, "You mine")) << "the key clears the pane\n" << w.last;
  EXPECT_TRUE(Shows(w.last, "#      @M")) << w.last;
  w.Keys("C-p");
  ASSERT_TRUE(w.Wait_For_Text("other keys: game")) << w.last;
  EXPECT_TRUE(Shows(w.last, "You mine some copper.")) << w.last;
}

// Escape at a question leaves it and the map is back. The Escape dialogue's page names its
// typed answers: a digit alone waits for Enter, and Escape takes it back and plays on.
TEST(Tmux, EscapeLeavesAQuestionAndTheDialogueIsTyped) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  Window w(80, 24);
  w.Start_Game();
  ASSERT_TRUE(w.Answer("Make your choice", "2")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
  w.Keys("Down Down Down Down Down Down Right Right Right Right Right Right Right");
  ASSERT_TRUE(w.Wait_For_Text("1 2 answer  Esc none")) << w.last;
  EXPECT_TRUE(Shows(w.last, "Would you like to mine?")) << w.last;
  w.Keys("Escape");
  ASSERT_TRUE(w.Wait_For_Text(Key_Help)) << w.last;
  EXPECT_FALSE(Shows(w.last, "What would you like to mine?")) << w.last;
  EXPECT_TRUE(Shows(w.last, "#      @M")) << w.last;

  w.Keys("Escape");
  ASSERT_TRUE(w.Wait_For_Text("type a number, Enter  Esc none")) << w.last;
  EXPECT_TRUE(Shows(w.last, "Would you like to save the game?")) << w.last;
  w.Type("2");
  ASSERT_TRUE(w.Wait_For_Text("save and keep playing\n2\n")) << "echoed, not answered" << w.last;
  w.Keys("Escape");
  ASSERT_TRUE(w.Wait_For_Text(Key_Help)) << w.last;
  EXPECT_TRUE(Shows(w.last, "#      @M")) << "still playing" << w.last;
}

// Mithril takes the longest wait a rock of the moor offers (8 to 9 s). A resize in the middle of
// it lays the screen out for the new window at once (the key-help line of its width, the answer
// still shown; the terminal alone would only cut the rows), and the wait goes on to its end.
TEST(Tmux, AResizeDuringATimedWaitRedrawsAtOnceAndTheWaitGoesOn) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  // Area 30: a rock in the top row, a few steps east of the entry, reached from the row below.
  Window w(80, 24, "sh", Save_File("Bob").area(30).pick(1).skill(Save_File::Mining, 30, 0, 8));
  w.Start_Game();
  ASSERT_TRUE(w.Answer("Make your choice", "2")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
  // The skills panel shows the ore's experience, which comes only once the waits are over.
  w.Keys("w");
  ASSERT_TRUE(w.Wait_For_Text("Mining Level: 30  Till next level: 0/8")) << w.last;
  const std::vector<std::string> rows = Rows(w.last);
  std::size_t row = 0;
  while (row < rows.size() && rows[row].find('@') == std::string::npos) ++row;
  ASSERT_LT(row, rows.size()) << w.last;
  const std::size_t at = rows[row].find('@');
  const std::size_t rock = rows[row].find('M', at);
  ASSERT_NE(rock, std::string::npos) << w.last;
  w.Keys("Down");
  for (std::size_t step = at; step < rock; ++step) w.Keys("Right");
  w.Keys("Up");
  ASSERT_TRUE(w.Answer("1 yes, 2 no", "1")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("8 Mithril")) << w.last;
  w.Type("8");
  w.Keys("Enter");
  // The answer shows once the game has read it, the Enter after it already sent: the wait is on.
  ASSERT_TRUE(w.Wait_For_Text("mine nothing\n8\n")) << w.last;

  w.Resize(40, 15);
  ASSERT_TRUE(w.Wait_For([](const std::string& s) {
    return Fits(s, 40) && Shows(s, std::string(view::key_help(40))) &&
           Shows(s, "mine nothing\n8\n");
  })) << w.last;
  EXPECT_FALSE(Shows(w.last, "You mine some Mithril.")) << "drawn when the wait ended" << w.last;
  w.Resize(80, 24);
  // The map again once the waits are over, the result in the pane and the ore's experience gained.
  ASSERT_TRUE(w.Wait_For([](const std::string& s) {
    return Shows(s, Key_Help) && Shows(s, "You mine some Mithril.") &&
           Shows(s, "Mining Level: 30  Till next level: 7/8");
  })) << w.last;
}

// The colour sequence written right before the first `text` on a screen captured in colour, or
// "" where none is.
std::string Colour_Before(const std::string& screen, const std::string& text) {
  std::size_t at = screen.find(text);
  if (at == std::string::npos || at == 0 || screen[at - 1] != 'm') return "";
  std::size_t start = screen.rfind("\x1b[", at);
  return start == std::string::npos ? "" : screen.substr(start, at - start);
}

// The map's tiles are in colour, the texts in the terminal's own; with NO_COLOR set the same
// screen has no colour at all.
TEST(Tmux, TheMapIsInColourUnlessNoColorIsSet) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  for (bool no_color : {false, true}) {
    SCOPED_TRACE(no_color ? "NO_COLOR=1" : "in colour");
    Window w(80, 24);
    w.Start_Game(no_color ? "NO_COLOR=1 " : "");
    ASSERT_TRUE(w.Answer("Make your choice", "2")) << w.last;
    ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
    std::string screen = w.Screen_In_Colour();
    bool any_colour = Shows(screen, "\x1b[3") || Shows(screen, "\x1b[9");
    EXPECT_EQ(any_colour, !no_color) << screen;
    // The @ and the rocks each in a colour of their own, as many as tmux has.
    std::string player = Colour_Before(screen, "@"), rocks = Colour_Before(screen, "MM");
    EXPECT_EQ(player.empty(), no_color) << screen;
    EXPECT_EQ(rocks.empty(), no_color) << screen;
    if (!no_color) {
      EXPECT_NE(player, rocks);
    }
    EXPECT_TRUE(Shows(screen, "Health: 10")) << "the texts as they are" << screen;
  }
}

// Space answers "Press any key to continue...": no number, no Enter.
TEST(Tmux, AnyKeyGoesOn) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  Window w(80, 24);
  w.Start_Game();
  ASSERT_TRUE(w.Answer("Make your choice", "1")) << w.last;
  ASSERT_TRUE(w.Answer("What is your name?", "Bob")) << w.last;
  ASSERT_TRUE(w.Answer("Do you like gambeling?", "1")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("Press any key to continue...")) << w.last;
  w.Keys("Space");
  ASSERT_TRUE(w.Answer("You have 25 Gold. 1 = Double or Nothing, 2 = Stop?", "2")) << w.last;
  ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
}

// The shell's screen comes back on every way out of the game, and after a suspend; continuing
// draws the frame again at once, in raw mode again, where Ctrl-S freezes nothing.
// Each way out is a test of its own, so that they can run side by side.
struct Way_Out {
  const char* name;
  std::function<void(Window&)> leave;
  const char* shell = "sh";
};

const Way_Out Ways_Out[] = {
    {"QuitWithEscapeThen2",
     [](Window& w) {
       w.Keys("Escape");
       ASSERT_TRUE(w.Answer("Would you like to save the game?", "2")) << w.last;
     }},
    {"Interrupted", [](Window& w) { w.Keys("C-c"); }},
    {"Terminated",
     [](Window& w) {
       std::string shell = w.Tmux("display-message -p -t '=game:' '#{pane_pid}'");
       pid_t game = std::atoi(Shell("pgrep -P " + shell).c_str());
       ASSERT_GT(game, 0);
       kill(game, SIGTERM);
     }},
    // Terminated while stopped: the shell sends SIGTERM, then SIGCONT to a job in the
    // background, which must neither stop again nor touch the terminal.
    {"StoppedThenKilled",
     [](Window& w) {
       w.Keys("C-z");
       ASSERT_TRUE(w.Answer("Stopped", "kill %1")) << w.last;
       w.Type("wait; echo Game-gone");
       w.Keys("Enter");
       ASSERT_TRUE(w.Wait_For_Text("Game-gone")) << w.last;
     },
     "bash --norc --noprofile"},
};

class TmuxWayOut : public testing::TestWithParam<Way_Out> {};

TEST_P(TmuxWayOut, TheShellScreenComesBackAndTheFrameAfterContinue) {
  if (!Has_Tmux()) GTEST_SKIP() << "no tmux here";
  const Way_Out& c = GetParam();
  Window w(80, 24, c.shell);
  w.Type("stty -g > before");
  w.Keys("Enter");
  ASSERT_TRUE(w.Start_New_Character()) << w.last;
  EXPECT_FALSE(Shows(w.last, "Shell-before-the-game")) << w.last;
  EXPECT_TRUE(w.Alternate_Screen());
  EXPECT_TRUE(w.Mouse_Reported());

  w.Keys("C-z");
  ASSERT_TRUE(w.Wait_For_Text("Shell-before-the-game")) << w.last;
  EXPECT_FALSE(w.Alternate_Screen());
  EXPECT_FALSE(w.Mouse_Reported());
  w.Type("fg");
  w.Keys("Enter");
  ASSERT_TRUE(w.Wait_For_Text("Health: 10")) << w.last;
  EXPECT_TRUE(w.Alternate_Screen());
  EXPECT_TRUE(w.Mouse_Reported());
  w.Keys("C-s");  // no flow control: a key the game ignores
  w.Keys("q");    // a key, not a line: raw mode is back
  ASSERT_TRUE(w.Wait_For_Text("You have: 28 inventory spaces free")) << w.last;

  c.leave(w);
  ASSERT_TRUE(w.Wait_For([&](const std::string&) { return !w.Alternate_Screen(); })) << w.last;
  w.Type("stty -g > after; cmp before after && echo Same-terminal-settings");
  w.Keys("Enter");
  ASSERT_TRUE(w.Wait_For_Text("Same-terminal-settings")) << w.last;
  EXPECT_FALSE(w.Alternate_Screen());
  EXPECT_FALSE(w.Mouse_Reported());
  EXPECT_TRUE(Shows(w.last, "Shell-before-the-game")) << w.last;
  EXPECT_FALSE(Shows(w.last, "Health: 10")) << w.last;
}

INSTANTIATE_TEST_SUITE_P(Tmux, TmuxWayOut, testing::ValuesIn(Ways_Out),
                         [](const testing::TestParamInfo<Way_Out>& info) {
                           return std::string(info.param.name);
                         });
}  // namespace
