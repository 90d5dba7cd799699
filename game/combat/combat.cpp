#include "game/combat/combat.h"

// Not built yet: monsters block like a wall.
void Monster_1() {}
