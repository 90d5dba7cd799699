// The game's shell: start-up menu, main loop, the new character and the panels.
#pragma once

// The start-up menu and everything after it; gives the program's exit status.
int Start_Menu();
void Game_Mechanics();

void Player_Create();
void Gambeling();

void Items_List();
void Skills_List();
void Location();
