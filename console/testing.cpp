// The core's half of the tests' seam (testing.h): linked only by what drives the console from
// above, never by a program.
#include "console/testing.h"

#include "console/core.h"
#include "screen/text.h"

namespace console::testing {

void reset_core() {
  core = {};
}

long writes() {
  return core.out.writes;
}

const screen::Grid& shown() {
  return shown_grid();
}

std::string screen() {
  const screen::Grid& grid = shown_grid();
  std::string text;
  for (int row = 0; row < grid.rows(); ++row) {
    for (int column = 0; column < grid.columns(); ++column) {
      char32_t c = grid.at(row, column).glyph;
      if (c == screen::Wide_Tail) continue;
      screen::append_utf8(text, c);
    }
    text += '\n';
  }
  return text;
}

void keep_drawings() {
  core.full.keep_drawings = true;
}

const std::vector<screen::Grid>& drawings() {
  return core.full.drawings;
}

}  // namespace console::testing
