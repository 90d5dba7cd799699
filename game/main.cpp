#include "console/console.h"
#include "game/shell/shell.h"

int main() {
  console::start();
  return Start_Menu();
}
