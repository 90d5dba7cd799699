// The main loop's frame as a value: what one pass shows, built from the game's state. A pipe
// gets it printed as text (print_frame); a terminal window gets it laid out (layout.h). Built anew
// each pass into the same buffers, so that a pass allocates nothing once they have grown.
#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/state/state.h"

namespace view {

// Lines of text in one buffer, each kept without its line end.
class Lines {
 public:
  void clear() {
    text_.clear();
    ends_.clear();
  }
  // Appends one line made of `parts`: texts as they stand, whole numbers in decimal.
  template <class... Parts>
  void add(const Parts&... parts) {
    (append(parts), ...);
    ends_.push_back(text_.size());
  }
  int count() const { return static_cast<int>(ends_.size()); }
  std::string_view operator[](int i) const {
    std::size_t from = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(from, ends_[i] - from);
  }

 private:
  template <class Part>
  void append(const Part& part) {
    if constexpr (std::is_integral_v<Part>) {
      char digits[24];
      text_.append(digits, std::to_chars(digits, digits + sizeof digits, part).ptr);
    } else {
      text_ += std::string_view(part);
    }
  }

  std::string text_;
  std::vector<std::size_t> ends_;
};

// The rows of Map every frame shows: the area's 21 and five empty ones below them.
constexpr int Map_Rows = 26;

struct Frame {
  // Rows 0 to 25 of Map as they stood when the frame was built, each up to its first NUL.
  char map[Map_Rows][Map_Size] = {};
  int map_length[Map_Rows] = {};
  // The player's cell on the map: its row and column.
  int player_row = 0, player_column = 0;
  // The name, then the health line.
  Lines status;
  // Each panel's lines as the panel prints them, empty ones included: its hint when hidden.
  Lines items, skills, location;
  bool items_shown = false, skills_shown = false, location_shown = false;

  static constexpr std::string_view Tab_Line = "Press Tab for actions";

  // Copies a row of Map.
  void set_map_row(int row, const char (&cells)[Map_Size]);
  std::string_view map_row(int row) const { return std::string_view(map[row], map_length[row]); }
  std::string_view name() const { return status[0]; }
  std::string_view health() const { return status[1]; }
};

// Prints the frame as the game has always printed it, byte for byte: the 26 map rows, the name,
// the health line, the three panels and the line about Tab, each line followed by a line end.
void print_frame(const Frame& frame);

}  // namespace view
