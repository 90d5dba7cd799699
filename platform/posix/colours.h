// Whether a POSIX terminal shows colours, by the name TERM gives it (null when unset): every
// terminal of these days has the 16 colours, but one that says it is dumb.
#pragma once

#include <cstring>

namespace console::posix {

inline bool term_shows_colours(const char* term) {
  return !(term && std::strcmp(term, "dumb") == 0);
}

}  // namespace console::posix
