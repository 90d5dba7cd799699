// The game's keys: what each key the console reads asks of the main loop.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/commands.h"

namespace {

TEST(Commands, EachKeyGivesItsCommand) {
  struct Case {
    const char* what;
    std::string bytes;
    Command command;
  };
  const Case cases[] = {
      {"CSI up", "\x1b[A", Command::Up},
      {"SS3 down", "\x1bOB", Command::Down},
      {"CSI right", "\x1b[C", Command::Right},
      {"SS3 left", "\x1bOD", Command::Left},
      {"q", "q", Command::Items},
      {"Q", "Q", Command::Items},
      {"w", "w", Command::Skills},
      {"W", "W", Command::Skills},
      {"e", "e", Command::Location},
      {"E", "E", Command::Location},
      {"tab", "\t", Command::Actions},
      {"Escape before a digit", "\x1b", Command::Leave},
      {"letter", "x", Command::None},
      {"space", " ", Command::None},
      {"line end", "\n", Command::None},
      {"ctrl-right", "\x1b[1;5C", Command::None},
      {"page up", "\x1b[5~", Command::None},
      {"F1", "\x1bOP", Command::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    console::testing::begin(c.bytes + "7\n");
    EXPECT_EQ(command_for(console::wait_key()), c.command);
    EXPECT_EQ(console::read_int(), 7) << "the key's bytes and no more";
  }
}

}  // namespace
