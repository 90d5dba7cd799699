// The input: one byte stream read through one buffer by every read, and the keys a terminal
// sends, decoded from it.
#include <algorithm>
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
  end_if_ended();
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
  end_if_ended();
  if (in.ended) return false;
  if (core.full.on)
    while (!backend::wait_for_input()) {
      draw_page();
      end_if_ended();
    }
  std::size_t n = backend::read(in.bytes.data() + in.length, in.bytes.size() - in.length);
  if (n == 0) {  // end of input, or an input that failed for good
    in.ended = true;
    end_if_ended();
    return false;
  }
  in.length += n;
  return true;
}

// Whether a byte follows an ESC: on a pipe the next byte decides, on a terminal in line mode one
// that comes within a moment.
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

// A sequence after ESC as a pipe reads it, the byte protocol: ESC O and one final byte, or ESC [,
// parameter and intermediate bytes, then one final byte. Only a sequence without parameters or
// with one number names a key; any other is Other, as is one cut short.
Key piped_sequence() {
  if (!more_follows_escape()) return {Key::Escape};
  int introducer = peek();
  if (introducer != '[' && introducer != 'O') return {Key::Escape};
  ++core.in.pos;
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

// ---- On the full screen every sequence is read whole, and one the program does not know is no
// key at all.

// A sequence or reply ends here at the latest, as it stands: a flood of bytes grows nothing.
constexpr std::size_t Longest_Sequence = 512;
// A number in a sequence stops growing here: larger than any window or button, and never wraps.
constexpr int Largest_Number = 100000;

// A sequence being read on the full screen: its bytes arrive within a moment of its ESC, as a
// terminal sends them, and there are at most Longest_Sequence of them. One not finished by then
// ends as it stands, and what comes after it is read anew (Alt-[ then a key: the key counts).
class Sequence {
 public:
  Sequence() : deadline_(backend::steady_ms() + Escape_Wait_Ms) {}

  // The byte `ahead` places on, not taken; -1 when the sequence can have no more (time, length,
  // the input's end).
  int peek(std::size_t ahead = 0) {
    if (taken_ + ahead >= Longest_Sequence) return -1;
    while (core.in.pos + ahead >= core.in.length) {
      long long left = deadline_ - backend::steady_ms();
      if (core.in.ended || left <= 0 || !backend::byte_within(static_cast<int>(left)) ||
          !fill_more())
        return -1;
    }
    return core.in.bytes[core.in.pos + ahead];
  }
  void take(std::size_t count = 1) {
    core.in.pos += count;
    taken_ += count;
  }
  // A byte `c` that cannot go on the sequence ends it: a control character stays in the input,
  // any other byte is dropped with it.
  void end_at(int c) {
    if (c >= 0x20) take();
  }

 private:
  long long deadline_;
  std::size_t taken_ = 0;
};

// Other keys a sequence names are none the program knows: on the full screen, no key.
Key known(Key key) {
  return key.name == Key::Other ? Key{Key::Ignored} : key;
}

// What the mouse reports: a left press is a click at its window cell, the wheel scrolls; the rest
// is no key, and so is every report of a cell outside the window, or when the program did not
// ask for the mouse.
Key mouse_key(int button, int column, int row, bool press) {
  const FullScreen& full = core.full;
  if (!full.mouse || !press || column < 1 || row < 1 || column > full.columns || row > full.rows)
    return {Key::Ignored};
  if (button == 64) return {Key::Scroll_Up};
  if (button == 65) return {Key::Scroll_Down};
  if (button != 0) return {Key::Ignored};  // another button, a modifier, a drag
  Key click{Key::Click};
  click.column = static_cast<short>(column - 1);
  click.row = static_cast<short>(row - 1);
  return click;
}

// The old-style report after its ESC [ M: three bytes, button + 32, column + 32, row + 32.
Key x10_report(Sequence& sequence) {
  int field[3];
  for (int& f : field) {
    int c = sequence.peek();
    if (c < 0x20) return {Key::Ignored};  // cut short, or by a control character
    sequence.take();
    f = c - 32;
  }
  return mouse_key(field[0], field[1], field[2], true);
}

// A control sequence's parameter bytes: an optional private marker (< = > ?), then numbers
// separated by ';'.
struct Parameters {
  int marker = 0;
  int fields = 0;                // numbers separated by ';', 0 with no parameter byte at all
  int number[3] = {-1, -1, -1};  // the first three, -1 where a field holds no digit
  bool numbers_only = true;      // digits and ';' alone after the marker, at most three fields
};

Parameters read_parameters(Sequence& sequence) {
  Parameters p;
  int c = sequence.peek();
  if (c >= '<' && c <= '?') {
    p.marker = c;
    sequence.take();
    c = sequence.peek();
  }
  for (; c >= 0x30 && c <= 0x3f; sequence.take(), c = sequence.peek()) {
    if (p.fields == 0) p.fields = 1;
    if (c == ';') {
      ++p.fields;
    } else if (c >= '0' && c <= '9' && p.fields <= 3) {
      int& n = p.number[p.fields - 1];
      n = std::min((n < 0 ? 0 : n) * 10 + (c - '0'), Largest_Number);
    } else {
      p.numbers_only = false;
    }
  }
  if (p.fields > 3) p.numbers_only = false;
  return p;
}

// A control sequence after its ESC [, read whole: parameter bytes 0x30-0x3F, intermediate bytes
// 0x20-0x2F, one final byte 0x40-0x7E; also the Linux console's ESC [ [ and a letter, rxvt's
// ESC [ digits $, and old-style mouse reports.
Key control_sequence(Sequence& sequence) {
  if (sequence.peek() == '[') {  // the Linux console's F1 to F5
    sequence.take();
    sequence.end_at(sequence.peek());
    return {Key::Ignored};
  }
  const Parameters p = read_parameters(sequence);
  int c = sequence.peek();
  const bool digits_alone = p.marker == 0 && p.fields == 1 && p.numbers_only && p.number[0] >= 0;
  if (c == '$' && digits_alone) {  // rxvt's shifted editing keys
    sequence.take();
    return {Key::Ignored};
  }
  bool intermediates = false;
  for (; c >= 0x20 && c <= 0x2f; sequence.take(), c = sequence.peek()) intermediates = true;
  if (c < 0x40 || c > 0x7e) {
    sequence.end_at(c);
    return {Key::Ignored};
  }
  sequence.take();
  if (intermediates) return {Key::Ignored};
  if (p.marker == '<' && (c == 'M' || c == 'm'))
    return p.fields == 3 && p.numbers_only
               ? mouse_key(p.number[0], p.number[1], p.number[2], c == 'M')
               : Key{Key::Ignored};
  if (p.marker != 0) return {Key::Ignored};  // a reply (ESC [ ? ... c), a private mode
  if (p.fields == 0) return c == 'M' ? x10_report(sequence) : known(plain_sequence_key(c));
  return c == '~' && digits_alone ? known(numbered_key(p.number[0])) : Key{Key::Ignored};
}

// A reply of the terminal's after its ESC ]: up to BEL or ESC \, which belong to it. A whole one
// is heard (the terminal's background, late).
Key os_command(Sequence& sequence) {
  char body[64];  // room for any reply the console asks for
  std::size_t size = 0;
  bool whole = false;
  for (int c = sequence.peek(); c >= 0; c = sequence.peek()) {
    if (c == '\a') {
      sequence.take();
      whole = true;
      break;
    }
    if (c == 0x1b) {
      whole = sequence.peek(1) == '\\';
      if (whole) sequence.take(2);
      break;
    }
    if (c < 0x20) break;  // a control character: it stays
    if (size < sizeof body) body[size] = static_cast<char>(c);
    ++size;
    sequence.take();
  }
  if (whole && size <= sizeof body) heard_reply(std::string_view(body, size));
  return {Key::Ignored};
}

// A sequence after ESC as the full screen reads it.
Key screen_sequence() {
  Sequence sequence;
  int introducer = sequence.peek();
  if (introducer != '[' && introducer != 'O' && introducer != ']') return {Key::Escape};
  sequence.take();
  if (introducer == '[') return control_sequence(sequence);
  if (introducer == ']') return os_command(sequence);
  int c = sequence.peek();  // ESC O and one byte
  if (c < 0x20) return {Key::Ignored};
  sequence.take();
  return known(plain_sequence_key(c));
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
  if (in.pos == in.length) in.pos = in.length = in.line_counted = 0;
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

void drop_come() {
  while (core.in.pos < core.in.length || (backend::byte_within(0) && take_arrived())) {
    start_key();
    decode_key();
  }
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
  return core.full.on ? screen_sequence() : piped_sequence();
}

bool given(Key key) {
  if (key.name == Key::Ignored) return false;
  if (!core.in.enter_after_key) return true;
  core.in.enter_after_key = false;
  return key != Key::of('\r') && key != Key::of('\n');
}

Key next_key() {
  for (;;) {
    start_key();
    Key key = decode_key();
    if (given(key)) return key;
  }
}

}  // namespace console
