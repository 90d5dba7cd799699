#include "console/console.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/ansi.h"
#include "console/backend.h"
#include "console/grid.h"
#include "console/testing.h"

namespace console {
namespace {

// A pipe gets the whole clear, scrollback included; a terminal keeps its scrollback, so that what
// ran off the top of the window can still be read back.
constexpr std::string_view Clear_Sequence = "\x1b[H\x1b[2J\x1b[3J";
constexpr std::string_view Clear_Window = "\x1b[H\x1b[2J";
// On a terminal an Escape alone is a key when nothing follows within this time.
constexpr int Escape_Wait_Ms = 50;
// The input buffer grows only for a look-ahead past its size (a long run of blanks after an
// answer), up to the longest line.
constexpr std::size_t In_Buffer_Size = 4096;
// A line of input longer than any answer could be: the input counts as ended there.
constexpr std::size_t Line_Limit = 1 << 20;
// For a window that tells no size.
constexpr int Fallback_Columns = 80, Fallback_Rows = 24;
// An answer stays on its row: it takes the columns left after its question, at most this many...
constexpr int Longest_Answer = 200;
// ...and at least this many, so that every question can be answered in the narrowest window.
constexpr int Answer_Room_Kept = 15;

std::string reserved(std::size_t size) {
  std::string s;
  s.reserve(size);
  return s;
}

// The full screen (the game on a terminal). What was printed since the screen was cleared stays
// in the output buffer as the page's text; a drawing lays the page out on a grid of the window's
// size through the program's view and shows it with the grid drawn before.
struct FullScreen {
  bool on = false;
  View view = nullptr;
  CtrlD ctrl_d = CtrlD::Ignored;
  bool framed = false;     // hold_frame: the program draws a frame of its own above the text
  bool answering = false;  // an answer is being typed at the end of the text
  bool changed = true;     // the page changed since it was last drawn
  bool whole = true;       // the window must be drawn whole: first, after a resize or a continue
  int columns = Fallback_Columns, rows = Fallback_Rows;
  Grid grids[2];  // what the window shows, and the next drawing
  int shown = 0;
};

// Everything the core keeps, reset at once for a test.
struct Core {
  std::string out = reserved(16 * 1024);
  long writes = 0;
  // Set once the output could not be written: nobody reads it any more.
  bool output_closed = false;

  std::vector<unsigned char> in = std::vector<unsigned char>(In_Buffer_Size);
  std::size_t in_pos = 0, in_len = 0;
  bool in_ended = false;
  // The length of the line being read, counted up to in[line_counted]. A key wait starts the
  // count anew, so that keys typed without a line end never add up to a line.
  std::size_t line_length = 0, line_counted = 0;
  // Set by a number or word read: the next key wait first drops the rest of that answer's line.
  bool after_answer = false;
  int last_key = 0;

  FullScreen full;
  // The input ended at an endless line on the full screen: told once the screen is left.
  bool endless_line = false;
  std::uint64_t random_state = 0;
};
Core core;

// The input ends here for good: what is left of it is never read.
void end_input() {
  core.in_ended = true;
  core.in_pos = core.in_len = core.line_counted = 0;
}

void output_failed() {  // the game ends as at the end of input
  core.output_closed = true;
  end_input();
}

void write_out(const char* data, std::size_t size) {
  ++core.writes;
  if (!core.output_closed && !backend::write_all(data, size)) output_failed();
}

// ---- The full screen.

void draw_page() {
  FullScreen& full = core.full;
  if (backend::screen_changed()) {
    if (!backend::window_size(full.columns, full.rows)) {
      full.columns = Fallback_Columns;
      full.rows = Fallback_Rows;
    }
    full.whole = true;
  }
  if (!full.changed && !full.whole) return;
  full.changed = false;
  const Grid& before = full.grids[full.shown];
  Grid& after = full.grids[1 - full.shown];
  after.reset(full.columns, full.rows);
  full.view(Page{core.out, full.framed, full.answering}, after);
  if (!full.whole && after == before) return;  // nothing to write
  ++core.writes;
  if (!core.output_closed && !backend::show(after, full.whole ? nullptr : &before)) output_failed();
  full.shown = 1 - full.shown;
  full.whole = false;
}

void finish_full_screen() {
  if (!core.full.on) return;
  flush();  // the last page stays drawn until the screen is left
  core.full.on = false;
  core.out.clear();
}

// ---- The input buffer.

void tell_endless_line() {
  std::fputs("A line of input longer than 1 MB: taken as the end of the input.\n", stderr);
}

void end_endless_line() {
  if (core.full.on)  // it would be drawn over: told on the terminal's own screen at exit
    core.endless_line = true;
  else
    tell_endless_line();
  end_input();
}

// The last exit handler of the core: what is still to print, and what was kept to say until the
// full screen was left.
void finish_output() {
  flush();
  if (core.endless_line) tell_endless_line();
}

// Reads more bytes behind those still unread. False at the end of input.
bool fill_more() {
  Core& c = core;
  if (c.in_ended) return false;
  for (; c.line_counted < c.in_pos; ++c.line_counted)
    c.line_length = c.in[c.line_counted] == '\n' ? 0 : c.line_length + 1;
  if (c.line_length > Line_Limit) {
    end_endless_line();
    return false;
  }
  if (c.in_pos > 0) {
    std::memmove(c.in.data(), c.in.data() + c.in_pos, c.in_len - c.in_pos);
    c.in_len -= c.in_pos;
    c.in_pos = c.line_counted = 0;
  }
  if (c.in_len == c.in.size()) {
    if (c.in_len >= Line_Limit) {
      end_endless_line();
      return false;
    }
    c.in.resize(2 * c.in_len);
  }
  flush();
  if (c.in_ended) return false;
  if (c.full.on)
    while (!backend::wait_for_input()) draw_page();
  std::size_t n = backend::read(c.in.data() + c.in_len, c.in.size() - c.in_len);
  if (n == 0) {  // end of input, or an input that failed for good
    c.in_ended = true;
    return false;
  }
  c.in_len += n;
  return true;
}

// The byte `ahead` places past the read position, or -1 when the input ends first.
int peek(std::size_t ahead = 0) {
  while (core.in_pos + ahead >= core.in_len)
    if (!fill_more()) return -1;
  return core.in[core.in_pos + ahead];
}

int next() {
  int c = peek();
  if (c >= 0) ++core.in_pos;
  return c;
}

bool is_blank(int c) {
  return c == ' ' || c == '\t';
}
bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool is_continuation(int c) {
  return c >= 0 && (c & 0xc0) == 0x80;
}

void skip_spaces() {
  while (is_space(peek())) ++core.in_pos;
}

void drop_line() {
  for (int c = next(); c >= 0 && c != '\n'; c = next()) {
  }
}

// Step 1 of a key wait: the Enter that ended the last typed answer is not a key.
void drop_answer_line_end() {
  if (!core.after_answer) return;
  core.after_answer = false;
  std::size_t i = 0;
  while (is_blank(peek(i))) ++i;
  if (peek(i) == '\n')
    core.in_pos += i + 1;
  else if (peek(i) == '\r' && peek(i + 1) == '\n')
    core.in_pos += i + 2;
}

// On a terminal an Escape alone is a key: it is one if nothing follows within a moment.
bool more_follows_escape() {
  if (core.in_pos < core.in_len) return true;
  if (!backend::input_is_terminal()) return peek() >= 0;
  return backend::byte_within(Escape_Wait_Ms) && peek() >= 0;
}

// The key of ESC O and a final byte, or of ESC [ and a final byte with no parameter.
int plain_sequence_key(int final_byte) {
  switch (final_byte) {
    case 'A':
      return Key_Up;
    case 'B':
      return Key_Down;
    case 'C':
      return Key_Right;
    case 'D':
      return Key_Left;
    case 'H':
      return Key_Home;
    case 'F':
      return Key_End;
    default:
      return 0;
  }
}

// The key of ESC [ number ~.
int numbered_key(int number) {
  switch (number) {
    case 1:
    case 7:
      return Key_Home;
    case 4:
    case 8:
      return Key_End;
    case 5:
      return Key_Page_Up;
    case 6:
      return Key_Page_Down;
    default:
      return 0;
  }
}

// The key of a byte that is a key by itself, or 0.
int byte_key(int c) {
  switch (c) {
    case '\t':
      return Key_Tab;
    case ' ':
      return Key_Space;
    case 'q':
    case 'Q':
      return Key_Q;
    case 'w':
    case 'W':
      return Key_W;
    case 'e':
    case 'E':
      return Key_E;
    default:
      return 0;
  }
}

// Reads one key and gives its Windows code, 0 for any other key, -1 at the end of input.
int decode_key() {
  int c = next();
  if (c < 0) return -1;
  if (c != 0x1b) return byte_key(c);
  if (!more_follows_escape()) return Key_Escape;
  int introducer = peek();
  if (introducer != '[' && introducer != 'O') return Key_Escape;
  ++core.in_pos;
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
      ++core.in_pos;
    }
  // A byte that cannot end the sequence (a line end, say) is not part of it.
  int final_byte = peek();
  if (final_byte < 0x40 || final_byte > 0x7e) return 0;
  ++core.in_pos;
  if (other) return 0;
  if (number < 0) return plain_sequence_key(final_byte);
  return final_byte == '~' ? numbered_key(number) : 0;
}

// The columns an answer may take: those its question's last row leaves free in the window, but
// one for the cursor.
int answer_room(std::size_t start) {
  std::string_view text(core.out.data(), start);
  std::size_t line = text.rfind('\n');
  int question = 0;
  Wrap rows(text.substr(line == std::string_view::npos ? 0 : line + 1), core.full.columns);
  for (std::string_view row; rows.next(row);) question = text_width(row);
  return std::clamp(core.full.columns - 1 - question, Answer_Room_Kept, Longest_Answer);
}

// Reads the rest of a typed character whose first byte is `lead` and appends it to the answer
// when it is printable and fits in `room` columns.
void type_character(int lead, std::size_t start, int room) {
  char bytes[4] = {static_cast<char>(lead)};
  std::size_t size = 1;
  std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  while (size < length && is_continuation(peek())) bytes[size++] = static_cast<char>(next());
  char32_t c;
  if (decode_utf8(std::string_view(bytes, size), c) != size || c == 0xfffd) return;  // malformed
  int width = display_width(c);
  if (width == 0 || (c >= 0x7f && c < 0xa0)) return;  // nothing the player could see
  if (text_width(std::string_view(core.out).substr(start)) + width > room) return;
  core.out.append(bytes, size);
}

// On the full screen an answer is typed as a line into the page: printable characters echo,
// Backspace erases one, Ctrl-U erases all, Enter ends an answer that is not blank; arrows, Tab
// and other special keys are dropped. Gives the answer; at the end of input, what was typed.
// One of `stop_keys` ends it at once, with no answer: it is then the last key.
std::string_view edit_answer(std::initializer_list<int> stop_keys = {}) {
  FullScreen& full = core.full;
  std::string& out = core.out;
  full.answering = true;
  full.changed = true;
  const std::size_t start = out.size();
  auto stops = [&](int key) {
    if (key <= 0 || std::find(stop_keys.begin(), stop_keys.end(), key) == stop_keys.end())
      return false;
    core.last_key = key;
    out.resize(start);
    return true;
  };
  for (;;) {
    int c = next();
    if (c < 0) break;
    if (c != 0x1b && stops(byte_key(c))) break;
    if (c == '\r' || c == '\n') {
      if (out.find_first_not_of(' ', start) == std::string::npos) continue;
      out += '\n';
      break;
    }
    if (c == 0x7f || c == '\b') {
      while (out.size() > start && is_continuation(static_cast<unsigned char>(out.back())))
        out.pop_back();
      if (out.size() > start) out.pop_back();
    } else if (c == 0x15) {  // Ctrl-U
      out.resize(start);
    } else if (c == 0x04) {  // Ctrl-D on an empty answer, where the program takes it for the end
      if (out.size() == start && full.ctrl_d == CtrlD::Ends_Input) {
        end_input();
        break;
      }
    } else if (c == 0x1b) {
      --core.in_pos;
      if (stops(decode_key())) break;
    } else if (c >= 0x20) {
      type_character(c, start, answer_room(start));
    }
    full.changed = true;
  }
  full.answering = false;
  full.changed = true;
  std::string_view answer = std::string_view(out).substr(start);
  if (!answer.empty() && answer.back() == '\n') answer.remove_suffix(1);
  return answer;
}

// The number an answer typed on the full screen gives: its leading number, the rest of it
// dropped; 0 when it starts with none or the number does not fit.
int typed_number(std::string_view answer) {
  std::size_t i = answer.find_first_not_of(' ');
  answer.remove_prefix(i == std::string_view::npos ? answer.size() : i);
  Int32Parse number;
  if (!answer.empty() && (answer[0] == '+' || answer[0] == '-')) {
    number.sign(answer[0]);
    answer.remove_prefix(1);
  }
  for (char c : answer) {
    if (c < '0' || c > '9') break;
    number.digit(c);
  }
  int value = 0;
  return number.value(value) ? value : 0;
}

}  // namespace

void keep_word(std::string_view word, char* out, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t n = 0;
  for (std::size_t i = 0; i < word.size();) {
    char32_t c;
    std::size_t size = decode_utf8(word.substr(i), c);
    bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
    if (n + (control ? 1 : size) >= capacity) break;
    if (control) {
      out[n++] = '?';
    } else {
      std::memcpy(out + n, word.data() + i, size);
      n += size;
    }
    i += size;
  }
  out[n] = '\0';
}

void put(std::string_view text) {
  core.out.append(text);
  core.full.changed = true;
}

void put_number(long long number) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  core.out.append(digits, result.ptr);
  core.full.changed = true;
}

void clear_screen() {
  if (core.full.on) {
    core.out.clear();
    core.full.framed = false;
    core.full.changed = true;
    return;
  }
  if (!backend::output_is_terminal())
    put(Clear_Sequence);
  else if (!backend::dumb_terminal())  // which would print the sequence as text
    put(Clear_Window);
}

void flush() {
  if (core.full.on) {
    draw_page();
    return;
  }
  std::string& out = core.out;
  if (out.empty()) return;
  if (backend::output_is_terminal() && !backend::dumb_terminal()) {
    out.insert(0, ansi::Sync_Begin);
    out.append(ansi::Sync_End);
  }
  write_out(out.data(), out.size());
  out.clear();
}

void use_full_screen(View view, CtrlD ctrl_d) {
  FullScreen& full = core.full;
  if (full.on || !view || !backend::screen_begin()) return;
  full.on = true;
  full.view = view;
  full.ctrl_d = ctrl_d;
  full.changed = full.whole = true;
  if (!backend::window_size(full.columns, full.rows)) {
    full.columns = Fallback_Columns;
    full.rows = Fallback_Rows;
  }
  // Registered after the backend's own exit handler: the last page is drawn before the screen
  // is left.
  static bool registered = false;
  if (!registered) std::atexit(finish_full_screen);
  registered = true;
}

bool full_screen() {
  return core.full.on;
}

bool window_size(int& columns, int& rows) {
  if (!core.full.on) return false;
  columns = core.full.columns;
  rows = core.full.rows;
  return true;
}

void hold_frame() {
  if (!core.full.on) return;
  core.out.clear();  // the page's text starts after the frame
  core.full.framed = true;
  core.full.changed = true;
}

bool wait_key() {
  flush();
  bool raw = backend::input_is_terminal() && !core.full.on;  // the full screen is raw all along
  if (raw) backend::raw_begin();
  drop_answer_line_end();
  core.line_length = 0;
  core.line_counted = core.in_pos;
  core.last_key = decode_key();
  if (raw) backend::raw_end();
  return core.last_key >= 0;
}

bool key_pressed(int code) {
  return core.last_key == code;
}

int read_int() {
  if (core.full.on) return typed_number(edit_answer());
  flush();
  skip_spaces();
  if (peek() < 0) return 0;
  Int32Parse number;
  if (peek() == '+' || peek() == '-') number.sign(static_cast<char>(next()));
  for (int c = peek(); c >= '0' && c <= '9'; c = peek()) {
    ++core.in_pos;
    number.digit(static_cast<char>(c));
  }
  int value = 0;
  if (!number.value(value)) {
    drop_line();
    core.after_answer = false;
    return 0;
  }
  core.after_answer = true;
  return value;
}

int read_int_or_keys(std::initializer_list<int> keys) {
  core.last_key = 0;
  if (core.full.on) return typed_number(edit_answer(keys));
  return read_int();
}

int read_any_key() {
  if (!core.full.on) return read_int();
  flush();
  core.line_length = 0;
  core.line_counted = core.in_pos;
  int first = peek();
  // A typed character is one key, all of its bytes.
  if (decode_key() == 0 && first >= 0xc0)
    while (core.in_pos < core.in_len && is_continuation(core.in[core.in_pos])) ++core.in_pos;
  return 0;
}

void read_word(char* out, std::size_t capacity) {
  if (core.full.on) {
    std::string_view answer = edit_answer();
    std::size_t start = std::min(answer.find_first_not_of(' '), answer.size());
    answer.remove_prefix(start);
    keep_word(answer.substr(0, answer.find(' ')), out, capacity);
    return;
  }
  flush();
  skip_spaces();
  // Enough of the word to tell whether the last character that fits is whole.
  std::string word;
  for (int c = peek(); c >= 0 && !is_space(c); c = peek()) {
    ++core.in_pos;
    if (word.size() < capacity + 3) word += static_cast<char>(c);
  }
  keep_word(word, out, capacity);
  core.after_answer = !word.empty();
}

bool out_of_input() {
  return core.in_pos >= core.in_len && core.in_ended;
}

long long now_seconds() {
  return backend::now_ms() / 1000;
}

void pause(int seconds) {
  flush();
  // The end is a second boundary on the wall clock, read once; the wait itself is measured on
  // the steady clock, so that a wall clock set meanwhile neither stalls nor skips it.
  long long wall = backend::now_ms();
  long long end = backend::steady_ms() + (wall / 1000 + seconds) * 1000 - wall;
  for (long long now = backend::steady_ms(); now < end; now = backend::steady_ms()) {
    backend::sleep_ms(end - now);
    if (core.full.on) draw_page();  // a resize or a continue during the wait
  }
  if (core.full.on) {  // keys pressed during the wait are dropped: a held arrow walks no further
    backend::discard_input();
    core.in_pos = core.in_len;
  }
}

void start() {
  backend::start();
  // Registered before the full screen's handlers, so it runs after them.
  std::atexit(finish_output);
}

std::vector<std::string> arguments(int argc, char* argv[]) {
  std::vector<std::string> list;
  if (!backend::own_arguments(list)) list.assign(argv, argv + argc);
  return list;
}

void seed(unsigned value) {
  core.random_state = value;
}

int draw() {
  // splitmix64: consecutive seeds (seconds) still give unrelated first draws.
  std::uint64_t z = (core.random_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<int>(z >> 33);
}

void reset_core() {
  core = {};
}

namespace testing {

long writes() {
  return core.writes;
}

}  // namespace testing
}  // namespace console
