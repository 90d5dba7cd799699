#include "game/skills/skills.h"

void Add_Experience(int&, int&, int&, int) {}
