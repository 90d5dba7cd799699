#include "game/shell/shell.h"

int main() { return Start_Menu(); }
