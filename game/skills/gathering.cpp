#include "game/skills/skills.h"

// Not built yet: these tiles block like a wall.
void Start_Mining() {}
void Start_Fishing() {}
void Start_Chopping() {}
