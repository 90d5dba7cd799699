#include "screen/grid.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace screen {
namespace {

struct Range {
  char32_t first, last;
};

// Characters a terminal draws two columns wide: East Asian wide and fullwidth forms, emoji.
constexpr Range Wide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},
    {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},
    {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},
    {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},
    {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},
    {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4},
    {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF}, {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251}, {0x1F300, 0x1F64F},
    {0x1F680, 0x1F6FF}, {0x1F7E0, 0x1F7EB}, {0x1F90C, 0x1F9FF}, {0x1FA70, 0x1FAFF},
    {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

// Characters that take no column of their own: combining marks, joiners, variation selectors.
constexpr Range Zero_Width[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},   {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},   {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2064},   {0x20D0, 0x20FF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

template <std::size_t N>
bool in(const Range (&ranges)[N], char32_t c) {
  auto after = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                [](char32_t value, const Range& r) { return value < r.first; });
  return after != std::begin(ranges) && c <= std::prev(after)->last;
}

// Texts are mostly ASCII: these look at eight bytes at a time.
constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;

std::uint64_t word_at(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Whether eight bytes are all ASCII.
bool all_ascii(std::uint64_t word) {
  return (word & Highs) == 0;
}

// Whether eight bytes are all printable ASCII (0x20 to 0x7e); now and then no when they are.
bool all_printable(std::uint64_t word) {
  return (((word - 0x20 * Ones) | word | (word + Ones)) & Highs) == 0;
}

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

std::size_t utf8_sequence_size(unsigned char lead) {
  return lead < 0x80    ? 1
         : lead >= 0xf5 ? 0
         : lead >= 0xf0 ? 4
         : lead >= 0xe0 ? 3
         : lead >= 0xc2 ? 2
                        : 0;
}

std::size_t utf8_size(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

std::size_t decode_utf8(std::string_view text, char32_t& c) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  if (lead < 0x80) {
    c = lead;
    return 1;
  }
  std::size_t length = utf8_sequence_size(lead);
  char32_t value = length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
  bool whole = length > 0 && text.size() >= length;
  for (std::size_t i = 1; whole && i < length; ++i) {
    whole = (byte(i) & 0xc0) == 0x80;
    value = (value << 6) | (byte(i) & 0x3f);
  }
  // Overlong forms, surrogates and values past U+10FFFF are as malformed as a cut sequence.
  constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (!whole || value < Smallest[length] || (value >= 0xd800 && value <= 0xdfff) ||
      value > 0x10ffff) {
    c = 0xfffd;
    return 1;
  }
  c = value;
  return length;
}

void append_utf8(std::string& out, char32_t c) {
  char bytes[4];
  std::size_t n = utf8_size(c);
  static constexpr unsigned char Lead[] = {0, 0, 0xc0, 0xe0, 0xf0};
  for (std::size_t i = n - 1; i > 0; --i, c >>= 6) bytes[i] = static_cast<char>(0x80 | (c & 0x3f));
  bytes[0] = static_cast<char>(n == 1 ? c : Lead[n] | c);
  out.append(bytes, n);
}

int display_width(char32_t c) {
  if (c < 0x300) return 1;  // ASCII, Latin-1 and the controls shown as '?'
  if (in(Zero_Width, c)) return 0;
  return in(Wide, c) ? 2 : 1;
}

int text_width(std::string_view text) {
  int columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {  // most of every text: one column a byte
      ++columns;
      ++i;
      continue;
    }
    char32_t c;
    i += decode_utf8(text.substr(i), c);
    columns += display_width(c);
  }
  return columns;
}

std::size_t fitting_bytes(std::string_view text, int columns) {
  int used = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // A run of ASCII, most of every text: one column a byte.
    std::size_t run = 0, room = static_cast<std::size_t>(std::max(columns - used, 0));
    std::size_t most = std::min(text.size() - i, room);
    while (run + 8 <= most && all_ascii(word_at(text.data() + i + run))) run += 8;
    while (run < most && static_cast<unsigned char>(text[i + run]) < 0x80) ++run;
    i += run;
    used += static_cast<int>(run);
    if (i == text.size() || static_cast<unsigned char>(text[i]) < 0x80) break;  // no more room
    char32_t c;
    std::size_t n = decode_utf8(text.substr(i), c);
    used += display_width(c);
    if (used > columns) break;
    i += n;
  }
  return i;
}

bool Wrap::next(std::string_view& row) {
  if (!in_line_) {
    if (done_) return false;
    std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      line_ = rest_;
      done_ = true;
    } else {
      line_ = rest_.substr(0, end);
      rest_.remove_prefix(end + 1);
    }
    if (line_.empty()) {
      row = {};
      return true;
    }
    in_line_ = true;
  }
  std::size_t fit = fitting_bytes(line_, width_);
  if (fit == 0) {  // a wide character in a column of one: it still takes its row
    char32_t c;
    fit = decode_utf8(line_, c);
  }
  if (fit < line_.size()) {
    std::size_t blank = line_[fit] == ' ' ? fit : line_.rfind(' ', fit);
    if (blank != std::string_view::npos && blank > 0) {
      row = line_.substr(0, blank);
      line_.remove_prefix(blank + 1);
      if (line_.empty()) in_line_ = false;
      return true;
    }
  }
  row = line_.substr(0, fit);
  line_.remove_prefix(fit);
  if (line_.empty()) in_line_ = false;
  return true;
}

int Wrap::count() const {
  Wrap copy = *this;
  int n = 0;
  for (std::string_view row; copy.next(row);) ++n;
  return n;
}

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
