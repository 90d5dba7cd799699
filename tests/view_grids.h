// What the view's tests read off a window's grid: its text, the row that holds a text, the
// cells of the @; and the rock of area 2 that they stand at.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "screen/grid.h"
#include "tests/support.h"

namespace view_grids {

using screen::Grid;

// At the rock of area 2, with the pick axe, as the question is asked.
constexpr int At_X = 7, At_Y = 7;

inline std::string Screen_Of(const Grid& grid) {
  std::string screen;
  for (const std::string& row : Rows_Of(grid)) screen += row + "\n";
  return screen;
}

// The row that holds `text`, or -1.
inline int Row_Of(const Grid& grid, const std::string& text) {
  std::vector<std::string> rows = Rows_Of(grid);
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].find(text) != std::string::npos) return static_cast<int>(r);
  return -1;
}

inline bool Shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}
inline bool Shows(const Grid& grid, const std::string& text) {
  return Shows(Screen_Of(grid), text);
}

// The cells that hold the @.
inline std::vector<std::pair<int, int>> At_Cells(const Grid& grid) {
  std::vector<std::pair<int, int>> cells;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.columns(); ++c)
      if (grid.at(r, c).glyph == U'@') cells.emplace_back(r, c);
  return cells;
}

}  // namespace view_grids
