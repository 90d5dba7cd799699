/*
 * Decodes and encodes UTF-8, measures characters and texts in terminal columns, and breaks text
 * into rows of a width. display_width looks a character up in two sorted range tables by binary
 * search. text_width and fitting_bytes walk a text, taking each ASCII byte as one column and
 * decoding the rest with decode_utf8, so a malformed byte counts as one U+FFFD column. Wrap holds
 * the text not yet split into lines and the line being broken, and each call to next cuts one row
 * from them with fitting_bytes.
 */
#include "screen/text.h"

#include <algorithm>
#include <iterator>

#include "screen/words.h"

namespace screen {
namespace {

using words::all_ascii;
using words::word_at;

// An inclusive span of code points. Each table below is sorted by first with no overlaps, which
// `in` relies on.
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

// Binary search over a sorted table. For example, c = 0x2600 in Wide: the first range starting
// past it is {0x2614, 0x2615}, the one before is {0x25FD, 0x25FE}, and 0x2600 > 0x25FE, so the
// character is not wide.
template <std::size_t N>
bool in(const Range (&ranges)[N], char32_t c) {
  auto after = std::upper_bound(std::begin(ranges), std::end(ranges), c,
                                [](char32_t value, const Range& r) { return value < r.first; });
  // No range before `after` means c comes before the whole table.
  return after != std::begin(ranges) && c <= std::prev(after)->last;
}

}  // namespace

// Leads 0x80 to 0xC1 are continuation bytes or would begin overlong two-byte forms, and 0xF5 up
// would begin values past U+10FFFF, so all of these give 0. For example, 0xE6 gives 3.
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
  // A length of 0 makes `whole` false below, so such a lead decodes alone as U+FFFD.
  std::size_t length = utf8_sequence_size(lead);
  char32_t value = length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
  // A sequence cut off by the end of `text` is not whole.
  bool whole = length > 0 && text.size() >= length;
  for (std::size_t i = 1; whole && i < length; ++i) {
    whole = (byte(i) & 0xc0) == 0x80;
    value = (value << 6) | (byte(i) & 0x3f);
  }
  // Overlong forms, surrogates and values past U+10FFFF are as malformed as a cut sequence.
  constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Examples: E0 80 80 decodes to 0, below 0x800, so it is overlong. ED A0 80 gives the surrogate
  // 0xD800. F4 90 80 80 gives 0x110000.
  if (!whole || value < Smallest[length] || (value >= 0xd800 && value <= 0xdfff) ||
      value > 0x10ffff) {
    // Taking one byte rather than the whole sequence lets the bytes after it be decoded on their
    // own.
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
  // Continuation bytes are filled from the end, six bits each, and shifting c leaves the lead's
  // bits. For U+65E5 (n = 3): bytes[2] = 0xA5 and c = 0x197; bytes[1] = 0x97 and c = 6; bytes[0] =
  // 0xE6.
  for (std::size_t i = n - 1; i > 0; --i, c >>= 6) bytes[i] = static_cast<char>(0x80 | (c & 0x3f));
  bytes[0] = static_cast<char>(n == 1 ? c : Lead[n] | c);
  out.append(bytes, n);
}

int display_width(char32_t c) {
  // No range of either table begins below 0x300, so both searches are skipped.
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
    // decode_utf8 takes at least one byte, so the loop always advances.
    i += decode_utf8(text.substr(i), c);
    columns += display_width(c);
  }
  return columns;
}

// Stops before the first character that would pass `columns`. Zero-width characters after the last
// one that fits are still taken, since they add no column.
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
    // An ASCII byte here means the run stopped because the room was used up.
    if (i == text.size() || static_cast<unsigned char>(text[i]) < 0x80) break;  // no more room
    char32_t c;
    std::size_t n = decode_utf8(text.substr(i), c);
    used += display_width(c);
    // A character that passes the width is left out. For example, 日 with one column left brings
    // `used` to columns + 1.
    if (used > columns) break;
    i += n;
  }
  return i;
}

bool Wrap::next(std::string_view& row) {
  if (!in_line_) {
    if (done_) return false;
    // Lines end at '\n'. A text ending in '\n' leaves rest_ empty but not done, so the next call
    // gives one last empty row.
    std::size_t end = rest_.find('\n');
    if (end == std::string_view::npos) {
      line_ = rest_;
      done_ = true;
    } else {
      line_ = rest_.substr(0, end);
      rest_.remove_prefix(end + 1);
    }
    // An empty line is its own empty row and never enters in_line_.
    if (line_.empty()) {
      row = {};
      return true;
    }
    in_line_ = true;
  }
  std::size_t fit = fitting_bytes(line_, width_);
  // Taking a too-wide first character whole keeps next from giving empty rows forever.
  if (fit == 0) {  // a wide character in a column of one: it still takes its row
    char32_t c;
    fit = decode_utf8(line_, c);
  }
  if (fit < line_.size()) {
    // The row breaks at the blank right after the fit, else at the last blank before it. For "ab
    // cd" at width 4: fit = 4, line_[4] is 'd', rfind gives 2, so the row is "ab" and "cd" is
    // left.
    std::size_t blank = line_[fit] == ' ' ? fit : line_.rfind(' ', fit);
    // A blank at 0 would give an empty row, so in that case the line is cut at the width instead.
    if (blank != std::string_view::npos && blank > 0) {
      row = line_.substr(0, blank);
      line_.remove_prefix(blank + 1);
      // Dropping the blank may empty the line: "ab " at width 2 gives "ab", and the next call
      // takes a new line.
      if (line_.empty()) in_line_ = false;
      return true;
    }
  }
  // No usable blank, so the line is cut exactly at the fit.
  row = line_.substr(0, fit);
  line_.remove_prefix(fit);
  if (line_.empty()) in_line_ = false;
  return true;
}

int Wrap::count() const {
  // Counting on a copy leaves this Wrap where it stood.
  Wrap copy = *this;
  int n = 0;
  for (std::string_view row; copy.next(row);) ++n;
  return n;
}

}  // namespace screen
