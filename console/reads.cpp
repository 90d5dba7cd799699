// The reads a program makes: a key, a number, a word. On the full screen numbers and words are
// answers typed with the line editing (line_editing.cpp); elsewhere they are read by the byte
// protocol of a pipe, here.
#include <algorithm>
#include <cstring>
#include <string>

#include "console/core.h"
#include "screen/text.h"

namespace console {
namespace {

// C0, DEL and C1: what a terminal may take for the start of a command. A stray byte decodes as
// U+FFFD, and is none.
bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7f && c < 0xa0);
}

// A number as a pipe gives it: an optional sign and digits after any blanks and line ends; what
// follows stays for the next read. 0, and the rest of the line dropped, for anything else.
int piped_int() {
  flush();
  skip_spaces();
  if (peek() < 0) return 0;
  Int32Parse number;
  if (peek() == '+' || peek() == '-') number.sign(static_cast<char>(next()));
  for (int c = peek(); c >= '0' && c <= '9'; c = peek()) {
    ++core.in.pos;
    number.digit(static_cast<char>(c));
  }
  int value = 0;
  if (!number.value(value)) {
    drop_line();
    core.in.after_answer = false;
    return 0;
  }
  core.in.after_answer = true;
  return value;
}

// A word as a pipe gives it: what follows any blanks and line ends, up to the next one.
void piped_word(char* out, std::size_t capacity) {
  flush();
  skip_spaces();
  // Enough of the word to tell whether the last character that fits is whole.
  std::string word;
  for (int c = peek(); c >= 0 && !is_space(c); c = peek()) {
    ++core.in.pos;
    if (word.size() < capacity + 3) word += static_cast<char>(c);
  }
  keep_word(word, out, capacity);
  core.in.after_answer = !word.empty();
}

// A word as an answer typed on the full screen gives it: its first, after any blanks.
void typed_word(char* out, std::size_t capacity) {
  std::string_view answer = edit_answer({Offer::Word});
  answer.remove_prefix(std::min(answer.find_first_not_of(' '), answer.size()));
  keep_word(answer.substr(0, answer.find(' ')), out, capacity);
}

// Step 1 of a key wait: the Enter that ended the last answer read is not a key.
void drop_answer_line_end() {
  if (!core.in.after_answer) return;
  core.in.after_answer = false;
  std::size_t i = 0;
  while (is_blank(peek(i))) ++i;
  if (peek(i) == '\n')
    core.in.pos += i + 1;
  else if (peek(i) == '\r' && peek(i + 1) == '\n')
    core.in.pos += i + 2;
}

}  // namespace

Key wait_key() {
  flush();
  bool raw = backend::input_is_terminal() && !core.full.on;  // the full screen is raw all along
  if (raw) backend::raw_begin();
  drop_answer_line_end();
  Key key = next_key();
  if (raw) backend::raw_end();
  return key;
}

Key wait_key_within(int ms) {
  if (!core.full.on) return wait_key();
  flush();
  const long long end = backend::steady_ms() + ms;
  for (;;) {
    bool typed = core.in.pos < core.in.length;
    if (!typed) {
      end_if_ended();
      long long left = end - backend::steady_ms();
      bool byte = left > 0 && backend::byte_within(static_cast<int>(left));
      end_if_ended();
      if (!byte) return {};
    }
    start_key();
    Key key = decode_key();
    if (given(key)) return key;
  }
}

long stops() {
  return backend::continues();
}

int read_int(const Offer& offer) {
  return read_int_or_key(offer, nullptr).number;
}

Answer read_int_or_key(const Offer& offer, bool (*ends)(Key key)) {
  if (!core.full.on) return {piped_int(), {}};
  Answer answer;
  if (offer.kind == Offer::One_Key)
    answer.number = key_answer(offer, ends, &answer.key);
  else
    answer.number = typed_number(edit_answer(offer, ends, &answer.key));
  return answer;
}

int read_any_key() {
  if (!core.full.on) return piped_int();
  typed_any_key();
  return 0;
}

void keep_word(std::string_view word, char* out, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t n = 0;
  for (std::size_t i = 0; i < word.size();) {
    char32_t c;
    std::size_t size = screen::decode_utf8(word.substr(i), c);
    bool control = is_control(c);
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

std::string printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    std::size_t size = screen::decode_utf8(text.substr(i), c);
    if (is_control(c))
      shown += '?';
    else
      shown.append(text, i, size);
    i += size;
  }
  return shown;
}

void read_word(char* out, std::size_t capacity) {
  if (core.full.on)
    typed_word(out, capacity);
  else
    piped_word(out, capacity);
}

}  // namespace console
