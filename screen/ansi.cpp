// The grid's writer for terminals. A terminal's write costs by the byte and most passes change
// a cell or two, so only the cells that changed are written, each run reached by the shortest
// move (or by writing through a few unchanged cells when that is shorter).
#include "screen/ansi.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "screen/text.h"

namespace screen::ansi {
namespace {

constexpr std::string_view Reset_Colour = "\x1b[m";
constexpr std::string_view Hide_Cursor = "\x1b[?25l";
constexpr std::string_view Show_Cursor = "\x1b[?25h";

int digits(int n) {
  int count = 1;
  for (; n >= 10; n /= 10) ++count;
  return count;
}

void append_number(std::string& out, int n) {
  char text[12];
  auto result = std::to_chars(text, text + sizeof text, n);
  out.append(text, result.ptr);
}

// The SGR sequence of a foreground colour other than the terminal's own: the 16 standard ones by
// the codes every colour terminal knows (an 8-colour one is only given 30-37), the others by
// 38;5 and 38;2.
void append_sgr(std::string& out, Colour colour) {
  out.append("\x1b[");
  if (colour.kind() == Colour::True) {
    Rgb value = colour.rgb();
    out.append("38;2;");
    append_number(out, value.red);
    out += ';';
    append_number(out, value.green);
    out += ';';
    append_number(out, value.blue);
  } else if (int n = colour.number(); n >= 16) {
    out.append("38;5;");
    append_number(out, n);
  } else {
    append_number(out, n < 8 ? 30 + n : 90 + n - 8);
  }
  out += 'm';
}

// Writes one grid's changes, knowing where the terminal's cursor stands and in which colour.
class Writer {
 public:
  Writer(const Grid& after, const Grid* before, bool colour, std::string& out)
      : after_(after), before_(before), colour_(colour), out_(out) {}

  // Whether the cell must be written: a blank looks the same in any colour.
  bool changed(int row, int column) const {
    const Cell& now = after_.at(row, column);
    Cell was = before_ ? before_->at(row, column) : Cell{};
    if (now.glyph != was.glyph) return true;
    return colour_ && now.glyph != U' ' && now.colour != was.colour;
  }

  void cursor_at(int row, int column) { row_ = row, column_ = column; }

  // Moves the cursor to the cell, or writes through the cells before it on its row.
  void go(int row, int column) {
    if (row == row_ && column == column_) return;
    int move = move_cost(row, column);
    if (row == row_ && column_ >= 0 && column_ < column) {
      int through = through_cost(row, column_, column);
      if (through >= 0 && through <= move) {
        while (column_ < column) put(row, column_);
        return;
      }
    }
    emit_move(row, column, move);
  }

  // Writes the cell at the cursor, which stands at (row, column); gives the column after it.
  int put(int row, int column) {
    const Cell& cell = after_.at(row, column);
    char32_t glyph = cell.glyph == Wide_Tail ? U' ' : cell.glyph;  // a tail alone: never so
    if (colour_ && glyph != U' ' && cell.colour != current_) set_colour(cell.colour);
    append_utf8(out_, glyph);
    column_ = column + display_width(glyph);
    // At the last column the terminal waits to wrap: where the cursor then stands differs
    // between terminals, so the next move is absolute.
    if (column_ >= after_.columns()) row_ = column_ = -1;
    return column + display_width(glyph);
  }

  void finish_colour() {
    if (current_ != Colour::Default) out_.append(Reset_Colour);
    current_ = Colour::Default;
  }

  void move(int row, int column) {
    if (row != row_ || column != column_) emit_move(row, column, move_cost(row, column));
  }

 private:
  void set_colour(Colour colour) {
    current_ = colour;
    if (colour == Colour::Default) {
      out_.append(Reset_Colour);
      return;
    }
    append_sgr(out_, colour);
  }

  // The bytes of the cells from `from` up to `to` on the row, or -1 when writing them would
  // change their look or the colour.
  int through_cost(int row, int from, int to) const {
    int cost = 0;
    if (after_.at(row, from).glyph == Wide_Tail) return -1;
    for (int c = from; c < to; ++c) {
      const Cell& cell = after_.at(row, c);
      if (cell.glyph == Wide_Tail) continue;
      if (colour_ && cell.glyph != U' ' && cell.colour != current_) return -1;
      cost += static_cast<int>(utf8_size(cell.glyph));
    }
    return cost;
  }

  int absolute_cost(int row, int column) const {
    if (row == 0 && column == 0) return 3;            // ESC [ H
    if (column == 0) return 3 + digits(row + 1);      // ESC [ r H
    return 4 + digits(row + 1) + digits(column + 1);  // ESC [ r ; c H
  }

  // The cost of the shortest move; emit_move makes the same choice.
  int move_cost(int row, int column) const {
    int best = absolute_cost(row, column);
    if (row_ < 0 || column_ < 0) return best;
    if (row == row_ && column == 0) return 1;      // CR
    if (row == row_ + 1 && column == 0) return 2;  // CR LF
    if (row == row_ && column > column_) {
      int n = column - column_;
      return std::min(best, n == 1 ? 3 : 3 + digits(n));  // ESC [ n C
    }
    return best;
  }

  void emit_move(int row, int column, int cost) {
    bool known = row_ >= 0 && column_ >= 0;
    if (known && row == row_ && column == 0) {
      out_ += '\r';
    } else if (known && row == row_ + 1 && column == 0) {
      out_.append("\r\n");
    } else if (known && row == row_ && column > column_ && cost < absolute_cost(row, column)) {
      out_.append("\x1b[");
      if (column - column_ > 1) append_number(out_, column - column_);
      out_ += 'C';
    } else {
      out_.append("\x1b[");
      if (row > 0 || column > 0) append_number(out_, row + 1);
      if (column > 0) {
        out_ += ';';
        append_number(out_, column + 1);
      }
      out_ += 'H';
    }
    row_ = row;
    column_ = column;
  }

  const Grid& after_;
  const Grid* before_;
  bool colour_;
  std::string& out_;
  int row_ = -1, column_ = -1;  // the terminal's cursor; -1 where it is not known
  Colour current_ = Colour::Default;
};

}  // namespace

void encode(const Grid& after, const Grid* before, bool colour, std::string& out) {
  if (before && (before->rows() != after.rows() || before->columns() != after.columns()))
    before = nullptr;
  // Drawn whole, the window is cleared first: its blank cells need no write.
  Writer writer(after, before, colour, out);
  bool cursor_shown = before && before->cursor_visible();
  if (!before) {
    out.append(Reset_Colour);
    out.append(Hide_Cursor);
    out.append(Clear_Window);  // no Clear_Scrollback: the alternate screen keeps none
    writer.cursor_at(0, 0);
  } else if (cursor_shown) {
    writer.cursor_at(before->cursor_row(), before->cursor_column());
  }
  for (int row = 0; row < after.rows(); ++row) {
    if (before && after.same_row(*before, row)) continue;
    // Past the columns either grid wrote, both rows are blank (and a window drawn whole is
    // cleared first).
    int used = std::max(after.used_columns(row), before ? before->used_columns(row) : 0);
    int drawn = 0;  // the row's columns before this one are drawn
    for (int column = 0; column < used; ++column) {
      if (column < drawn || !writer.changed(row, column)) continue;
      // A changed right half is drawn with its character.
      int at = column > 0 && after.at(row, column).glyph == Wide_Tail ? column - 1 : column;
      if (cursor_shown) {  // the cursor would be seen jumping over the window
        out.append(Hide_Cursor);
        cursor_shown = false;
      }
      writer.go(row, at);
      drawn = writer.put(row, at);
    }
  }
  writer.finish_colour();
  if (after.cursor_visible() && after.rows() > 0 && after.columns() > 0) {
    writer.move(after.cursor_row(), after.cursor_column());
    if (!cursor_shown) out.append(Show_Cursor);
  } else if (cursor_shown) {
    out.append(Hide_Cursor);
  }
}

namespace {

// Replies longer than this are none the console asked for.
constexpr std::size_t Longest_Reply = 256;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A channel of 1 to 4 hex digits, scaled to 0-255 (`scaled`), or its high 8 bits.
bool channel(std::string_view digits, bool scaled, std::uint8_t& out) {
  if (digits.empty() || digits.size() > 4) return false;
  unsigned value = 0;
  for (char c : digits) {
    int d = hex_digit(c);
    if (d < 0) return false;
    value = value * 16 + static_cast<unsigned>(d);
  }
  unsigned bits = 4 * static_cast<unsigned>(digits.size());
  unsigned most = (1u << bits) - 1;
  if (scaled)
    out = static_cast<std::uint8_t>((value * 255 + most / 2) / most);
  else
    out = static_cast<std::uint8_t>(bits >= 8 ? value >> (bits - 8) : value << (8 - bits));
  return true;
}

}  // namespace

bool background_reply(std::string_view body, Rgb& colour) {
  constexpr std::string_view Start = "11;";
  if (body.substr(0, Start.size()) != Start) return false;
  std::string_view value = body.substr(Start.size());
  Rgb told;
  std::uint8_t* channels[3] = {&told.red, &told.green, &told.blue};
  if (value.substr(0, 4) == "rgb:") {  // three channels parted by '/'
    value.remove_prefix(4);
    for (int i = 0; i < 3; ++i) {
      std::size_t end = i < 2 ? value.find('/') : value.size();
      if (end == std::string_view::npos || !channel(value.substr(0, end), true, *channels[i]))
        return false;
      value.remove_prefix(i < 2 ? end + 1 : end);
    }
  } else if (value.size() > 1 && value[0] == '#' && (value.size() - 1) % 3 == 0) {
    std::size_t n = (value.size() - 1) / 3;
    for (std::size_t i = 0; i < 3; ++i)
      if (!channel(value.substr(1 + i * n, n), false, *channels[i])) return false;
  } else {
    return false;
  }
  colour = told;
  return true;
}

Reply read_reply(std::string_view bytes) {
  Reply reply;
  if (bytes.size() < 2) {
    reply.kind = bytes.size() == 1 ? Reply::Unfinished : Reply::None;
    return reply;
  }
  if (bytes[1] == ']') {  // ESC ] ... BEL or ESC backslash
    for (std::size_t i = 2; i < bytes.size() && i < Longest_Reply; ++i) {
      char c = bytes[i];
      std::size_t end = 0;
      if (c == '\a') {
        end = i + 1;
      } else if (c == '\x1b') {
        if (i + 1 == bytes.size()) break;  // unfinished
        if (bytes[i + 1] != '\\') return reply;
        end = i + 2;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        return reply;
      } else {
        continue;
      }
      reply.size = end;
      reply.kind =
          background_reply(bytes.substr(2, i - 2), reply.colour) ? Reply::Background : Reply::Other;
      return reply;
    }
    if (bytes.size() < Longest_Reply) reply.kind = Reply::Unfinished;
    return reply;
  }
  if (bytes[1] == '[') {  // ESC [ ? parameters c
    if (bytes.size() == 2) {
      reply.kind = Reply::Unfinished;
      return reply;
    }
    if (bytes[2] != '?') return reply;
    for (std::size_t i = 3; i < bytes.size() && i < Longest_Reply; ++i) {
      char c = bytes[i];
      if ((c >= '0' && c <= '9') || c == ';') continue;
      if (c == 'c') {
        reply.kind = Reply::Attributes;
        reply.size = i + 1;
      }
      return reply;
    }
    if (bytes.size() < Longest_Reply) reply.kind = Reply::Unfinished;
    return reply;
  }
  return reply;
}

void encode_drawing(const Grid& after, const Grid* before, bool colour, std::string& out) {
  out.assign(Sync_Begin);
  encode(after, before, colour, out);
  out += Sync_End;
}

}  // namespace screen::ansi
