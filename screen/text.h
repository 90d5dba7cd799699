// Text as a terminal shows it: UTF-8 decoded and encoded, measured in display columns, and
// wrapped into rows of a width. Portable and pure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace screen {

// The bytes of the UTF-8 sequence that `lead` begins: 1 for ASCII, 2 to 4 for the lead byte of a
// longer one, 0 for a byte that begins none (a continuation byte, or one no sequence holds).
std::size_t utf8_sequence_size(unsigned char lead);
// The bytes of `c` in UTF-8 (a character up to U+10FFFF).
std::size_t utf8_size(char32_t c);
// Decodes the UTF-8 character at the start of `text` (not empty) into `c`; a malformed byte
// decodes alone as U+FFFD. Gives the bytes it took.
std::size_t decode_utf8(std::string_view text, char32_t& c);
// Appends the UTF-8 bytes of `c` (a character up to U+10FFFF, not a surrogate).
void append_utf8(std::string& out, char32_t c);

// The columns a character takes on a terminal: 2 for wide East Asian characters and emoji, 0 for
// combining marks, 1 for the rest. Control characters show as '?', one column.
int display_width(char32_t c);

// The columns `text` takes on one row, as a grid shows it.
int text_width(std::string_view text);

// The bytes of `text` that fill at most `columns` columns.
std::size_t fitting_bytes(std::string_view text, int columns);

// The rows a text takes in a column `width` wide: its lines, each broken at a blank where one
// is within the width (the blank is dropped), else exactly at the width. An empty line is an
// empty row; a text that ends in a line end has an empty last row, where typing goes on.
class Wrap {
 public:
  Wrap(std::string_view text, int width) : rest_(text), width_(width < 1 ? 1 : width) {}
  // The next row, without its line end; false when the text has no more.
  bool next(std::string_view& row);
  // The rows left, counted on a copy.
  int count() const;

 private:
  std::string_view rest_;
  int width_;
  bool in_line_ = false, done_ = false;
  std::string_view line_;
};

}  // namespace screen
