#include "console/console.h"
#include "game/state/state.h"
#include "game/world/world.h"

// Not built yet: these tiles block like a wall.
void Door_Action() {}
void Take_Pickaxe() {}
void Take_Axe() {}
void Take_Fishingpole() {}
void World1_NPC() {}
void World4_NPC() {}
