// The game's shell: start-up menu, main loop, the timed wait, the new character and the panels.
#pragma once

// The start-up menu and everything after it; gives the program's exit status.
int Start_Menu();
void Game_Mechanics();
// Waits until the seconds clock has moved on by `seconds`.
void pause(int seconds);

void Player_Create();
void Gambeling();

void Items_List();
void Skills_List();
void Location();
