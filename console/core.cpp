#include "console/console.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/backend.h"
#include "console/core.h"
#include "console/testing.h"
#include "screen/ansi.h"
#include "screen/grid.h"

namespace console {
namespace {

// On a terminal an Escape alone is a key when nothing follows within this time.
constexpr int Escape_Wait_Ms = 50;
// The input buffer grows only for a look-ahead past its size (a long run of blanks after an
// answer), up to the longest line.
constexpr std::size_t In_Buffer_Size = 4096;
// A line of input longer than any answer could be: the input counts as ended there.
constexpr std::size_t Line_Limit = 1 << 20;
// For a window that tells no size.
constexpr int Fallback_Columns = 80, Fallback_Rows = 24;
// An answer stays on its row: it takes the columns left after its question, at most this many
// (and at least the program's answer_columns).
constexpr int Longest_Answer = 200;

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
  PageView page_view = nullptr;
  int answer_columns = 0;       // the least an answer keeps
  const void* model = nullptr;  // shown by model_view above the page's text, or none
  ModelView model_view = nullptr;
  backend::Output output;
  bool colour = false;
  bool answering = false;  // an answer is being typed at the end of the text
  bool changed = true;     // the page changed since it was last drawn
  bool whole = true;       // the window must be drawn whole: first, after a resize or a continue
  int columns = Fallback_Columns, rows = Fallback_Rows;
  screen::Grid grids[2];  // what the window shows, and the next drawing
  int shown = 0;
  std::string drawing;         // a drawing's bytes for a terminal: one write each
  bool keep_drawings = false;  // a test asked for every grid shown
  std::vector<screen::Grid> drawings;
};

// Everything the core keeps, reset at once for a test.
struct Core {
  std::string out = reserved(16 * 1024);
  long writes = 0;
  // Set once the output could not be written: nobody reads it any more.
  bool output_closed = false;
  // A console cleared through its own call: the clear waits for the next write.
  bool clear_pending = false;

  std::vector<unsigned char> in = std::vector<unsigned char>(In_Buffer_Size);
  std::size_t in_pos = 0, in_len = 0;
  bool in_ended = false;
  // The length of the line being read, counted up to in[line_counted]. A key wait starts the
  // count anew, so that keys typed without a line end never add up to a line.
  std::size_t line_length = 0, line_counted = 0;
  // Set by a number or word read: the next key wait first drops the rest of that answer's line.
  bool after_answer = false;

  FullScreen full;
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

// Shows a drawing on the window: through the platform's own calls where it draws its cells
// itself, else as a terminal's sequences in one write.
bool show(const screen::Grid& after, const screen::Grid* before) {
  FullScreen& full = core.full;
  if (full.output.draw) return full.output.draw(after, before, full.colour);
  screen::ansi::encode_drawing(after, before, full.colour, full.drawing);
  return backend::write_all(full.drawing.data(), full.drawing.size());
}

void draw_page() {
  FullScreen& full = core.full;
  if (backend::window_changed()) {
    if (!backend::window_size(full.columns, full.rows)) {
      full.columns = Fallback_Columns;
      full.rows = Fallback_Rows;
    }
    full.whole = true;
  }
  if (!full.changed && !full.whole) return;
  full.changed = false;
  const screen::Grid& before = full.grids[full.shown];
  screen::Grid& after = full.grids[1 - full.shown];
  after.reset(full.columns, full.rows);
  const Page page{core.out, full.answering};
  if (full.model)
    full.model_view(full.model, page, after);
  else
    full.page_view(page, after);
  if (!full.whole && after == before) return;  // nothing to write
  ++core.writes;
  if (!core.output_closed && !show(after, full.whole ? nullptr : &before)) output_failed();
  full.shown = 1 - full.shown;
  full.whole = false;
  if (full.keep_drawings) full.drawings.push_back(after);
}

void finish_full_screen() {
  if (!core.full.on) return;
  flush();  // the last page stays drawn until the screen is left
  core.full.on = false;
  core.out.clear();
  backend::leave_screen();
}

// ---- The input buffer.

void end_endless_line() {
  std::fputs("A line of input longer than 1 MB: taken as the end of the input.\n", stderr);
  end_input();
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

// The key of a byte other than ESC.
Key byte_key(int c) {
  return c == '\t' ? Key{Key::Tab} : Key::of(static_cast<char>(c));
}

// Reads one key; None at the end of input.
Key decode_key() {
  int c = next();
  if (c < 0) return {};
  if (c != 0x1b) return byte_key(c);
  if (!more_follows_escape()) return {Key::Escape};
  int introducer = peek();
  if (introducer != '[' && introducer != 'O') return {Key::Escape};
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
  if (final_byte < 0x40 || final_byte > 0x7e) return {Key::Other};
  ++core.in_pos;
  if (other) return {Key::Other};
  if (number < 0) return plain_sequence_key(final_byte);
  return final_byte == '~' ? numbered_key(number) : Key{Key::Other};
}

// The columns an answer may take: those its question's last row leaves free in the window, but
// one for the cursor.
int answer_room(std::size_t start) {
  std::string_view text(core.out.data(), start);
  std::size_t line = text.rfind('\n');
  int question = 0;
  screen::Wrap rows(text.substr(line == std::string_view::npos ? 0 : line + 1), core.full.columns);
  for (std::string_view row; rows.next(row);) question = screen::text_width(row);
  return std::clamp(core.full.columns - 1 - question, core.full.answer_columns, Longest_Answer);
}

// Reads the rest of a typed character whose first byte is `lead` and appends it to the answer
// when it is printable and fits in `room` columns.
void type_character(int lead, std::size_t start, int room) {
  char bytes[4] = {static_cast<char>(lead)};
  std::size_t size = 1;
  std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
  while (size < length && is_continuation(peek())) bytes[size++] = static_cast<char>(next());
  char32_t c;
  if (screen::decode_utf8(std::string_view(bytes, size), c) != size || c == 0xfffd)
    return;  // malformed
  int width = screen::display_width(c);
  if (width == 0 || (c >= 0x7f && c < 0xa0)) return;  // nothing the player could see
  if (screen::text_width(std::string_view(core.out).substr(start)) + width > room) return;
  core.out.append(bytes, size);
}

// On the full screen an answer is typed as a line into the page: printable characters echo,
// Backspace erases one, Ctrl-U erases all, Enter ends an answer that is not blank; arrows, Tab
// and other special keys are dropped. Gives the answer; at the end of input, what was typed.
// A key that `ends` says yes to ends it at once, with no answer: `ended` is then that key.
std::string_view edit_answer(bool (*ends)(Key) = nullptr, Key* ended = nullptr) {
  FullScreen& full = core.full;
  std::string& out = core.out;
  full.answering = true;
  full.changed = true;
  const std::size_t start = out.size();
  auto stops = [&](Key key) {
    if (!ends || !ends(key)) return false;
    *ended = key;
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
    } else if (c == 0x04) {  // Ctrl-D on an empty answer ends the input, as on a pipe
      if (out.size() == start) {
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
    core.full.model = nullptr;
    core.full.changed = true;
    return;
  }
  backend::Output output = backend::output();
  if (output.clear) {  // what was printed before would be cleared at once
    core.out.clear();
    core.clear_pending = true;
    return;
  }
  // A pipe gets the whole clear, scrollback included; a terminal keeps its scrollback, so that
  // what ran off the top of the window can still be read back.
  put(screen::ansi::Clear_Window);
  if (!output.terminal) put(screen::ansi::Clear_Scrollback);
}

void flush() {
  if (core.full.on) {
    draw_page();
    return;
  }
  std::string& out = core.out;
  if (out.empty() && !core.clear_pending) return;
  backend::Output output = backend::output();
  if (core.clear_pending) {
    core.clear_pending = false;
    if (!core.output_closed) output.clear();
  }
  if (out.empty()) return;
  if (output.terminal && !output.clear) {
    out.insert(0, screen::ansi::Sync_Begin);
    out.append(screen::ansi::Sync_End);
  }
  write_out(out.data(), out.size());
  out.clear();
}

void use_full_screen(PageView view, int answer_columns) {
  FullScreen& full = core.full;
  if (full.on || !view || !backend::enter_screen()) return;
  full.on = true;
  full.page_view = view;
  full.answer_columns = std::clamp(answer_columns, 0, Longest_Answer);
  full.output = backend::output();
  full.colour = colour_wanted(std::getenv("NO_COLOR"), full.output.colours);
  full.drawing.reserve(64 * 1024);
  full.changed = full.whole = true;
  if (!backend::window_size(full.columns, full.rows)) {
    full.columns = Fallback_Columns;
    full.rows = Fallback_Rows;
  }
  // Registered after start()'s: the last page is drawn and the screen left before the output is
  // flushed for good.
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

void show_model(const void* model, ModelView view) {
  if (!core.full.on) return;
  core.out.clear();  // the page's text starts after the model
  core.full.model = model;
  core.full.model_view = view;
  core.full.changed = true;
}

Key wait_key() {
  flush();
  bool raw = backend::input_is_terminal() && !core.full.on;  // the full screen is raw all along
  if (raw) backend::raw_begin();
  drop_answer_line_end();
  core.line_length = 0;
  core.line_counted = core.in_pos;
  Key key = decode_key();
  if (raw) backend::raw_end();
  return key;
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

Answer read_int_or_key(bool (*ends)(Key key)) {
  if (!core.full.on) return {read_int(), {}};
  Answer answer;
  answer.number = typed_number(edit_answer(ends, &answer.key));
  return answer;
}

int read_any_key() {
  if (!core.full.on) return read_int();
  flush();
  core.line_length = 0;
  core.line_counted = core.in_pos;
  int first = peek();
  // A typed character is one key, all of its bytes.
  if (decode_key().name == Key::Byte && first >= 0xc0)
    while (core.in_pos < core.in_len && is_continuation(core.in[core.in_pos])) ++core.in_pos;
  return 0;
}

void read_word(char* out, std::size_t capacity) {
  if (core.full.on) {
    std::string_view answer = edit_answer();
    std::size_t n = 0, i = answer.find_first_not_of(' ');
    std::size_t end = std::min(answer.find(' ', i), answer.size());
    // Whole characters only: the word is cut before one that does not fit.
    while (i < end) {
      char32_t c;
      std::size_t size = screen::decode_utf8(answer.substr(i, end - i), c);
      if (n + size >= capacity) break;
      std::memcpy(out + n, answer.data() + i, size);
      n += size;
      i += size;
    }
    if (capacity > 0) out[n] = '\0';
    return;
  }
  flush();
  skip_spaces();
  std::size_t n = 0;
  for (int c = peek(); c >= 0 && !is_space(c); c = peek()) {
    ++core.in_pos;
    // Control bytes of a name never reach the terminal.
    if (n + 1 < capacity) out[n++] = printable(static_cast<char>(c));
  }
  if (capacity > 0) out[n] = '\0';
  core.after_answer = n > 0;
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
  std::atexit(flush);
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

bool colour_wanted(const char* no_color, bool terminal_colours) {
  return terminal_colours && !(no_color && *no_color);
}

void reset_core() {
  core = {};
}

const screen::Grid& shown_grid() {
  return core.full.grids[core.full.shown];
}

namespace testing {

long writes() {
  return core.writes;
}

void keep_drawings() {
  core.full.keep_drawings = true;
}

const std::vector<screen::Grid>& drawings() {
  return core.full.drawings;
}

}  // namespace testing
}  // namespace console
