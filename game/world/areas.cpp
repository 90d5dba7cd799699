/*
 * Builds every area map once from drawn text and copies the right one into G.Map when an area is
 * entered. Some templates are drawn in full; the rest are copied from another template with one
 * row replaced. A list of single cells then changes the copies used for the tool areas once their
 * tool is taken. template_of_area picks the template: areas 1 to 3 choose between two by their
 * tool flags, and the others read a fixed table. change_area steps G.Level_Sel and clears
 * G.Enter_Level before Level_Select loads the map, so the player starts at the entry cell of the
 * new area.
 */
#include <cstring>

#include "console/console.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/world/world.h"

namespace {

// Every drawing has 21 rows. draw_row copies each row's characters into the template's row and
// leaves zeros after them, so a row may be shorter than Map_Size but must not be longer.
constexpr int Drawing_Rows = 21;
using Drawing = const char* [Drawing_Rows];

// clang-format off
// Template 0, area 1 while the pickaxe lies on the ground.
constexpr Drawing Area1_With_Pickaxe = {
    "###############################################",
    "#@                                          WW#",
    "#            WWW                    1       WW#",
    "#            WWWW                          WW #",
    "#           WWW                   #        WW #",
    "#                                # #      WW  #",
    "#                     T         #   #    WW   #",
    "#   T                           #   #   WW    #",
    "#                               ##D##  WW     #",
    "#                               &       WW    #",
    "#                                  T    WW    #",
    "#               1   T            T       WW   #",
    "#     T                       T       T  WW   #",
    "#               T              T T T    WW    #",
    "#                                  T  TWW T   #",
    "#  p                             T     TWW    #",
    "#                              T    T T WWT   #",
    "#      T      1              T     T WWWWWW   #",
    "# +                           T   WWWWWWWWWWWW#",
    "#                                WWWWWWWWWWWWW#",
    "###############################################",

};

// Template 2, area 2 while the axe lies on the ground.
constexpr Drawing Area2_With_Axe = {
    "###############################################",
    "#@                                            #",
    "#                             MM              #",
    "#                            MMMM       a     #",
    "#                             MM              #",
    "#               MMM                           #",
    "#             MMMMM                    MMMM   #",
    "#       M     MMMMMMM                 MMMM    #",
    "#      MMM        MMMM                 MM     #",
    "#                   MMMMMMM                   #",
    "#       MM         MMMMMMMMMMMM               #",
    "#      MMMM      MMMMMM    MMMMM              #",
    "#            MMMMMMMMM        MMMMM           #",
    "#              MMMMM          MMMM            #",
    "#         M      MMMMMMMMM     MMM            #",
    "#        MMM       MMMMMMM    MMM             #",
    "#         M                                   #",
    "#                                             #",
    "#   -                                    +    #",
    "#                                             #",
    "###############################################",

};

// Template 4, area 3 while the fishing pole lies on the ground.
constexpr Drawing Area3_With_Fishing_Pole = {
    "###############################################",
    "#@                              WWWWWWWWWWWWW #",
    "#      T                   T   WWWW       WWW #",
    "#               T               WW     T   WWW#",
    "#             WWW                WWW      WW  #",
    "#         T   WWW         T    T WWWWWWWWWWW  #",
    "#              WWW                   WWWWW    #",
    "#                 f                           #",
    "#T                            T               #",
    "#                                             #",
    "#           T         WW                      #",
    "#                    WWWW           T         #",
    "#                     WW   T                  #",
    "#               T                             #",
    "#                                        T    #",
    "#    T                    W        T          #",
    "#                        WWW                  #",
    "#            T            W                   #",
    "#   -                     T              +    #",
    "#                                             #",
    "###############################################",

};

// Template 6, area 4: walled houses with five doors, two characters, a fire and the bank.
constexpr Drawing Area4_Village = {
    "###############################################",
    "#@                                            #",
    "#                                       WWT   #",
    "#                  #         T         TWWWW  #",
    "#                 # #           #        WWT  #",
    "#       T        #   #         # #      T     #",
    "#                ##D##        #   #           #",
    "#                            #&   C#          #",
    "#                            ###D###          #",
    "#           T                                 #",
    "#                                             #",
    "#               #                             #",
    "#    T         # #           T        #       #",
    "#             #  F#                  # #      #",
    "#             ##D##                 #   #     #",
    "#                     #            #     #    #",
    "#       T            # #          #   &   #   #",
    "#                   #  B#         #     + #   #",
    "#  -         T      ##D##         ####D####   #",
    "#                                             #",
    "###############################################",

};

// Template 7, area 5: a walled ring with seven monsters.
constexpr Drawing Area5_Enclosure = {
    "###############################################",
    "#@   +                                        #",
    "#                                         1   #",
    "#      1                                      #",
    "#           #####################             #",
    "#           #                   #             #",
    "#           #                   #             #",
    "#           #     #########     #             #",
    "#           #     #       #     #             #",
    "#           #     #   E   #     #             #",
    "#           #                   #             #",
    "#           #  1                #             #",
    "#           #     #########     #             #",
    "#           #     #       #     #             #",
    "#           #     #########     #    1        #",
    "#           #                   #             #",
    "#          1                 1  #             #",
    "#           #####################             #",
    "#    -                                        #",
    "#                          1                  #",
    "###############################################",

};

// Template 8, area 6: trees and rocks.
constexpr Drawing Area6_Trees_And_Rocks = {
    "###############################################",
    "#@                               TTTT         #",
    "#                          TT  TT    TTTT     #",
    "#               T          T    T TT TT       #",
    "#                            TT   T T T       #",
    "#                           TTT   TT TTT      #",
    "#                MM                           #",
    "#               MMMM                     T    #",
    "#                 MMMMMMM                     #",
    "#                   MMMMMMMM                  #",
    "#                   MMMMMMMMMMMM              #",
    "#                     MMMMMMMMM               #",
    "#                       MMMMMM                #",
    "#                         MM                  #",
    "#                                             #",
    "#                              T              #",
    "#         T                                   #",
    "#                                             #",
    "#    -                                 +      #",
    "#                                             #",
    "###############################################",

};

// Template 15, areas 34 to 69: an empty room.
constexpr Drawing Empty_Room = {
    "###############################################",
    "#@                                            #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#                                             #",
    "#    -                                 +      #",
    "#                                             #",
    "###############################################",
};
// clang-format on

// How each of the 17 templates is made: drawn in full, or from another template with one row
// replaced and some cells changed.
struct Recipe {
  const char* const* drawing;  // the full drawing, or nullptr for a template made from `base`
  // The template copied when `drawing` is nullptr. It is read only after the first pass of
  // Templates has drawn every full drawing, so it may come later in Recipes, as 15 does for 9 to
  // 14.
  int base;
  int row;  // the row that replaces the base's row, -1 for none
  // Written over `row` with draw_row, so cells past the end of a shorter text stay zero. In
  // template 16 the replaced row 18 keeps the empty room's '-' but has no '+'.
  const char* row_text;
};

// Indexed by template number. Templates 1, 3 and 5 start as exact copies of 0, 2 and 4 and differ
// only through Cell_Changes. Templates 9 to 14 are the empty room with row 1 rewritten, the same
// run of cells starting in a different column in each: column 5 in 9, 6 in 10, 4 in 11, and so on.
constexpr Recipe Recipes[Template_Count] = {
    {Area1_With_Pickaxe, -1, -1, nullptr},
    {nullptr, 0, -1, nullptr},
    {Area2_With_Axe, -1, -1, nullptr},
    {nullptr, 2, -1, nullptr},
    {Area3_With_Fishing_Pole, -1, -1, nullptr},
    {nullptr, 4, -1, nullptr},
    {Area4_Village, -1, -1, nullptr},
    {Area5_Enclosure, -1, -1, nullptr},
    {Area6_Trees_And_Rocks, -1, -1, nullptr},
    // A rock, water and a tree with both passages a few steps east of the entry.
    {nullptr, 15, 1, "#@   -+MWT                                    #"},
    {nullptr, 15, 1, "#@    -+MWT                                   #"},
    {nullptr, 15, 1, "#@  -+MWT                                     #"},
    {nullptr, 15, 1, "#@     -+MWT                                  #"},
    {nullptr, 15, 1, "#@      -+MWT                                 #"},
    {nullptr, 15, 1, "#@       -+MWT                                #"},
    {Empty_Room, -1, -1, nullptr},
    // The end of the chain: no way forward, and a row one cell short.
    {nullptr, 15, 18, "#    -                                       #"},
};

// One cell written after every template is built. Because the copies are made before these
// changes, a change to a base would not reach the templates copied from it. For example, {3, 3,
// 40, ' '} clears the 'a' at row 3, column 40 of template 3, the copy of area 2's drawing, and
// leaves template 2 as drawn.
struct CellChange {
  int template_number, row, column;
  char becomes;
};

// The tool areas once their tool is taken; without the pickaxe the monsters of area 1 stand
// elsewhere too.
constexpr CellChange Cell_Changes[] = {
    {1, 2, 36, ' '},  {1, 3, 26, '1'}, {1, 9, 7, '1'},  {1, 15, 3, ' '},
    {1, 17, 14, ' '}, {3, 3, 40, ' '}, {5, 7, 18, ' '},
};

// Clears the whole row first so that nothing of the base's row survives past the new text when a
// recipe replaces it. The text must be no longer than Map_Size.
void draw_row(AreaMap& grid, int row, const char* text) {
  std::memset(grid[row], 0, Map_Size);
  std::memcpy(grid[row], text, std::strlen(text));
}

// Each template is built once, in three passes whose order matters: full drawings, then copies
// with their replaced row, then single-cell changes.
struct Templates {
  AreaMap grid[Template_Count] = {};

  Templates() {
    for (int t = 0; t < Template_Count; ++t)
      if (Recipes[t].drawing)
        for (int row = 0; row < Drawing_Rows; ++row)
          draw_row(grid[t], row, Recipes[t].drawing[row]);
    // Copies run only after all drawings exist, because templates 9 to 14 and 16 copy 15, which
    // comes later in Recipes. In a single pass, 9 to 14 would copy a grid still all zeros.
    for (int t = 0; t < Template_Count; ++t) {
      const Recipe& recipe = Recipes[t];
      if (recipe.drawing) continue;
      // The base is read as it stands at this point in the second pass, so a base that is itself a
      // copy would have to come earlier in Recipes.
      std::memcpy(grid[t], grid[recipe.base], sizeof(AreaMap));
      if (recipe.row >= 0) draw_row(grid[t], recipe.row, recipe.row_text);
    }
    // Applied last so that no copy above can overwrite them. The row and column are used
    // unchecked, so each must lie inside the map.
    for (const CellChange& change : Cell_Changes)
      grid[change.template_number][change.row][change.column] = change.becomes;
  }
};

// Areas 4 to 70 by number; the tool areas 1 to 3 choose by their tool flag.
constexpr signed char Fixed_Template[Area_Count + 1] = {
    -1, -1, -1, -1, 6,  7,  8,  9,  10, 11, 12, 13, 14, 10, 12, 9,  10, 12, 12, 10, 12, 10, 11, 13,
    13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 16};

}  // namespace

// The templates are built on the first call only, as a function-local static. `number` is not
// checked: it must be from 0 to Template_Count - 1, as template_of_area gives whenever it does not
// return -1.
const AreaMap& area_template(int number) {
  static const Templates templates;
  return templates.grid[number];
}

// The tool areas are chosen before the range test. Area 1 gives template 1 once G.pickaxe_answer
// is 1 and 0 before; area 2 likewise gives 3 or 2 for the axe, and area 3 gives 5 or 4 for the
// fishing pole. Other areas from 1 to Area_Count come from Fixed_Template, so area 4 gives 6, area
// 34 gives 15 and area 70, the last entry, gives 16. Anything outside that range gives -1.
int template_of_area(int area) {
  switch (area) {
    case 1:
      return G.pickaxe_answer == 1 ? 1 : 0;
    case 2:
      return G.axe_answer == 1 ? 3 : 2;
    case 3:
      return G.fishing_pole_answer == 1 ? 5 : 4;
  }
  if (area < 1 || area > Area_Count) return -1;
  return Fixed_Template[area];
}

// Loads the map of G.Level_Sel into G.Map. The position is reset to (1, 1), where every template
// has its @, only while G.Enter_Level is 0; Enter_Level is then set to 1, so a later call for the
// same area reloads the map but keeps x and y. The copy replaces all of G.Map, so a taken tool
// stays gone only through the flags that template_of_area reads.
void Level_Select() {
  int number = template_of_area(G.Level_Sel);
  if (number < 0) return;  // no such area: the map stays as it was
  if (G.Enter_Level == 0) {
    G.x = 1;
    G.y = 1;
    G.Enter_Level = 1;
  }
  std::memcpy(G.Map, area_template(number), sizeof G.Map);
}

// Moves `step` areas through add_to, then clears Enter_Level before Level_Select so that the new
// area is entered at (1, 1). When the new number has no template, Level_Select returns early and
// G.Map stays as it was.
void change_area(int step) {
  add_to(G.Level_Sel, step);
  G.Enter_Level = 0;
  said::clear_screen();
  Level_Select();
}
