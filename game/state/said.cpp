#include "game/state/said.h"

#include <charconv>
#include <cstring>

namespace said {

void History::add(std::string_view text) {
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    partial_.append(text.data(), end);
    end_line();
    text.remove_prefix(end + 1);
  }
  partial_.append(text);
}

void History::end_line() {
  // The game's empty lines only space its pages out.
  if (partial_.find_first_not_of(' ') == std::string::npos) {
    partial_.clear();
    return;
  }
  std::string& line = lines_[(first_ + count_) % Capacity];
  if (count_ < Capacity)
    ++count_;
  else
    first_ = (first_ + 1) % Capacity;
  line.assign(partial_);  // the buffer it had is kept
  partial_.clear();
  ++total_;
}

void History::clear() {
  for (std::string& line : lines_) line.clear();
  partial_.clear();
  first_ = count_ = 0;
  total_ = 0;
}

History& history() {
  static History kept;
  return kept;
}

int read_int() {
  int answer = console::read_int();
  char digits[12];
  history().add(
      std::string_view(digits, std::to_chars(digits, digits + sizeof digits, answer).ptr - digits));
  history().end_line();
  return answer;
}

int read_any_key() {
  history().end_line();
  return console::read_any_key();
}

void read_word(char* out, std::size_t capacity) {
  console::read_word(out, capacity);
  history().add(std::string_view(out, strnlen(out, capacity)));
  history().end_line();
}

void clear_screen() {
  history().end_line();
  console::clear_screen();
}

}  // namespace said
