#include "screen/grid.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "screen/text.h"
#include "screen/words.h"

namespace screen {
namespace {

using words::all_printable;
using words::word_at;

bool printable_ascii(char c) {
  return c >= 0x20 && c < 0x7f;
}

// Writes cells of ASCII glyphs in one colour as whole words: the glyph's bits within a cell's
// word depend on the byte order.
class AsciiCells {
 public:
  explicit AsciiCells(Colour colour) {
    Cell probe{1, colour};
    std::memcpy(&base_, &probe, sizeof base_);
    probe.colour = Colour::Default;
    std::uint64_t one;
    std::memcpy(&one, &probe, sizeof one);
    base_ -= one;
    shift_ = one == 1 ? 0 : 32;
  }
  void write(Cell* cell, char c) const {
    std::uint64_t word = base_ | std::uint64_t{static_cast<unsigned char>(c)} << shift_;
    std::memcpy(static_cast<void*>(cell), &word, sizeof word);
  }

 private:
  std::uint64_t base_;
  int shift_;
};

bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// Writes the run of printable ASCII that `bytes` begins with, `most` bytes at most, into `cells`,
// one cell a byte, and gives its length. In one colour, eight bytes at a time.
std::size_t put_ascii(Cell* cells, const char* bytes, std::size_t most, Colour colour) {
  std::size_t n = 0;
  AsciiCells ascii(colour);
  for (; n + 8 <= most && all_printable(word_at(bytes + n)); n += 8)
    for (std::size_t k = n; k < n + 8; ++k) ascii.write(&cells[k], bytes[k]);
  for (; n < most && printable_ascii(bytes[n]); ++n) ascii.write(&cells[n], bytes[n]);
  return n;
}
// In the colour of each character.
std::size_t put_ascii(Cell* cells, const char* bytes, std::size_t most,
                      const Colour (&colours)[128]) {
  std::size_t n = 0;
  for (; n < most && printable_ascii(bytes[n]); ++n) {
    auto c = static_cast<unsigned char>(bytes[n]);
    cells[n] = Cell{c, colours[c]};
  }
  return n;
}

// The colour of the characters that are not printable ASCII.
Colour other_colour(Colour colour) {
  return colour;
}
Colour other_colour(const Colour (&)[128]) {
  return Colour::Default;
}

// What a cell shows for `c`.
char32_t shown(char32_t c) {
  return is_control(c) ? U'?' : c;
}

}  // namespace

void Grid::reset(int columns, int rows) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  if (columns != columns_ || rows != rows_) {
    columns_ = columns;
    rows_ = rows;
    cells_.resize(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    used_.assign(static_cast<std::size_t>(rows_), columns_);  // every cell blanked below
  }
  // Filled as 64-bit words, which compilers write many at a time: this runs on every drawing.
  static_assert(sizeof(Cell) == sizeof(std::uint64_t), "a cell is one word");
  static_assert(std::is_trivially_copyable_v<Cell>, "a cell is copied as bytes");
  static constexpr Cell Blank{};
  std::uint64_t blank;
  std::memcpy(&blank, &Blank, sizeof blank);
  for (int row = 0; row < rows_; ++row) {
    Cell* cells = &cells_[index(row, 0)];
    const int used = used_[static_cast<std::size_t>(row)];
    for (int column = 0; column < used; ++column)
      std::memcpy(static_cast<void*>(cells + column), &blank, sizeof blank);
    used_[static_cast<std::size_t>(row)] = 0;
  }
  cursor_row_ = cursor_column_ = 0;
  cursor_visible_ = false;
}

template <class Colours>
int Grid::put_text(int row, int column, std::string_view text, const Colours& colours, int limit) {
  if (row < 0 || row >= rows_ || column < 0) return column;
  int end = column + std::min(limit, columns_ - column);
  for (std::size_t i = 0; i < text.size() && column < end;) {
    // A run of printable ASCII, most of every text: one cell a byte.
    if (printable_ascii(text[i])) {
      std::size_t most = std::min(text.size() - i, static_cast<std::size_t>(end - column));
      Cell* cells = &cells_[index(row, column)];
      // Writing over half of a wide character leaves its other half blank.
      if (cells[0].glyph == Wide_Tail && column > 0) cells[-1] = Cell{};
      std::size_t n = put_ascii(cells, text.data() + i, most, colours);
      column += static_cast<int>(n);
      i += n;
      written(row, column);
      if (column < columns_ && cells[n].glyph == Wide_Tail) cells[n] = Cell{};
      continue;
    }
    char32_t c;
    i += decode_utf8(text.substr(i), c);
    int width = display_width(c);
    if (width == 0) continue;  // a cell holds one character: marks on it are left out
    if (column + width > end) break;
    set(row, column, c, other_colour(colours));
    column += width;
  }
  return column;
}

int Grid::put(int row, int column, std::string_view text, Colour colour, int limit) {
  return put_text(row, column, text, colour, limit);
}

int Grid::put(int row, int column, std::string_view text, const Colour (&colours)[128], int limit) {
  return put_text(row, column, text, colours, limit);
}

void Grid::set(int row, int column, char32_t glyph, Colour colour) {
  if (!inside(row, column)) return;
  glyph = shown(glyph);
  int width = display_width(glyph);
  if (width == 0) return;
  if (width == 2 && column + 1 >= columns_) glyph = U' ', width = 1;  // half a character: none
  // Writing over half of a wide character leaves its other half blank.
  if (at(row, column).glyph == Wide_Tail && column > 0) cells_[index(row, column - 1)] = Cell{};
  int last = column + width - 1;
  if (last + 1 < columns_ && at(row, last + 1).glyph == Wide_Tail)
    cells_[index(row, last + 1)] = Cell{};
  cells_[index(row, column)] = Cell{glyph, colour};
  if (width == 2) cells_[index(row, column + 1)] = Cell{Wide_Tail, colour};
  written(row, column + width);
}

static_assert(std::has_unique_object_representations_v<Cell>, "cells compare as bytes");

bool Grid::operator==(const Grid& other) const {
  if (columns_ != other.columns_ || rows_ != other.rows_ || cursor_row_ != other.cursor_row_ ||
      cursor_column_ != other.cursor_column_ || cursor_visible_ != other.cursor_visible_)
    return false;
  for (int row = 0; row < rows_; ++row)
    if (!same_row(other, row)) return false;
  return true;
}

bool Grid::same_row(const Grid& other, int row) const {
  int used = std::max(used_columns(row), other.used_columns(row));  // past it both are blank
  return used == 0 || std::memcmp(&cells_[index(row, 0)], &other.cells_[index(row, 0)],
                                  static_cast<std::size_t>(used) * sizeof(Cell)) == 0;
}

void Grid::place_cursor(int row, int column, bool visible) {
  cursor_row_ = std::clamp(row, 0, std::max(rows_ - 1, 0));
  cursor_column_ = std::clamp(column, 0, std::max(columns_ - 1, 0));
  cursor_visible_ = visible;
}

}  // namespace screen
