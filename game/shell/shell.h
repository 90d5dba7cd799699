// The game's shell: start-up menu, main loop and the new character.
#pragma once

#include <string_view>

// The full screen where there is one: the game's view lays out its pages, and an answer keeps
// room for a whole name however narrow the window. With `clicks` the mouse walks, where the
// terminal reports it; the help says the save is kept at `save_place`.
void use_game_screen(bool clicks = true,
                     std::string_view save_place = "Save.txt in the working directory");

// The start-up menu and everything after it; gives the program's exit status.
int Start_Menu();
// The main loop, until the game ends. `notice` is told once below its first screen, as a
// dialogue would be.
void Game_Mechanics(std::string_view notice = {});

void Player_Create();
// The new character's gamble (`Gambeling`).
void Gamble();
