// The input: one byte stream read through one buffer by every read, and the keys a terminal
// sends, decoded from it.
#include <cstring>

#include "console/core.h"

namespace console {
namespace {

// On a terminal an Escape alone is a key when nothing follows within this time.
constexpr int Escape_Wait_Ms = 50;
// A line of input longer than any answer could be: the input counts as ended there.
constexpr std::size_t Line_Limit = 1 << 20;

void end_endless_line() {
  if (core.full.on)  // it would be drawn over: told on the terminal's own screen at exit
    core.in.endless_line_untold = true;
  else
    tell_endless_line();
  end_input();
}

// Reads more bytes behind those still unread. False at the end of input.
bool fill_more() {
  InputBuffer& in = core.in;
  if (in.ended) return false;
  for (; in.line_counted < in.pos; ++in.line_counted)
    in.line_length = in.bytes[in.line_counted] == '\n' ? 0 : in.line_length + 1;
  if (in.line_length > Line_Limit) {
    end_endless_line();
    return false;
  }
  if (in.pos > 0) {
    std::memmove(in.bytes.data(), in.bytes.data() + in.pos, in.length - in.pos);
    in.length -= in.pos;
    in.pos = in.line_counted = 0;
  }
  if (in.length == in.bytes.size()) {
    if (in.length >= Line_Limit) {
      end_endless_line();
      return false;
    }
    in.bytes.resize(2 * in.length);
  }
  flush();
  if (in.ended) return false;
  if (core.full.on)
    while (!backend::wait_for_input()) draw_page();
  std::size_t n = backend::read(in.bytes.data() + in.length, in.bytes.size() - in.length);
  if (n == 0) {  // end of input, or an input that failed for good
    in.ended = true;
    return false;
  }
  in.length += n;
  return true;
}

// On a terminal an Escape alone is a key: it is one if nothing follows within a moment.
bool more_follows_escape() {
  if (core.in.pos < core.in.length) return true;
  if (!backend::input_is_terminal()) return peek() >= 0;
  return backend::byte_within(Escape_Wait_Ms) && peek() >= 0;
}

// The key of ESC O and a final byte, or of ESC [ and a final byte with no parameter.
Key plain_sequence_key(int final_byte) {
  switch (final_byte) {
    case 'A':
      return {Key::Up};
    case 'B':
      return {Key::Down};
    case 'C':
      return {Key::Right};
    case 'D':
      return {Key::Left};
    case 'H':
      return {Key::Home};
    case 'F':
      return {Key::End};
    default:
      return {Key::Other};
  }
}

// The key of ESC [ number ~.
Key numbered_key(int number) {
  switch (number) {
    case 1:
    case 7:
      return {Key::Home};
    case 4:
    case 8:
      return {Key::End};
    case 5:
      return {Key::Page_Up};
    case 6:
      return {Key::Page_Down};
    default:
      return {Key::Other};
  }
}

// Reads the number of a mouse report's field, up to the byte after it; -1 for no number.
int report_number() {
  int number = -1;
  for (int p = peek(); p >= '0' && p <= '9'; p = peek()) {
    if (number < 10000) number = (number < 0 ? 0 : number * 10) + (p - '0');
    ++core.in.pos;
  }
  return number;
}

// The mouse's report in the SGR form, after its ESC [ <: button ; column ; row, then M for a
// press or m for a release. A left press is a click at its cell; the wheel scrolls; the rest is
// no key.
Key mouse_report() {
  int field[3] = {-1, -1, -1};
  for (int i = 0; i < 3; ++i) {
    field[i] = report_number();
    if (i < 2 && peek() == ';') ++core.in.pos;
  }
  int final_byte = peek();
  if (final_byte != 'M' && final_byte != 'm') return {Key::Other};  // not a report after all
  ++core.in.pos;
  const int button = field[0], column = field[1], row = field[2];
  if (button < 0 || column < 1 || row < 1) return {Key::Ignored};
  if (final_byte == 'm') return {Key::Ignored};  // a button let go
  if (button == 64) return {Key::Scroll_Up};
  if (button == 65) return {Key::Scroll_Down};
  if (button != 0) return {Key::Ignored};  // another button, a modifier, a drag
  Key click{Key::Click};
  click.column = static_cast<short>(column - 1);
  click.row = static_cast<short>(row - 1);
  return click;
}

}  // namespace

std::string_view unread() {
  const InputBuffer& in = core.in;
  return std::string_view(reinterpret_cast<const char*>(in.bytes.data()) + in.pos,
                          in.length - in.pos);
}

void cut_unread(std::size_t at, std::size_t size) {
  InputBuffer& in = core.in;
  unsigned char* from = in.bytes.data() + in.pos + at;
  std::memmove(from, from + size, in.length - (in.pos + at + size));
  in.length -= size;
}

bool take_arrived() {
  InputBuffer& in = core.in;
  if (in.ended) return false;
  if (in.length == in.bytes.size()) {
    if (in.length >= Line_Limit) return false;  // read as keys first
    in.bytes.resize(2 * in.length);
  }
  std::size_t n = backend::read(in.bytes.data() + in.length, in.bytes.size() - in.length);
  if (n == 0) {
    in.ended = true;
    return false;
  }
  in.length += n;
  return true;
}

int peek(std::size_t ahead) {
  while (core.in.pos + ahead >= core.in.length)
    if (!fill_more()) return -1;
  return core.in.bytes[core.in.pos + ahead];
}

int next() {
  int c = peek();
  if (c >= 0) ++core.in.pos;
  return c;
}

void skip_spaces() {
  while (is_space(peek())) ++core.in.pos;
}

void drop_line() {
  for (int c = next(); c >= 0 && c != '\n'; c = next()) {
  }
}

void drop_unread() {
  core.in.pos = core.in.length;
}

void start_key() {
  core.in.line_length = 0;
  core.in.line_counted = core.in.pos;
}

bool out_of_input() {
  return core.in.pos >= core.in.length && core.in.ended;
}

Key byte_key(int c) {
  return c == '\t' ? Key{Key::Tab} : Key::of(static_cast<char>(c));
}

Key decode_key() {
  int c = next();
  if (c < 0) return {};
  if (c != 0x1b) return byte_key(c);
  if (!more_follows_escape()) return {Key::Escape};
  int introducer = peek();
  if (introducer != '[' && introducer != 'O') return {Key::Escape};
  ++core.in.pos;
  // Only a full screen asks for the mouse: on a pipe a report's bytes are some other key.
  if (introducer == '[' && peek() == '<' && core.full.on) {
    ++core.in.pos;
    return mouse_report();
  }
  // ESC O and one final byte, or a control sequence: ESC [, parameter and intermediate bytes,
  // then one final byte. Only a sequence without parameters or with one number names a key.
  int number = -1;  // none yet
  bool other = false;
  if (introducer == '[')
    for (int p = peek(); p >= 0x20 && p <= 0x3f; p = peek()) {
      if (p >= '0' && p <= '9' && number < 1000)
        number = (number < 0 ? 0 : number * 10) + (p - '0');
      else
        other = true;
      ++core.in.pos;
    }
  // A byte that cannot end the sequence (a line end, say) is not part of it.
  int final_byte = peek();
  if (final_byte < 0x40 || final_byte > 0x7e) return {Key::Other};
  ++core.in.pos;
  if (other) return {Key::Other};
  if (number < 0) return plain_sequence_key(final_byte);
  return final_byte == '~' ? numbered_key(number) : Key{Key::Other};
}

}  // namespace console
