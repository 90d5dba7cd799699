// The map's palette and the rule that chooses from it: every colour stands out on its background
// by the contrast its depth asks, the kinds of tiles keep colours of their own wherever the
// terminal has enough that do, and on any other background the choice still holds to the floor.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "game/world/palette.h"
#include "game/world/tiles.h"
#include "screen/colour.h"
#include "screen/palette.h"

namespace {

using screen::Colour;
using screen::Depth;
using screen::Rgb;
using screen::rgb;
using screen::TerminalColours;

constexpr Depth Depths[] = {Depth::Colours_8, Depth::Colours_16, Depth::Colours_256,
                            Depth::True_Colour};

std::string Name(Depth depth) {
  switch (depth) {
    case Depth::Colours_8:
      return "8 colours";
    case Depth::Colours_16:
      return "16 colours";
    case Depth::Colours_256:
      return "256 colours";
    case Depth::True_Colour:
      return "true colour";
    default:
      return "no colour";
  }
}

std::string Hex(Rgb value) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", value.red, value.green, value.blue);
  return text;
}

// The colours of a terminal of `depth` that stand out on `terminal`'s background by the floor
// (with true colour, as many as any palette needs).
int Readable_Colours(const TerminalColours& terminal) {
  if (terminal.depth == Depth::True_Colour) return screen::Max_Inks;
  int first = terminal.depth == Depth::Colours_256 ? 16 : 0;
  int end = terminal.depth == Depth::Colours_8 ? 8 : terminal.depth == Depth::Colours_16 ? 16 : 256;
  int count = 0;
  for (int n = first; n < end; ++n)
    count += screen::contrast(screen::shown_as(Colour::numbered(n), terminal),
                              terminal.background) >= screen::contrast_floor(terminal.depth);
  return count;
}

// The inks of the map's tiles, each a kind of its own.
constexpr tiles::Ink Tile_Inks[] = {tiles::You,  tiles::Way,       tiles::Tool,
                                    tiles::Rock, tiles::Tree,      tiles::Water,
                                    tiles::Fire, tiles::Character, tiles::Monster};

// On xterm's black and on white, at every depth: each row's own colour reaches the floor (3:1
// with 8 or 16 colours, 4.5:1 with 256 or true colour), 8 colours use only the first 8, and the
// kinds of tiles are told apart by as many colours as the depth has that reach it.
TEST(Palette, EveryColourStandsOutOnBlackAndOnWhite) {
  const struct {
    screen::Background background;
    Rgb value;
  } backgrounds[] = {{screen::Background::Dark, rgb(0x000000)},
                     {screen::Background::Light, rgb(0xffffff)}};
  for (const auto& b : backgrounds)
    for (Depth depth : Depths) {
      TerminalColours terminal{depth, b.value};
      SCOPED_TRACE(Name(depth) + " on " + Hex(b.value));
      int rows = 0;
      for (const screen::Shade& shade : tiles::Palette) {
        if (shade.background != b.background) continue;
        ++rows;
        Colour colour = shade.at(depth);
        ASSERT_NE(colour, Colour::Default) << "ink " << int(shade.ink);
        double ratio = screen::contrast(screen::shown_as(colour, terminal), b.value);
        EXPECT_GE(ratio, screen::contrast_floor(depth)) << "ink " << int(shade.ink);
        if (depth == Depth::Colours_8) {
          EXPECT_LT(colour.number(), 8) << "ink " << int(shade.ink);
        }
      }
      EXPECT_EQ(rows, tiles::Ink_Count - 1) << "a row for each ink but the plain one";
      // The rule takes each row's colour as it stands.
      Colour inks[screen::Max_Inks];
      screen::choose_inks(tiles::Palette, terminal, inks);
      std::set<std::tuple<int, int, int, int>> kinds;
      for (tiles::Ink ink : Tile_Inks) {
        Colour colour = inks[ink];
        Rgb value = colour.kind() == Colour::True ? colour.rgb() : Rgb{};
        kinds.insert({colour.kind(), colour.number(), value.green, value.blue});
        for (const screen::Shade& shade : tiles::Palette)
          if (shade.ink == ink && shade.background == b.background) {
            EXPECT_EQ(colour, shade.at(depth)) << "ink " << int(ink);
          }
      }
      int readable = Readable_Colours(terminal);
      EXPECT_EQ(static_cast<int>(kinds.size()),
                std::min(readable, static_cast<int>(std::size(Tile_Inks))))
          << readable << " colours reach the floor";
    }
}

// Every tile that is not plain ground or wall has an ink with rows in the palette, and a plain one
// none: the plain ones stay in the terminal's own colour.
TEST(Palette, EachTileTakesItsKindsColour) {
  for (const tiles::Tile& tile : tiles::Table) {
    int rows = 0;
    for (const screen::Shade& shade : tiles::Palette) rows += shade.ink == tile.ink;
    EXPECT_EQ(rows, tile.ink == tiles::Plain ? 0 : 2) << "tile '" << tile.glyph << "'";
  }
}

// Backgrounds the palette was not drawn for, and a console's own colour table: every ink still
// reaches the floor, or takes the terminal's own colour where no colour of the terminal does; the
// kinds stay apart where enough colours reach it.
TEST(Palette, AnyBackgroundGetsReadableColoursOrTheTerminalsOwn) {
  // Windows' classic console colours, in the terminals' order.
  const screen::StandardColours classic = {
      rgb(0x000000), rgb(0x800000), rgb(0x008000), rgb(0x808000), rgb(0x000080), rgb(0x800080),
      rgb(0x008080), rgb(0xc0c0c0), rgb(0x808080), rgb(0xff0000), rgb(0x00ff00), rgb(0xffff00),
      rgb(0x0000ff), rgb(0xff00ff), rgb(0x00ffff), rgb(0xffffff)};
  const struct {
    const char* what;
    Rgb background;
    const screen::StandardColours* standard;
    int own = -1;  // the standard colour of the terminal's own foreground, where known
  } cases[] = {
      {"a dark grey theme", rgb(0x1e1e1e), nullptr},
      {"a blue-grey dark theme", rgb(0x282c34), nullptr},
      {"a dark teal theme", rgb(0x002b36), nullptr},
      {"a cream light theme", rgb(0xfdf6e3), nullptr},
      {"xterm's light grey", rgb(0xe5e5e5), nullptr},
      {"a middle grey", rgb(0x808080), nullptr},
      {"a bright yellow", rgb(0xffff00), nullptr},
      {"a navy blue", rgb(0x000080), nullptr},
      {"a console's classic colours on black", rgb(0x000000), &classic, 7},
      {"a console's classic colours on white", rgb(0xffffff), &classic, 0},
  };
  for (const auto& c : cases)
    for (Depth depth : Depths) {
      SCOPED_TRACE(std::string(c.what) + ", " + Name(depth));
      TerminalColours terminal{depth, c.background};
      if (c.standard) terminal.standard = *c.standard;
      terminal.own = c.own;
      Colour inks[screen::Max_Inks];
      screen::choose_inks(tiles::Palette, terminal, inks);
      const int readable = Readable_Colours(terminal);
      std::set<std::tuple<int, int, int, int>> kinds;
      for (int ink = 1; ink < tiles::Ink_Count; ++ink) {
        Colour colour = inks[ink];
        if (colour == Colour::Default) {
          EXPECT_EQ(readable, 0) << "ink " << ink << ": a colour of the terminal would do";
          continue;
        }
        if (depth == Depth::Colours_8) {
          EXPECT_LT(colour.number(), 8);
        } else if (depth == Depth::Colours_256) {
          EXPECT_GE(colour.number(), 16) << "no theme's colour";
        }
        EXPECT_GE(screen::contrast(screen::shown_as(colour, terminal), c.background),
                  screen::contrast_floor(depth))
            << "ink " << ink;
      }
      for (tiles::Ink ink : Tile_Inks) {
        Rgb value = inks[ink].kind() == Colour::True ? inks[ink].rgb() : Rgb{};
        kinds.insert({inks[ink].kind(), inks[ink].number(), value.green, value.blue});
      }
      if (readable >= static_cast<int>(std::size(Tile_Inks))) {
        EXPECT_EQ(kinds.size(), std::size(Tile_Inks)) << "each kind its own colour";
        if (c.own >= 0) {
          EXPECT_EQ(kinds.count({Colour::Numbered, c.own, 0, 0}), 0u) << "none the walls' colour";
        }
      }
    }
}

TEST(Palette, NoColourWhereTheTerminalHasNone) {
  Colour inks[screen::Max_Inks];
  screen::choose_inks(tiles::Palette, TerminalColours{Depth::None, rgb(0xffffff)}, inks);
  for (Colour ink : inks) EXPECT_EQ(ink, Colour::Default);
}

// The values colours are reckoned in, and WCAG 2's contrast of two of them.
TEST(Colour, ValuesAndContrast) {
  const TerminalColours xterm{Depth::Colours_256};
  const struct {
    Colour colour;
    Rgb shown;
  } values[] = {
      {Colour::Blue, rgb(0x0000ee)},          {Colour::Bright_Blue, rgb(0x5c5cff)},
      {Colour::numbered(16), rgb(0x000000)},  {Colour::numbered(21), rgb(0x0000ff)},
      {Colour::numbered(196), rgb(0xff0000)}, {Colour::numbered(207), rgb(0xff5fff)},
      {Colour::numbered(231), rgb(0xffffff)}, {Colour::numbered(232), rgb(0x080808)},
      {Colour::numbered(255), rgb(0xeeeeee)}, {Colour::true_colour(rgb(0x123456)), rgb(0x123456)},
  };
  for (const auto& v : values)
    EXPECT_EQ(screen::shown_as(v.colour, xterm), v.shown) << Hex(v.shown);
  const struct {
    Rgb a, b;
    double ratio;
  } ratios[] = {
      {rgb(0x000000), rgb(0xffffff), 21.0},
      {rgb(0xffffff), rgb(0x000000), 21.0},
      {rgb(0x777777), rgb(0x777777), 1.0},
      {rgb(0x0000ee), rgb(0x000000), 2.23},  // xterm's blue on its black: hard to see
      {rgb(0xcdcd00), rgb(0xffffff), 1.70},  // its yellow on white
      {rgb(0x767676), rgb(0xffffff), 4.54},
  };
  for (const auto& r : ratios)
    EXPECT_NEAR(screen::contrast(r.a, r.b), r.ratio, 0.01) << Hex(r.a) << " on " << Hex(r.b);
  EXPECT_EQ(screen::background_of(rgb(0x000000)), screen::Background::Dark);
  EXPECT_EQ(screen::background_of(rgb(0x282c34)), screen::Background::Dark);
  EXPECT_EQ(screen::background_of(rgb(0xfdf6e3)), screen::Background::Light);
  EXPECT_EQ(screen::background_of(rgb(0x808080)), screen::Background::Light);
}

}  // namespace
