// Whether a POSIX terminal shows colours: when its description tells 8 colours or more. `colours`
// is what the description tells (0 for none), or -1 without one: then every terminal has them but
// a dumb one and those whose names TERM gives (null when unset) tell a monochrome one (*-mono,
// *-m, vt1*, vt2*).
#pragma once

#include <string_view>

namespace console::posix {

// The colours the terminal named `term` has, as its terminfo description tells (0 when it tells
// none); -1 when there is no description to read, or the build has no terminfo (terminfo.cpp).
int terminfo_colours(const char* term);

inline bool term_shows_colours(const char* term, int colours) {
  if (colours >= 0) return colours >= 8;
  std::string_view name = term ? term : "";
  auto ends_with = [&](std::string_view end) {
    return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
  };
  auto starts_with = [&](std::string_view start) { return name.substr(0, start.size()) == start; };
  return !name.empty() && name != "dumb" && !ends_with("-mono") && !ends_with("-m") &&
         !starts_with("vt1") && !starts_with("vt2");
}

}  // namespace console::posix
