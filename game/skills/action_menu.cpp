#include "game/skills/skills.h"

// Not built yet.
void Tab_Action() {}
