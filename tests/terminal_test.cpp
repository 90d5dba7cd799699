// Both programs on a real (pseudo-)terminal: the full screen, raw mode (without flow control)
// only during a key wait when the output goes elsewhere, and the terminal's settings always put
// back. Stops, hangups and signals are terminal_signals_test's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tests/pseudo_terminal.h"
#include "tests/support.h"

namespace {

using namespace pseudo_terminal;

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

// Raw mode takes every byte whole, even where the terminal's own mode strips the eighth bit of
// input (stty istrip): a name in UTF-8 arrives as typed, and that mode comes back at the end.
TEST(Terminal, RawModeKeepsTheEighthBitOfEveryByte) {
  Session s;
  s.input_flags = ISTRIP;
  if (!s.Start(GAME_BIN)) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("Make your choice") == 1; })) << s.output;
  s.Type("1\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("What is your name?") == 1; })) << s.output;
  s.Type("Zo\xc3\xab\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("So, your name is Zo\xc3\xab?") == 1; })) << s.output;
  s.Type("2\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Count("Health: 10") == 1; })) << s.output;
  s.Type("\x1b");
  s.Type("2\n");
  ASSERT_TRUE(s.Wait_For([&] { return s.Has_Exited(); })) << s.output;
  EXPECT_TRUE(Same_Settings(s.Settings(), s.before));
  EXPECT_NE(s.before.c_iflag & ISTRIP, 0u);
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

}  // namespace
