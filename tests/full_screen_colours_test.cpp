// The full screen's colours on the memory backend's window: each ink's colour chosen for the
// terminal's colours, its background asked for where the terminal tells it only when asked, and
// a reply that comes late heard wherever it comes, never read as a key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "screen/ansi.h"
#include "screen/colour.h"
#include "tests/full_screen_view.h"
#include "tests/support.h"

namespace {

using namespace console;
using namespace full_screen_view;

// A palette of one ink (2), red: 203 on a dark background with 256 colours, 88 on a light one.
const screen::Shade Red_Palette[] = {
    {2, screen::Background::Dark, screen::Colour::Red, screen::Colour::Bright_Red,
     screen::Colour::numbered(203), screen::Colour::true_colour(screen::rgb(0xff6060))},
    {2, screen::Background::Light, screen::Colour::Red, screen::Colour::Red,
     screen::Colour::numbered(88), screen::Colour::true_colour(screen::rgb(0x800000))},
};

// The terminal's replies to the question of its background.
const std::string White_Reply = "\x1b]11;rgb:ffff/ffff/ffff\x1b\\",
                  Attributes_Reply = "\x1b[?62;22c";

// The full screen on a terminal of 256 colours that tells its background only when asked, with
// Red_Palette, after `silent_ms` without a byte, then `typed` (chunks; "" for a pause of the
// player's of `pause_ms`). Gives how long the full screen took to start: its wait for the replies.
long long Asked_Window(const std::vector<std::string>& typed, long long pause_ms,
                       long long silent_ms = 0) {
  Set_Environment("NO_COLOR", nullptr);
  console::testing::begin();
  if (silent_ms > 0) console::testing::idle(silent_ms);
  for (const std::string& chunk : typed)
    if (chunk.empty())
      console::testing::idle(pause_ms);
    else
      console::testing::feed(chunk);
  console::testing::use_window(20, 5);
  console::testing::use_colours({screen::Depth::Colours_256}, true);
  use_palette(Red_Palette);
  long long start = console::testing::steady_ms();
  use_full_screen(Test_View, Answer_Columns);
  return console::testing::steady_ms() - start;
}

// The view is handed each ink's colour as the program's palette gives it for the terminal's
// colours: none where the terminal shows none or NO_COLOR is set and not empty.
TEST(FullScreen, TheViewGetsTheInksColoursForTheTerminal) {
  using screen::Colour;
  using screen::Depth;
  struct Case {
    screen::TerminalColours terminal;
    const char* no_color;
    Colour ink;
  };
  const Case cases[] = {
      {{Depth::Colours_16}, nullptr, Colour::Bright_Red},
      {{Depth::Colours_8}, nullptr, Colour::Red},
      {{Depth::Colours_256, screen::rgb(0xffffff)}, nullptr, Colour::numbered(88)},
      {{Depth::True_Colour, screen::rgb(0x101010)},
       nullptr,
       Colour::true_colour(screen::rgb(0xff6060))},
      {{Depth::Colours_256, screen::rgb(0xffffff)}, "1", Colour::Default},
      {{Depth::Colours_256, screen::rgb(0xffffff)}, "", Colour::numbered(88)},
      {{Depth::None}, nullptr, Colour::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no_color ? std::string("NO_COLOR=") + c.no_color : std::string("in colour"));
    Set_Environment("NO_COLOR", c.no_color);
    console::testing::begin("x");
    console::testing::use_window(20, 5);
    console::testing::use_colours(c.terminal);
    use_palette(Red_Palette);
    use_full_screen(Test_View, Answer_Columns);
    EXPECT_TRUE(wait_key() == Key::of('x'));
    EXPECT_EQ(seen.inks[2], c.ink);
    EXPECT_EQ(seen.inks[screen::Plain_Ink], Colour::Default);
    EXPECT_EQ(seen.inks[3], Colour::Default) << "no row, the terminal's own";
  }
  Set_Environment("NO_COLOR", nullptr);
}

// Where the terminal tells its background only when asked, the full screen asks (OSC 11, then
// DA1) and waits at most 100 ms for the replies: the colours are chosen for the background told,
// a dark one without an answer. The second reply ends the wait at once; replies are no keys, and
// the keys typed around them all stay, in order.
TEST(FullScreen, TheTerminalIsAskedForItsBackground) {
  using screen::Colour;
  const std::string White = White_Reply, Black = "\x1b]11;rgb:0/0/0\x07",
                    Attributes = Attributes_Reply;
  struct Case {
    const char* what;
    std::vector<std::string> typed;  // chunks; "" for a pause of the player's of a second
    Colour ink;
    long long waited_ms;
  };
  const Case cases[] = {
      {"white", {White + Attributes, "ab"}, Colour::numbered(88), 0},
      {"black, with BEL", {Black + Attributes + "ab"}, Colour::numbered(203), 0},
      {"keys typed before and between", {"a" + White, "b", Attributes}, Colour::numbered(88), 0},
      {"a reply in pieces",
       {"\x1b]11;rgb:ffff/", "ffff/ffff\x1b\\\x1b[?6", "2c", "ab"},
       Colour::numbered(88),
       0},
      {"the attributes alone", {Attributes, "ab"}, Colour::numbered(203), 0},
      {"no answer", {"", "ab"}, Colour::numbered(203), 100},
      {"keys, then no answer", {"a", "", "b"}, Colour::numbered(203), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Asked_Window(c.typed, 1000), c.waited_ms);
    EXPECT_EQ(console::testing::output().find(screen::ansi::Ask_Background), 0u);
    EXPECT_TRUE(wait_key() == Key::of('a'));
    EXPECT_EQ(seen.inks[2], c.ink);
    EXPECT_TRUE(wait_key() == Key::of('b'));
    EXPECT_EQ(wait_key().name, Key::None);
  }
  // Not asked where the terminal tells it, nor where no colour is drawn.
  for (const char* no_color : {"", "1"}) {
    Set_Environment("NO_COLOR", no_color);
    console::testing::begin("a");
    console::testing::use_window(20, 5);
    console::testing::use_colours({screen::Depth::Colours_256}, *no_color != '\0');
    use_palette(Red_Palette);
    use_full_screen(Test_View, Answer_Columns);
    EXPECT_TRUE(wait_key() == Key::of('a'));
    EXPECT_EQ(console::testing::output().find("\x1b]11"), std::string::npos) << no_color;
  }
  Set_Environment("NO_COLOR", nullptr);
}

// A reply that comes after the wait, in a key wait, in an answer or in a timed wait's keys, is no
// key and never typed: its colour recolours the screen.
TEST(FullScreen, ALateReplyIsNoKeyAndRecolours) {
  using screen::Colour;
  const std::string White = White_Reply, Attributes = Attributes_Reply;
  // `chunks` (each "" a pause of 10 ms) after the terminal's answer to the attributes alone, or
  // after none in time.
  auto start = [&](bool attributes, std::vector<std::string> chunks) {
    if (attributes) chunks.insert(chunks.begin(), Attributes);
    Asked_Window(chunks, 10, attributes ? 0 : 1000);
  };
  {
    SCOPED_TRACE("in a key wait");
    start(false, {White + Attributes + "x"});
    EXPECT_TRUE(wait_key() == Key::of('x'));
    flush();
    EXPECT_EQ(seen.inks[2], Colour::numbered(88));
  }
  {
    SCOPED_TRACE("in an answer");
    start(false, {"1", White, "2", Attributes, "\n"});
    print("How many? ");
    EXPECT_EQ(read_int(), 12);
    EXPECT_EQ(seen.inks[2], Colour::numbered(88));
  }
  {
    SCOPED_TRACE("cut in two by the end of a timed wait");
    start(true, {"\x1b]11;rgb:ffff/ff", "", "ff/ffff\x1b\\"});
    console::testing::idle(5000);  // the wait is over, then the answer is typed
    console::testing::feed("12\n");
    flush();
    EXPECT_EQ(seen.inks[2], Colour::numbered(203));
    pause(1);
    flush();
    EXPECT_EQ(seen.inks[2], Colour::numbered(88)) << "drawn in the new colours";
    EXPECT_EQ(read_int(), 12);
    EXPECT_EQ(seen.inks[2], Colour::numbered(88));
  }
}

}  // namespace
