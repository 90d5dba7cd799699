/*
 * Turns a cell's colour into the RGB the terminal shows, the 16 standard ones from the terminal's
 * own table and the rest from xterm's cube and greys, then rates two values by WCAG contrast of
 * their linearized luminance.
 */
#include "screen/colour.h"

#include <cmath>

namespace screen {
namespace {

// The levels of xterm's colour cube, from the darkest.
constexpr std::uint8_t Cube_Levels[] = {0, 95, 135, 175, 215, 255};

// A channel of sRGB, linear.
double linear(std::uint8_t channel) {
  double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

Rgb shown_as(Colour colour, const TerminalColours& terminal) {
  if (colour.kind() == Colour::True) return colour.rgb();
  int n = colour.number();
  if (n < 16) return terminal.standard[static_cast<std::size_t>(n)];
  if (n < 232) {
    n -= 16;
    // Example: 196 gives n = 180, so levels 5, 0, 0: red 255, green 0, blue 0.
    return {Cube_Levels[n / 36], Cube_Levels[n / 6 % 6], Cube_Levels[n % 6]};
  }
  // Greys 232 to 255 step by 10 from 8, so 255 gives 238.
  auto grey = static_cast<std::uint8_t>(8 + 10 * (n - 232));
  return {grey, grey, grey};
}

double luminance(Rgb colour) {
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double contrast(Rgb a, Rgb b) {
  double la = luminance(a), lb = luminance(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

}  // namespace screen
