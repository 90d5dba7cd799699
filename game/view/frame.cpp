#include "game/view/frame.h"

#include "console/console.h"

namespace view {

void print_frame(const Frame& frame) {
  using console::print;
  print(frame.map.text(), frame.name(), "\n\n", frame.health(), "\n\n\n");
  print(frame.items.text(), frame.skills.text(), frame.location.text());
  print("\n", Frame::Tab_Line, "\n\n");
}

}  // namespace view
