#include "guide/guide.h"

#include "console/console.h"

int Guide_Menu() { return 0; }
void Level_Up() {}
