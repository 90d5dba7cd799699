// A program's palette: the colour each kind of thing it draws (an ink: a kind of tile, the lines
// that name keys) takes on a dark and on a light background at each colour depth, and the rule
// that chooses the inks' colours for a terminal, whose background may be any. Pure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/colour.h"

namespace screen {

// A kind of thing drawn in a colour of its own, numbered by the program. Ink 0 is the terminal's
// own colour on every background; ink 1 the lines that name keys (the pager's last row), which
// every program's palette holds.
using Ink = std::uint8_t;
constexpr Ink Plain_Ink = 0, Keys_Ink = 1;
constexpr int Max_Inks = 16;

enum class Background : std::uint8_t { Dark, Light };

// A row of a palette: the colour an ink takes on a kind of background, for each depth.
struct Shade {
  Ink ink;
  Background background;
  Colour colours_8, colours_16, colours_256, true_colour;

  constexpr Colour at(Depth depth) const {
    switch (depth) {
      case Depth::Colours_8:
        return colours_8;
      case Depth::Colours_16:
        return colours_16;
      case Depth::Colours_256:
        return colours_256;
      case Depth::True_Colour:
        return true_colour;
      default:
        return Colour::Default;
    }
  }
};

// The lines that name keys.
constexpr Shade Keys_Shades[] = {
    // ink     background          8              16             256                   true colour
    {Keys_Ink, Background::Dark, Colour::Cyan, Colour::Cyan, Colour::numbered(44),
     Colour::true_colour(rgb(0x3fd0d4))},
    {Keys_Ink, Background::Light, Colour::Blue, Colour::Blue, Colour::numbered(24),
     Colour::true_colour(rgb(0x005f8a))},
};

// The contrast ratio a colour must reach on its background: 4.5:1 where the terminal has 256
// colours or true colour, 3:1 where it has 16 or 8.
double contrast_floor(Depth depth);

// Light where black stands out more on it than white does.
Background background_of(Rgb background);

// Each ink's colour on the terminal (the terminal's own where the palette has no row for it):
// the palette's colour for the terminal's depth and kind of background where it reaches the
// floor on the terminal's background, as the terminal shows it, and neither an ink before it nor
// the terminal's own text, where known, has it (the keys' ink, which may share, aside). Else, of
// the terminal's colours that reach it (the first 8 or the 16 standard ones; of 256, the 240 of
// xterm's cube and greys, which themes leave alone; with true colour, the palette's colour made
// lighter on a dark background, darker on a light one, step by step), the nearest to the palette's
// that no other ink took, or the nearest where every one was taken. Else the terminal's own.
void choose_inks(const Shade* palette, std::size_t rows, const TerminalColours& terminal,
                 Colour (&inks)[Max_Inks]);

template <std::size_t N>
void choose_inks(const Shade (&palette)[N], const TerminalColours& terminal,
                 Colour (&inks)[Max_Inks]) {
  choose_inks(palette, N, terminal, inks);
}

}  // namespace screen
