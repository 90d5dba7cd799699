// The key-help line under the map: every key with its meaning where the window is wide enough,
// shorter forms where it is not. While a question is open it names what answers it instead.
#pragma once

#include <cstddef>
#include <string_view>

#include "console/console.h"

namespace view {

// The line naming the keys, as much of it as `columns` columns hold.
std::string_view key_help(int columns);

// The key-help line while a question is open: what answers it ("1 2 answer  Esc none"), as much
// of it as the columns hold. Built in place: a drawing allocates nothing.
class QuestionHelp {
 public:
  QuestionHelp(const console::Offer& offer, int columns);
  std::string_view view() const { return {text_, size_}; }

 private:
  char text_[48];
  std::size_t size_ = 0;
};

}  // namespace view
