#include "game/skills/skills.h"

// Not built yet.
void Fire_Action() {}
