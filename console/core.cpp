#include "console/console.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/backend.h"

namespace console {
namespace {

constexpr std::string_view Clear_Sequence = "\x1b[H\x1b[2J\x1b[3J";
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
  put(Clear_Sequence);
}

void flush() {
  if (out_buffer.empty()) return;
  if (backend::output_is_terminal()) {
    out_buffer.insert(0, Sync_Begin);
    out_buffer.append(Sync_End);
  }
  write_out(out_buffer.data(), out_buffer.size());
  out_buffer.clear();
}

bool wait_key() {
  flush();
  bool raw = backend::input_is_terminal();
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
  flush();
  skip_spaces();
  std::size_t n = 0;
  for (int c = peek(); c >= 0 && !is_space(c); c = peek()) {
    ++in_pos;
    // Control bytes of a name never reach the terminal.
    if (n + 1 < capacity) out[n++] = c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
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
  flush();
  long long deadline = (now_seconds() + seconds) * 1000;
  for (long long now = backend::now_ms(); now < deadline; now = backend::now_ms())
    backend::sleep_ms(deadline - now);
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
