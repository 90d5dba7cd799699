// The game's shell: start-up menu, main loop, the new character and the panels.
#pragma once

namespace console {
struct Page;
}  // namespace console
namespace screen {
class Grid;
}  // namespace screen
namespace view {
class Lines;
struct Frame;
}  // namespace view

// The start-up menu and everything after it; gives the program's exit status.
int Start_Menu();
void Game_Mechanics();

void Player_Create();
void Gambeling();

// Each builds its panel's lines anew.
void Items_List(view::Lines& panel);
void Skills_List(view::Lines& panel);
void Location(view::Lines& panel);

// The frame of the main loop's pass: the map, the name, the health and the panels as they stand.
void build_frame(view::Frame& frame);
// The game's view on the full screen: the main loop's frame with the dialogue after it, or a
// page of plain text.
void lay_out_screen(const console::Page& page, screen::Grid& grid);
