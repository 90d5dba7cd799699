// The game's keys: what each key the console reads asks of the main loop, on a pipe and on the
// full screen.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/commands.h"

namespace {

// The bytes of one key and the command each reader makes of them. An empty on_screen means the
// full screen reads these bytes as no key at all.
struct Case {
  const char* what;
  std::string bytes;
  Command on_pipe;
  std::optional<Command> on_screen;  // none: no key at all there, the wait reads the next one
};

// On a pipe only the arrows, q, w and e in either case, tab and Escape name commands. The full
// screen adds h, j, k and l, '>' and '<', '?', ctrl-p and a left press, while uppercase H stays no
// command.
const Case Cases[] = {
    // The keypad's arrows arrive in both cursor modes.
    {"CSI up", "\x1b[A", Command::Up, Command::Up},
    {"SS3 down", "\x1bOB", Command::Down, Command::Down},
    {"CSI right", "\x1b[C", Command::Right, Command::Right},
    {"SS3 left", "\x1bOD", Command::Left, Command::Left},
    {"SS3 up", "\x1bOA", Command::Up, Command::Up},
    {"q", "q", Command::Items, Command::Items},
    {"Q", "Q", Command::Items, Command::Items},
    {"w", "w", Command::Skills, Command::Skills},
    {"W", "W", Command::Skills, Command::Skills},
    {"e", "e", Command::Location, Command::Location},
    {"E", "E", Command::Location, Command::Location},
    {"tab", "\t", Command::Actions, Command::Actions},
    {"Escape before a digit", "\x1b", Command::Leave, Command::Leave},
    {"letter", "x", Command::None, Command::None},
    {"space", " ", Command::None, Command::None},
    {"line end", "\n", Command::None, Command::None},
    {"ctrl-right", "\x1b[1;5C", Command::None, std::nullopt},
    {"page up", "\x1b[5~", Command::None, Command::None},
    {"F1", "\x1bOP", Command::None, std::nullopt},
    // The comforts: a pipe's bytes keep their meaning.
    {"h", "h", Command::None, Command::Left},
    {"j", "j", Command::None, Command::Down},
    {"k", "k", Command::None, Command::Up},
    {"l", "l", Command::None, Command::Right},
    {"H is no vi key", "H", Command::None, Command::None},
    {">", ">", Command::None, Command::Way_On},
    {"<", "<", Command::None, Command::Way_Back},
    {"?", "?", Command::None, Command::Help},
    {"ctrl-p", "\x10", Command::None, Command::History},
    {"left press", "\x1b[<0;10;5M", Command::None, Command::Walk_To},
    {"wheel", "\x1b[<64;10;5M", Command::None, Command::None},
};

TEST(Commands, EachKeyGivesItsCommand) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    console::testing::begin(c.bytes + "7\n");
    // A second argument of false asks for the pipe's meanings.
    EXPECT_EQ(command_for(console::wait_key(), false), c.on_pipe);
    // The trailing "7\n" must still be there to read as 7, which shows the wait consumed exactly
    // the key's bytes.
    EXPECT_EQ(console::read_int(), 7) << "the key's bytes and no more";
  }
}

TEST(Commands, OnTheFullScreenTheComfortsToo) {
  for (const Case& c : Cases) {
    SCOPED_TRACE(c.what);
    // The trailing 'z' is what the next wait must give, whether or not the key's bytes made a key.
    console::testing::begin(c.bytes + "z");
    console::testing::use_window(80, 24);
    // The final true asks for the mouse; without it a left press would give no Walk_To.
    console::use_full_screen([](const console::Page&, screen::Grid&) {}, 10,
                             console::CtrlD::Ignored, true);
    if (c.on_screen) {
      EXPECT_EQ(command_for(console::wait_key(), true), *c.on_screen);
    }
    EXPECT_EQ(console::wait_key(), console::Key::of('z')) << "the key's bytes and no more";
  }
}

}  // namespace
