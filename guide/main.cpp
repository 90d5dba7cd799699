#include "console/console.h"
#include "guide/guide.h"

int main() {
  console::start();
  return guide_menu();
}
