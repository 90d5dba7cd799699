// The main loop's frame as a value: what one pass shows, built from the game's state. A pipe
// gets it printed as text (print_frame); a terminal window gets it laid out (layout.h). Built anew
// each pass into the same buffers, so that a pass allocates nothing once they have grown.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/state/state.h"

namespace view {

// Lines of text in one buffer, each followed by its line end, as the game prints them.
class Lines {
 public:
  void clear() {
    size_ = 0;
    ends_.clear();
  }
  // Appends one line made of `parts`: texts as they stand, whole numbers in decimal.
  template <class... Parts>
  void add(const Parts&... parts) {
    (append(parts), ...);
    ends_.push_back(size_);
    append(std::string_view("\n"));
  }
  // Room for `lines` lines of `bytes` in all, so that adding them allocates nothing.
  void reserve(std::size_t bytes, int lines) {
    if (text_.size() < bytes) text_.resize(bytes);
    ends_.reserve(static_cast<std::size_t>(lines));
  }
  int count() const { return static_cast<int>(ends_.size()); }
  // A line without its line end.
  std::string_view operator[](int i) const {
    std::size_t from = i == 0 ? 0 : ends_[i - 1] + 1;
    return std::string_view(text_.data() + from, ends_[i] - from);
  }
  // Every line with its line end.
  std::string_view text() const { return std::string_view(text_.data(), size_); }

 private:
  template <class Part>
  void append(const Part& part) {
    if constexpr (std::is_integral_v<Part>) {
      char digits[24];
      append(std::string_view(digits,
                              std::to_chars(digits, digits + sizeof digits, part).ptr - digits));
    } else {
      std::string_view text(part);
      // The buffer only grows, and its bytes are copied in place: a pass allocates nothing.
      if (size_ + text.size() > text_.size()) text_.resize(2 * (size_ + text.size()));
      std::memcpy(text_.data() + size_, text.data(), text.size());
      size_ += text.size();
    }
  }

  std::string text_;
  std::size_t size_ = 0;
  std::vector<std::size_t> ends_;  // where each line ends, before its line end
};

// The rows of Map every frame shows: the area's 21 and five empty ones below them.
constexpr int Map_Rows = 26;
// The most lines of what was said that a frame carries: more than the tallest window shows.
constexpr int Said_Lines_Kept = 200;

struct Frame {
  // Rows 0 to 25 of Map as they stood when the frame was built, each up to its first NUL.
  Lines map;
  // The player's cell on the map: its row and column.
  int player_row = 0, player_column = 0;
  // The name, then the health line.
  Lines status;
  // Each panel's lines as the panel prints them, empty ones included: its hint when hidden.
  Lines items, skills, location;
  bool items_shown = false, skills_shown = false, location_shown = false;
  // On a full screen, shown beside or below the map: what the game said since the main loop last
  // read a key, up to this frame (what it says after is the dialogue's), oldest first; and how
  // many lines older than those the message history holds.
  Lines said;
  long said_left_out = 0;
  // On a full screen, said in place of the key-help line: what the last key could not do.
  std::string_view note;

  static constexpr std::string_view Tab_Line = "Press Tab for actions";

  std::string_view name() const { return status[0]; }
  std::string_view health() const { return status[1]; }
};

// Builds the frame of the main loop's pass from the game's state: the map, the name, the health
// and the panels as they stand, and what was said since the mark in the record of it.
void build_frame(Frame& frame);

// Prints the frame as the game has always printed it, byte for byte: the 26 map rows, the name,
// the health line, the three panels and the line about Tab, each line followed by a line end.
void print_frame(const Frame& frame);

}  // namespace view

// Each builds its panel's lines anew: the panel in full, or the hint that names the key that
// shows it.
void Items_List(view::Lines& panel);
void Skills_List(view::Lines& panel);
void Location(view::Lines& panel);
