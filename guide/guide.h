// The guide: the reference tables of goods by level and the experience each level needs.
#pragma once

#include "console/console.h"

namespace screen {
class Grid;
}  // namespace screen

// The full screen where there is one: the menu as a page of text, each page in a pager.
void use_guide_screen();
// The guide's menu loop; gives the program's exit status when the input ends, or at q or Escape
// on the full screen.
int guide_menu();
// The fourth page: the experience needed at every level from 1 to 100.
void Level_Up();
// The menu's view on the full screen: the menu with its answer, as text, and its keys.
void lay_out_menu(const console::Page& page, screen::Grid& grid);
