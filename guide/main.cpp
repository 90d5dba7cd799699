#include "guide/guide.h"

int main() {
  return Guide_Menu();
}
