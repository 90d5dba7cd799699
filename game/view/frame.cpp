#include "game/view/frame.h"

#include <cstring>

#include "console/console.h"

namespace view {

void Frame::set_map_row(int row, const char (&cells)[Map_Size]) {
  std::memcpy(map[row], cells, Map_Size);
  map_length[row] = static_cast<int>(strnlen(cells, Map_Size));
}

void print_frame(const Frame& frame) {
  using console::print;
  for (int row = 0; row < Map_Rows; ++row) print(frame.map_row(row), "\n");
  print(frame.name(), "\n\n");
  print(frame.health(), "\n\n\n");
  for (const Lines* panel : {&frame.items, &frame.skills, &frame.location})
    for (int i = 0; i < panel->count(); ++i) print((*panel)[i], "\n");
  print("\n", Frame::Tab_Line, "\n\n");
}

}  // namespace view
