#include "game/state/said.h"

#include <cstring>

namespace said {

namespace {

// Appends what fits of `text` to `line`, never a part of a character.
void append(History::Line& line, std::string_view text) {
  std::size_t room = History::Line_Room - line.length;
  if (text.empty()) return;  // an empty view may point nowhere, which memcpy may not be given
  if (text.size() > room) {
    while (room > 0 && (static_cast<unsigned char>(text[room]) & 0xc0) == 0x80) --room;
    text = text.substr(0, room);
  }
  std::memcpy(line.text + line.length, text.data(), text.size());
  line.length += text.size();
}

}  // namespace

void History::add(std::string_view text) {
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    append(partial_, text.substr(0, end));
    end_line();
    text.remove_prefix(end + 1);
  }
  append(partial_, text);
}

void History::end_line() {
  std::string_view text(partial_.text, partial_.length);
  partial_.length = 0;
  // The game's empty lines only space its pages out.
  if (text.find_first_not_of(' ') == std::string_view::npos) return;
  Line& line = lines_[(first_ + count_) % Capacity];
  if (count_ < Capacity)
    ++count_;
  else
    first_ = (first_ + 1) % Capacity;
  std::memcpy(line.text, text.data(), text.size());
  line.length = text.size();
  ++total_;
}

void History::clear() {
  partial_.length = 0;
  first_ = count_ = 0;
  total_ = 0;
}

History& history() {
  static History kept;
  return kept;
}

void say(std::string_view text) {
  console::put(text);
  history().add(text);
}

int read_int(const console::Offer& offer) {
  int answer = console::read_int(offer);
  history().add(Digits(answer).view());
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
