// What the game says to the player, kept as it is said: questions, answers, results, what the
// characters say. The message history shows the last lines of it; the console holds no game text.
// The game prints and reads through these, which do what the console's do and keep the record.
#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "console/console.h"

namespace said {

// The last lines said, oldest first. Each line has room of its own, reserved once, so that
// recording never allocates; a line longer than that (no text of the game is) is cut at a whole
// character.
class History {
 public:
  static constexpr int Capacity = 2000;
  static constexpr std::size_t Line_Room = 256;
  struct Line {
    char text[Line_Room];
    std::size_t length = 0;
  };

  // Text as printed: each line end ends a line, and the rest waits for what follows it.
  void add(std::string_view text);
  // The line being said ends here (an answer was given, the screen cleared).
  void end_line();
  // Forgets everything: a new run.
  void clear();

  int count() const { return count_; }
  std::string_view operator[](int i) const {
    const Line& line = lines_[(first_ + i) % Capacity];
    return {line.text, line.length};
  }
  // Lines said since the start, the forgotten ones too: it grows with every line.
  long total() const { return total_; }

 private:
  Line lines_[Capacity];
  Line partial_;
  int first_ = 0, count_ = 0;
  long total_ = 0;
};

History& history();

// A whole number's decimal digits, as printed.
class Digits {
 public:
  explicit Digits(long long number)
      : length_(static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, number).ptr -
                                         text_)) {}
  std::string_view view() const { return {text_, length_}; }

 private:
  char text_[24];
  std::size_t length_;
};

// Printed, and kept in the history.
void say(std::string_view text);

// console::print, kept in the history: texts as they stand, whole numbers in decimal.
template <class... Parts>
void print(const Parts&... parts) {
  auto one = [](const auto& part) {
    if constexpr (std::is_integral_v<std::decay_t<decltype(part)>>)
      say(Digits(part).view());
    else
      say(std::string_view(part));
  };
  (one(parts), ...);
}

// What Escape (the answer 0) does at a question, for the key-help line that names it: the note of
// the question's console::Offer.
enum Escape_Note : unsigned char {
  Escape_Leaves,  // leaves the question, as any answer not offered does
  Escape_Quits,   // ends the program (the start menu)
};

// The answers of a question that offers "1 yes, 2 no".
inline constexpr console::Offer Yes_Or_No = console::Offer::answers({1, 2});

// The console's reads and clear, the answers kept after their questions. A question says which
// answers it offers.
int read_int(const console::Offer& offer);
int read_any_key();
void read_word(char* out, std::size_t capacity);
void clear_screen();

}  // namespace said
