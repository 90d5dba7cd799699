#include "game/bank/bank.h"

// Not built yet: the bank blocks like a wall.
void Bank_Action() {}
