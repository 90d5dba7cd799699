// The guide: the reference tables of goods by level and the experience each level needs.
#pragma once

// The guide's menu loop; gives the program's exit status when the input ends, or at q or Escape
// on the full screen.
int guide_menu();
// The fourth page: the experience needed at every level from 1 to 100.
void Level_Up();
