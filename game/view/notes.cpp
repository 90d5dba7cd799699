#include "game/view/notes.h"

namespace view {

std::string saved_note(std::string_view path, std::string_view home, cli::Where where) {
  if (where == cli::Browser) return "Saved in this browser";
  while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
  std::string note = "Saved to ";
  // Only a whole folder name is the home folder: /home/bob is not the start of /home/bobby.
  if (!home.empty() && home != "/" && path.size() > home.size() &&
      path.substr(0, home.size()) == home && path[home.size()] == '/') {
    note += '~';
    path.remove_prefix(home.size());
  }
  note += path;
  return note;
}

}  // namespace view
