#include "game/view/key_help.h"

#include <algorithm>
#include <iterator>

namespace view {
namespace {

// The key-help line from its longest form to its shortest; entries are parted by two blanks. The
// help comes first, so that it stays named however narrow the window.
constexpr std::string_view Key_Help_Forms[] = {
    "? help  Arrows walk  > < travel  Q W E panels  Tab actions  Esc save/quit",
    "? help  Arrows  > < travel  Q W E  Tab  Esc",
    "?  Arrows  > <  Q W E  Tab  Esc",
    "?  Arrows  Q W E  Tab  Esc",
};

}  // namespace

std::string_view key_help(int columns) {
  for (std::string_view form : Key_Help_Forms)
    if (static_cast<int>(form.size()) <= columns) return form;
  // The shortest form's whole entries, as many as fit; else as much as fits.
  std::string_view shortest = Key_Help_Forms[std::size(Key_Help_Forms) - 1];
  std::size_t end = shortest.rfind("  ", static_cast<std::size_t>(std::max(columns, 0)));
  return shortest.substr(0, end != std::string_view::npos ? end : std::max(columns, 0));
}

}  // namespace view
