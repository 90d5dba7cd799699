#include "console/console.h"
#include "game/shell/shell.h"

int main() {
  console::start();
  console::use_full_screen(lay_out_screen);
  return Start_Menu();
}
