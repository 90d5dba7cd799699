// The colours a POSIX terminal shows. `colours` is what its terminfo description tells (0 for
// none), or -1 without one: then every terminal has colours but a dumb one and those whose names
// TERM gives (null when unset) tell a monochrome one (*-mono, *-m, vt1*, vt2*). COLORTERM (null
// when unset) tells true colour.
#pragma once

#include <string_view>

#include "platform/posix/terminfo.h"
#include "screen/colour.h"

namespace console::posix {

inline screen::Depth term_depth(const char* term, int colours, const char* colorterm) {
  using screen::Depth;
  std::string_view name = term ? term : "", truth = colorterm ? colorterm : "";
  auto ends_with = [&](std::string_view end) {
    return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
  };
  auto starts_with = [&](std::string_view start) { return name.substr(0, start.size()) == start; };
  bool any = colours >= 0 ? colours >= 8
                          : !name.empty() && name != "dumb" && !ends_with("-mono") &&
                                !ends_with("-m") && !starts_with("vt1") && !starts_with("vt2");
  if (!any) return Depth::None;
  if (truth == "truecolor" || truth == "24bit") return Depth::True_Colour;
  if (colours >= 256 || ends_with("256color")) return Depth::Colours_256;
  if (colours >= 16 || (colours < 0 && ends_with("16color"))) return Depth::Colours_16;
  return Depth::Colours_8;
}

}  // namespace console::posix
