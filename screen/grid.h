// A window's worth of character cells: what a view lays out and a backend shows. Portable and
// pure: no terminal here, only cells and their colours; text is measured by screen/text.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "screen/colour.h"

namespace screen {

// A double-width character fills its cell and the one to its right, which holds this.
constexpr char32_t Wide_Tail = 0;

// Windows of cells are compared as bytes on every drawing: no byte of a cell is padding of unknown
// value.
struct Cell {
  char32_t glyph = U' ';
  Colour colour = Colour::Default;

  bool operator==(const Cell& other) const {
    return glyph == other.glyph && colour == other.colour;
  }
  bool operator!=(const Cell& other) const { return !(*this == other); }
};
static_assert(sizeof(Cell) == sizeof(char32_t) + sizeof(Colour), "no padding in a cell");

// The cells of a window and where its cursor stands. Reset for each drawing; allocates only when
// the window grows, so that drawing a pass allocates nothing. Each row knows how far it was
// written, so that a drawing costs by what it shows more than by the window's size.
class Grid {
 public:
  // Blank cells of the terminal's colour, the cursor hidden at the top left.
  void reset(int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  bool inside(int row, int column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
  }
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }
  // The columns of a row, from the left, written since the reset: the rest of it is blank.
  int used_columns(int row) const { return used_[static_cast<std::size_t>(row)]; }
  // Whether a row holds the same cells as that row of `other`, a grid of the same size.
  bool same_row(const Grid& other, int row) const;

  // Writes `text` (UTF-8, one row) from `column` on, at most `limit` columns and never past the
  // row's end. Control characters show as '?'; a wide character that does not fit whole is not
  // written. Gives the column after the last one written; nothing is written outside the grid.
  int put(int row, int column, std::string_view text, Colour colour = Colour::Default,
          int limit = 1 << 30);
  // As put, each printable ASCII character in the colour `colours` gives it (a map's tiles by
  // their kind), the others in the terminal's.
  int put(int row, int column, std::string_view text, const Colour (&colours)[128],
          int limit = 1 << 30);
  // One character in one cell (a wide one in two, where they are inside the grid).
  void set(int row, int column, char32_t glyph, Colour colour = Colour::Default);

  void place_cursor(int row, int column, bool visible = true);
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  bool cursor_visible() const { return cursor_visible_; }

  // The same cells and cursor.
  bool operator==(const Grid& other) const;
  bool operator!=(const Grid& other) const { return !(*this == other); }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  // Both puts: `colours` is one Colour, or a Colour for each ASCII character.
  template <class Colours>
  int put_text(int row, int column, std::string_view text, const Colours& colours, int limit);

  void written(int row, int end) {
    int& used = used_[static_cast<std::size_t>(row)];
    if (used < end) used = end;
  }

  int columns_ = 0, rows_ = 0;
  std::vector<Cell> cells_;
  std::vector<int> used_;
  int cursor_row_ = 0, cursor_column_ = 0;
  bool cursor_visible_ = false;
};

}  // namespace screen
