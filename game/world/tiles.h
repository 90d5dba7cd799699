// The map's tiles, one row each: what walking against it does (and so how travel passes it), the
// colour it is drawn in and its line in the help's legend. The main loop, travel, the view and
// the help all read this table, so a tile is added here alone. tiles.cpp holds the world's own
// tile routines: doors, tools lying on the ground, the speaking characters.
#pragma once

#include <iterator>
#include <string_view>

#include "game/bank/bank.h"
#include "game/combat/combat.h"
#include "game/skills/skills.h"
#include "game/world/palette.h"
#include "game/world/world.h"

namespace tiles {

// What walking against a tile does.
enum class Walk : unsigned char {
  Onto,      // open ground: the player steps onto it; travel walks over it
  Way_On,    // into the next area, which ends the pass; `>` travels into the nearest
  Way_Back,  // into the area before; `<` travels into the nearest
  Through,   // a door: its routine; travel walks through it up or down onto open ground
  Acts,      // its routine; travel ends a route by walking against it
  Blocks,    // nothing: the player does not move, and travel never goes there
};

using Routine = void (*)();

struct Tile {
  char glyph;
  Walk walk;
  Routine routine;          // what Through and Acts hand to; none where Area_Routines decides
  Ink ink;                  // its colour: its kind's in the palette (palette.h)
  std::string_view legend;  // its line in the help's legend; empty: no line of its own
};

// In the legend's order, the order a player meets them; those without a line of their own last.
// clang-format off
constexpr Tile Table[] = {
    // glyph walk            routine            ink        legend
    {'@',  Walk::Blocks,   nullptr,           You,       "you"},
    {'#',  Walk::Blocks,   nullptr,           Plain,     "a wall"},
    {'+',  Walk::Way_On,   nullptr,           Way,       "the way on to the next area"},
    {'-',  Walk::Way_Back, nullptr,           Way,       "the way back to the area before"},
    {'D',  Walk::Through,  Door_Action,       Way,       "a door: walk up or down through it"},
    {'p',  Walk::Acts,     Take_Pickaxe,      Tool,      "a pick axe, an axe (a) or a fishing pole (f) to take"},
    {'M',  Walk::Acts,     Start_Mining,      Rock,      "a rock: mine it with a pick axe"},
    {'T',  Walk::Acts,     Start_Chopping,    Tree,      "a tree: cut it with an axe"},
    {'W',  Walk::Acts,     Start_Fishing,     Water,     "water: fish in it with a fishing pole"},
    {'F',  Walk::Acts,     Fire_Action,       Fire,      "a fire: cook on it, or put it out"},
    {'B',  Walk::Acts,     Bank_Action,       Way,       "the bank"},
    {'&',  Walk::Acts,     nullptr,           Character, "a character to talk to"},
    {'1',  Walk::Acts,     nullptr,           Monster,   "a monster"},
    {'a',  Walk::Acts,     Take_Axe,          Tool,      ""},  // on the pick axe's line
    {'f',  Walk::Acts,     Take_Fishingpole,  Tool,      ""},
    {' ',  Walk::Onto,     nullptr,           Plain,     ""},
    {'C',  Walk::Blocks,   nullptr,           Plain,     ""},  // marks in two templates
    {'E',  Walk::Blocks,   nullptr,           Plain,     ""},
    {'\0', Walk::Blocks,   nullptr,           Plain,     ""},  // outside the drawing
};
// clang-format on

// The tiles that act only in some areas, each with its routine there; in any other area they
// block, as a wall does.
struct AreaRoutine {
  char glyph;
  int first_area, last_area;
  Routine routine;
};
constexpr AreaRoutine Area_Routines[] = {
    {'1', 1, Last_Monster_Area, Monster_1},  // monsters meet the player up to there
    {'&', 1, 1, World1_NPC},                 // the shopkeeper
    {'&', 4, 4, World4_NPC},                 // the two characters of the village
};

constexpr bool each_glyph_once() {
  for (const Tile& a : Table)
    for (const Tile& b : Table)
      if (&a != &b && a.glyph == b.glyph) return false;
  return true;
}
static_assert(each_glyph_once(), "one row a tile");

// Each byte's row in Table, or -1.
struct Index {
  signed char row[256];
};
inline constexpr Index By_Glyph = [] {
  Index index{};
  for (signed char& row : index.row) row = -1;
  for (int i = 0; i < static_cast<int>(std::size(Table)); ++i)
    index.row[static_cast<unsigned char>(Table[i].glyph)] = static_cast<signed char>(i);
  return index;
}();

// The row of `glyph`, or none.
constexpr const Tile* find(char glyph) {
  int row = By_Glyph.row[static_cast<unsigned char>(glyph)];
  return row < 0 ? nullptr : &Table[row];
}

// The row of `glyph`; a byte no row holds blocks, as the outside of the drawing does.
constexpr const Tile& of(char glyph) {
  const Tile* tile = find(glyph);
  return tile ? *tile : *find('\0');
}

// The routine that walking against `glyph` hands to in area `area`, or none.
constexpr Routine routine(char glyph, int area) {
  bool by_area = false;
  for (const AreaRoutine& exception : Area_Routines) {
    if (exception.glyph != glyph) continue;
    if (area >= exception.first_area && area <= exception.last_area) return exception.routine;
    by_area = true;
  }
  return by_area ? nullptr : of(glyph).routine;
}

// Each ASCII byte's ink, as the view colours a row of the map.
struct Inks {
  Ink of[128];
};
inline constexpr Inks Ink_By_Glyph = [] {
  Inks inks{};
  for (const Tile& tile : Table)
    if (static_cast<unsigned char>(tile.glyph) < 128)
      inks.of[static_cast<unsigned char>(tile.glyph)] = tile.ink;
  return inks;
}();

}  // namespace tiles
