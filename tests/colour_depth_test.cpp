// How many colours the full screen draws in: as many as the terminal has, none where NO_COLOR
// says so.
#include <gtest/gtest.h>

#include "console/core.h"
#include "platform/posix/colours.h"

namespace {

using namespace console;

// The full screen draws in the colours the terminal has, none where NO_COLOR is set and not
// empty. A POSIX terminal's description tells how many (without one, its name does); COLORTERM
// tells true colour.
TEST(Console, ColoursAsTheTerminalHasThem) {
  using screen::Depth;
  struct Case {
    const char* no_color;
    const char* term;
    int colours;  // as the terminal's description tells; -1: no description
    const char* colorterm;
    Depth depth;
  };
  const Case cases[] = {
      {nullptr, "xterm-256color", 256, nullptr, Depth::Colours_256},
      {nullptr, "xterm-256color", 256, "truecolor", Depth::True_Colour},
      {nullptr, "xterm-256color", 256, "24bit", Depth::True_Colour},
      {nullptr, "xterm-256color", 256, "yes", Depth::Colours_256},
      {nullptr, "xterm-16color", 16, nullptr, Depth::Colours_16},
      {nullptr, "xterm", 8, nullptr, Depth::Colours_8},
      {nullptr, "linux", 8, nullptr, Depth::Colours_8},
      {nullptr, "ansi", 8, "truecolor", Depth::True_Colour},
      {nullptr, "xterm-mono", 0, nullptr, Depth::None},
      {nullptr, "xterm-mono", 0, "truecolor", Depth::None},
      {nullptr, "vt100", 0, nullptr, Depth::None},
      {nullptr, "mono-ish", 2, nullptr, Depth::None},
      {"", "xterm", 8, nullptr, Depth::Colours_8},
      {"1", "xterm", 256, nullptr, Depth::None},
      {"0", "xterm-256color", 256, "truecolor", Depth::None},
      // Without a description: by the name, 8 colours where it tells no more; none for a
      // monochrome one.
      {nullptr, "xterm-256color", -1, nullptr, Depth::Colours_256},
      {nullptr, "rxvt-16color", -1, nullptr, Depth::Colours_16},
      {nullptr, "screen", -1, nullptr, Depth::Colours_8},
      {nullptr, "screen", -1, "truecolor", Depth::True_Colour},
      {nullptr, "xterm-mono", -1, nullptr, Depth::None},
      {nullptr, "hp-m", -1, nullptr, Depth::None},
      {nullptr, "vt100", -1, nullptr, Depth::None},
      {nullptr, "vt220", -1, nullptr, Depth::None},
      {nullptr, "vt340", -1, nullptr, Depth::Colours_8},
      {nullptr, "dumb", -1, nullptr, Depth::None},
      {nullptr, "", -1, nullptr, Depth::None},
      {nullptr, nullptr, -1, nullptr, Depth::None},
      {"1", "xterm", -1, nullptr, Depth::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(colours_wanted(c.no_color, posix::term_depth(c.term, c.colours, c.colorterm)),
              c.depth)
        << (c.no_color ? c.no_color : "(unset)") << " " << (c.term ? c.term : "(unset)") << " "
        << c.colours << " " << (c.colorterm ? c.colorterm : "(unset)");
}

}  // namespace
