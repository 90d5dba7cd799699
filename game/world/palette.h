// The map's colours, beside the tiles' table: each kind of tile (its ink in that table) with the
// colour it takes on a dark and on a light background, for a terminal of 8, 16 or 256 colours or
// of true colour. On black and on white each stands out by the contrast its depth asks (3:1 with
// 8 or 16 colours, 4.5:1 with more), and the kinds keep colours of their own wherever the depth
// has enough that do. The console chooses from it for the terminal the game runs on, whose
// background may be any (screen/palette.h).
#pragma once

#include <cstdint>

#include "screen/palette.h"

namespace tiles {

enum Ink : screen::Ink {
  Plain = screen::Plain_Ink,  // the terminal's own: walls, open ground, marks
  Keys = screen::Keys_Ink,    // the pager's keys
  You,
  Way,  // the ways on and back, doors and the bank: where the player goes through or in
  Tool,
  Rock,
  Tree,
  Water,
  Fire,
  Character,
  Monster,
  Ink_Count,
};
static_assert(Ink_Count <= screen::Max_Inks, "room for every ink");

using screen::Colour;

constexpr screen::Shade shade(Ink ink, screen::Background background, Colour colours_8,
                              Colour colours_16, int colours_256, std::uint32_t true_colour) {
  Colour numbered = Colour::numbered(colours_256);
  Colour exact = Colour::true_colour(screen::rgb(true_colour));
  return {ink, background, colours_8, colours_16, numbered, exact};
}
constexpr screen::Background Dark = screen::Background::Dark, Light = screen::Background::Light;

// clang-format off
constexpr screen::Shade Palette[] = {
    screen::Keys_Shades[0],
    screen::Keys_Shades[1],
    //    ink        ground 8 colours        16 colours              256  true colour
    shade(You,       Dark,  Colour::Magenta, Colour::Bright_Magenta, 207, 0xff66ff),
    shade(You,       Light, Colour::Magenta, Colour::Magenta,        127, 0xa626a4),
    shade(Way,       Dark,  Colour::Cyan,    Colour::Cyan,           44,  0x3fd0d4),
    shade(Way,       Light, Colour::Black,   Colour::Black,          24,  0x005f8a),
    shade(Tool,      Dark,  Colour::White,   Colour::Bright_Yellow,  220, 0xffd24a),
    shade(Tool,      Light, Colour::Blue,    Colour::Bright_Blue,    94,  0x7a5c00),
    shade(Rock,      Dark,  Colour::Yellow,  Colour::Yellow,         180, 0xd4b48c),
    shade(Rock,      Light, Colour::Black,   Colour::Bright_Black,   59,  0x5c5c5c),
    shade(Tree,      Dark,  Colour::Green,   Colour::Green,          77,  0x6fd66f),
    shade(Tree,      Light, Colour::Black,   Colour::Black,          22,  0x1e6e1e),
    shade(Water,     Dark,  Colour::Cyan,    Colour::Bright_Blue,    75,  0x62b0ff),
    shade(Water,     Light, Colour::Blue,    Colour::Blue,           20,  0x1f4fd0),
    shade(Fire,      Dark,  Colour::Red,     Colour::Bright_Red,     208, 0xff8c3a),
    shade(Fire,      Light, Colour::Red,     Colour::Bright_Red,     160, 0xc4260f),
    shade(Character, Dark,  Colour::Magenta, Colour::Magenta,        177, 0xc79bff),
    shade(Character, Light, Colour::Magenta, Colour::Bright_Magenta, 55,  0x6a2fb8),
    shade(Monster,   Dark,  Colour::Red,     Colour::Red,            203, 0xff6666),
    shade(Monster,   Light, Colour::Red,     Colour::Red,            88,  0x8c0a0a),
};
// clang-format on

}  // namespace tiles
