// The game's shell: start-up menu, main loop and the new character.
#pragma once

#include <string_view>

#include "cli/facts.h"

// The full screen where there is one: the game's view lays out its pages, and an answer keeps
// room for a whole name however narrow the window. With `clicks` the mouse walks, where the
// terminal reports it; the help tells where the save is kept and when the game saves by itself
// where the game runs (`here`).
void use_game_screen(bool clicks = true, cli::Where here = cli::Build_Folder);

// The start-up menu and everything after it; gives the program's exit status.
int Start_Menu();
// The main loop, until the game ends. `notice` is told once below its first screen, as a
// dialogue would be. On the full screen the terminal going away (or a request to end the game)
// saves the game as it stands, as Escape then 1 would, and ends the loop.
void Game_Mechanics(std::string_view notice = {});

void Player_Create();
// The new character's gamble (`Gambeling`).
void Gamble();
