#include "console/console.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/backend.h"
#include "console/screen.h"

namespace console {
namespace {

// A pipe gets the whole clear, scrollback included; a terminal keeps its scrollback, so that what
// ran off the top of the window can still be read back.
constexpr std::string_view Clear_Sequence = "\x1b[H\x1b[2J\x1b[3J";
constexpr std::string_view Clear_Window = "\x1b[H\x1b[2J";
// Terminals that know these paint the frame between them at once.
constexpr std::string_view Sync_Begin = "\x1b[?2026h";
constexpr std::string_view Sync_End = "\x1b[?2026l";
// On a terminal an Escape alone is a key when nothing follows within this time.
constexpr int Escape_Wait_Ms = 50;

long write_count = 0;
// Set once the output could not be written: nobody reads it any more.
bool output_closed = false;
void end_input();

std::string out_buffer = [] {
  std::string s;
  s.reserve(16 * 1024);
  return s;
}();

void write_out(const char* data, std::size_t size) {
  ++write_count;
  if (output_closed) return;
  if (!backend::write_all(data, size)) {  // the game ends as at the end of input
    output_closed = true;
    end_input();
  }
}

// ---- The full screen (the game on a terminal). What was printed since the screen was cleared
// stays in the output buffer as the page; a flush draws it anew for the window.
struct FullScreen {
  bool on = false;
  std::size_t map_end = screen::Unmarked, status_end = screen::Unmarked,
              frame_end = screen::Unmarked;
  bool cursor = false;  // shown while an answer is typed
  bool stale = true;    // the window does not show the page as it is
  bool drawn_cursor = false;
  std::size_t drawn_size = 0;
  int columns = 0, rows = 0;
  // The window as last drawn, and the new drawing. Only the rows that differ are written: most
  // passes change a row or two of the map, and a terminal's write costs by the byte.
  screen::Drawing drawings[2];
  int shown = 0;             // which of them the window shows
  bool shown_whole = false;  // whether the window holds `shown` (not after a resize or a stop)
  std::string bytes;         // one write
};
FullScreen full;

void draw_page() {
  if (!full.stale && full.drawn_size == out_buffer.size() && full.drawn_cursor == full.cursor)
    return;
  screen::Page page{out_buffer, full.map_end, full.status_end, full.frame_end};
  const screen::Drawing& before = full.drawings[full.shown];
  screen::Drawing& after = full.drawings[1 - full.shown];
  screen::draw(page, full.columns, full.rows, full.cursor, after);
  bool compare = full.shown_whole && before.rows == after.rows;
  full.bytes.clear();
  full.bytes += Sync_Begin;
  for (int r = 0; r < after.rows; ++r)
    if (!compare || after.row(r) != before.row(r)) full.bytes += after.row(r);
  full.bytes += after.cursor();
  full.bytes += Sync_End;
  write_out(full.bytes.data(), full.bytes.size());
  full.shown = 1 - full.shown;
  full.shown_whole = true;
  full.stale = false;
  full.drawn_size = out_buffer.size();
  full.drawn_cursor = full.cursor;
}

// After a resize or a continue the window is drawn anew at once.
void redraw_if_changed() {
  if (!backend::screen_changed()) return;
  if (!backend::window_size(full.columns, full.rows)) full.columns = full.rows = 0;
  full.stale = true;
  full.shown_whole = false;
  draw_page();
}

// The first read after the screen was cleared ends the frame; what follows is dialogue.
void begin_read(bool cursor) {
  if (full.frame_end == screen::Unmarked) full.frame_end = out_buffer.size();
  full.cursor = cursor;
}

void finish_full_screen() {
  flush();
  full.on = false;
  out_buffer.clear();
}

// ---- The input buffer. It grows only for a look-ahead past its size (a long run of blanks
// after an answer), up to the longest line.
constexpr std::size_t In_Buffer_Size = 4096;
// A line of input longer than any answer could be: the input counts as ended there.
constexpr std::size_t Line_Limit = 1 << 20;
std::vector<unsigned char> in_buffer(In_Buffer_Size);
std::size_t in_pos = 0, in_len = 0;
bool in_ended = false;
// The length of the line being read, counted up to in_buffer[line_counted]. A key wait starts
// the count anew, so that keys typed without a line end never add up to a line.
std::size_t line_length = 0, line_counted = 0;
// Set by a number or word read: the next key wait first drops the rest of that answer's line.
bool after_answer = false;
int last_key = 0;

// The input ends here for good: what is left of it is never read.
void end_input() {
  in_ended = true;
  in_pos = in_len = line_counted = 0;
}

void end_endless_line() {
  std::fputs("A line of input longer than 1 MB: taken as the end of the input.\n", stderr);
  end_input();
}

// Reads more bytes behind those still unread. False at the end of input.
bool fill_more() {
  if (in_ended) return false;
  for (; line_counted < in_pos; ++line_counted)
    line_length = in_buffer[line_counted] == '\n' ? 0 : line_length + 1;
  if (line_length > Line_Limit) {
    end_endless_line();
    return false;
  }
  if (in_pos > 0) {
    std::memmove(in_buffer.data(), in_buffer.data() + in_pos, in_len - in_pos);
    in_len -= in_pos;
    in_pos = line_counted = 0;
  }
  if (in_len == in_buffer.size()) {
    if (in_len >= Line_Limit) {
      end_endless_line();
      return false;
    }
    in_buffer.resize(2 * in_len);
  }
  flush();
  if (in_ended) return false;
  if (full.on)
    while (!backend::wait_for_input()) redraw_if_changed();
  std::size_t n = backend::read(in_buffer.data() + in_len, in_buffer.size() - in_len);
  if (n == 0) {  // end of input, or an input that failed for good
    in_ended = true;
    return false;
  }
  in_len += n;
  return true;
}

// The byte `ahead` places past the read position, or -1 when the input ends first.
int peek(std::size_t ahead = 0) {
  while (in_pos + ahead >= in_len)
    if (!fill_more()) return -1;
  return in_buffer[in_pos + ahead];
}

int next() {
  int c = peek();
  if (c >= 0) ++in_pos;
  return c;
}

bool is_blank(int c) {
  return c == ' ' || c == '\t';
}
bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

void skip_spaces() {
  while (is_space(peek())) ++in_pos;
}

void drop_line() {
  for (int c = next(); c >= 0 && c != '\n'; c = next()) {
  }
}

// Step 1 of a key wait: the Enter that ended the last typed answer is not a key.
void drop_answer_line_end() {
  if (!after_answer) return;
  after_answer = false;
  std::size_t i = 0;
  while (is_blank(peek(i))) ++i;
  if (peek(i) == '\n')
    in_pos += i + 1;
  else if (peek(i) == '\r' && peek(i + 1) == '\n')
    in_pos += i + 2;
}

// On a terminal an Escape alone is a key: it is one if nothing follows within a moment.
bool more_follows_escape() {
  if (in_pos < in_len) return true;
  if (!backend::input_is_terminal()) return peek() >= 0;
  return backend::byte_within(Escape_Wait_Ms) && peek() >= 0;
}

int arrow_code(int final_byte) {
  switch (final_byte) {
    case 'A':
      return Key_Up;
    case 'B':
      return Key_Down;
    case 'C':
      return Key_Right;
    case 'D':
      return Key_Left;
    default:
      return 0;
  }
}

// Reads one key and gives its Windows code, 0 for any other key, -1 at the end of input.
int decode_key() {
  int c = next();
  switch (c) {
    case -1:
      return -1;
    case '\t':
      return Key_Tab;
    case 'q':
    case 'Q':
      return Key_Q;
    case 'w':
    case 'W':
      return Key_W;
    case 'e':
    case 'E':
      return Key_E;
    case 0x1b:
      break;
    default:
      return 0;
  }
  if (!more_follows_escape()) return Key_Escape;
  int introducer = peek();
  if (introducer != '[' && introducer != 'O') return Key_Escape;
  ++in_pos;
  // ESC O and one final byte, or a control sequence: ESC [, parameter and intermediate bytes,
  // then one final byte.
  bool plain = true;
  if (introducer == '[')
    while (peek() >= 0x20 && peek() <= 0x3f) {
      plain = false;
      ++in_pos;
    }
  // A byte that cannot end the sequence (a line end, say) is not part of it.
  int final_byte = peek();
  if (final_byte < 0x40 || final_byte > 0x7e) return 0;
  ++in_pos;
  return plain ? arrow_code(final_byte) : 0;
}

// On the full screen an answer is typed as a line into the page: printable characters echo,
// Backspace erases, Ctrl-U erases all, Enter ends an answer that is not blank; arrows, Tab and
// other special keys are dropped. Gives the answer; at the end of input, what was typed.
std::string_view edit_answer() {
  constexpr std::size_t Longest_Answer = 200;
  begin_read(true);
  std::size_t start = out_buffer.size();
  auto typed = [&] { return std::string_view(out_buffer).substr(start); };
  for (;;) {
    draw_page();
    int c = next();
    if (c < 0) return typed();
    if (c == '\r' || c == '\n') {
      if (typed().find_first_not_of(' ') == std::string_view::npos) continue;
      std::string_view answer = typed();
      out_buffer += '\n';
      return std::string_view(out_buffer).substr(start, answer.size());
    }
    if (c == 0x7f || c == '\b') {  // one character, all of its UTF-8 bytes
      while (out_buffer.size() > start &&
             (static_cast<unsigned char>(out_buffer.back()) & 0xc0) == 0x80)
        out_buffer.pop_back();
      if (out_buffer.size() > start) out_buffer.pop_back();
    } else if (c == 0x15) {
      out_buffer.resize(start);
    } else if (c == 0x04) {  // Ctrl-D on an empty answer ends the input, as on a pipe
      if (out_buffer.size() == start) {
        in_ended = true;
        in_pos = in_len;
        return typed();
      }
    } else if (c == 0x1b) {
      --in_pos;
      decode_key();
    } else if (c >= 0x20 && out_buffer.size() - start < Longest_Answer) {
      out_buffer += static_cast<char>(c);
    }
  }
}

}  // namespace

void put(std::string_view text) {
  out_buffer.append(text);
}

void put_number(long long number) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  out_buffer.append(digits, result.ptr);
}

void clear_screen() {
  if (full.on) {
    out_buffer.clear();
    full.map_end = full.status_end = full.frame_end = screen::Unmarked;
    full.stale = true;
    return;
  }
  put(backend::output_is_terminal() ? Clear_Window : Clear_Sequence);
}

void flush() {
  if (full.on) {
    draw_page();
    return;
  }
  if (out_buffer.empty()) return;
  if (backend::output_is_terminal()) {
    out_buffer.insert(0, Sync_Begin);
    out_buffer.append(Sync_End);
  }
  write_out(out_buffer.data(), out_buffer.size());
  out_buffer.clear();
}

bool wait_key() {
  if (full.on) begin_read(false);
  flush();
  bool raw = backend::input_is_terminal() && !full.on;  // the full screen is raw all along
  if (raw) backend::raw_begin();
  drop_answer_line_end();
  line_length = 0;
  line_counted = in_pos;
  last_key = decode_key();
  if (raw) backend::raw_end();
  return last_key >= 0;
}

bool key_pressed(int code) {
  return last_key == code;
}

int read_int() {
  if (full.on) {
    std::string_view answer = edit_answer();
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
    return number.value(value) ? value : 0;  // the rest of the line goes with it
  }
  flush();
  skip_spaces();
  if (peek() < 0) return 0;
  Int32Parse number;
  if (peek() == '+' || peek() == '-') number.sign(static_cast<char>(next()));
  for (int c = peek(); c >= '0' && c <= '9'; c = peek()) {
    ++in_pos;
    number.digit(static_cast<char>(c));
  }
  int value = 0;
  if (!number.value(value)) {
    drop_line();
    after_answer = false;
    return 0;
  }
  after_answer = true;
  return value;
}

void read_word(char* out, std::size_t capacity) {
  if (full.on) {
    std::string_view answer = edit_answer();
    std::size_t n = 0, i = answer.find_first_not_of(' ');
    for (; i < answer.size() && answer[i] != ' '; ++i)
      if (n + 1 < capacity) out[n++] = answer[i];
    if (capacity > 0) out[n] = '\0';
    return;
  }
  flush();
  skip_spaces();
  std::size_t n = 0;
  for (int c = peek(); c >= 0 && !is_space(c); c = peek()) {
    ++in_pos;
    // Control bytes of a name never reach the terminal.
    if (n + 1 < capacity) out[n++] = printable(static_cast<char>(c));
  }
  if (capacity > 0) out[n] = '\0';
  after_answer = n > 0;
}

bool out_of_input() {
  return in_pos >= in_len && in_ended;
}

long long now_seconds() {
  return backend::now_ms() / 1000;
}

void pause(int seconds) {
  if (full.on) begin_read(false);
  flush();
  // The end is a second boundary on the wall clock, read once; the wait itself is measured on
  // the steady clock, so that a wall clock set meanwhile neither stalls nor skips it.
  long long wall = backend::now_ms();
  long long end = backend::steady_ms() + (wall / 1000 + seconds) * 1000 - wall;
  for (long long now = backend::steady_ms(); now < end; now = backend::steady_ms()) {
    backend::sleep_ms(end - now);
    if (full.on) redraw_if_changed();
  }
  if (full.on) {  // keys pressed during the wait are dropped: a held arrow walks no further
    backend::discard_input();
    in_pos = in_len;
  }
}

void use_full_screen() {
  if (full.on || !backend::screen_begin()) return;
  full.on = true;
  for (std::string* buffer : {&full.bytes, &full.drawings[0].bytes, &full.drawings[1].bytes})
    buffer->reserve(32 * 1024);
  if (!backend::window_size(full.columns, full.rows)) full.columns = full.rows = 0;
  // Registered after the backend's own: the last page is drawn before the screen is left.
  std::atexit(finish_full_screen);
}

void end_of_map() {
  if (full.on) full.map_end = out_buffer.size();
}

void end_of_status() {
  if (full.on) full.status_end = out_buffer.size();
}

void start() {
  backend::start();
  std::atexit(flush);
}

namespace {
std::uint64_t random_state = 0;
}

void seed(unsigned value) {
  random_state = value;
}

int draw() {
  // splitmix64: consecutive seeds (seconds) still give unrelated first draws.
  std::uint64_t z = (random_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<int>(z >> 33);
}

void reset_core() {
  out_buffer.clear();
  in_pos = in_len = 0;
  in_ended = false;
  after_answer = false;
  last_key = 0;
  write_count = 0;
  full.on = false;
  output_closed = false;
  line_length = line_counted = 0;
  in_buffer.assign(In_Buffer_Size, 0);
  in_buffer.shrink_to_fit();
}

namespace testing {

long writes() {
  return write_count;
}

}  // namespace testing
}  // namespace console
