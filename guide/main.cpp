#include "console/console.h"
#include "guide/guide.h"

int main() {
  console::start();
  return Guide_Menu();
}
