#include "guide/facts.h"

namespace guide_facts {

cli::Section keys() {
  cli::Section keys;
  keys.title = "Keys";
  keys.term_head = "Key";
  keys.text_head = "In the guide";
  keys.facts = {
      {"`1` to `4`, Enter", "at the menu: the page of that number"},
      {"`q`, Escape", "at the menu: leave the guide"},
      {"Up, Down", "scroll a page by a row"},
      {"PgUp, PgDn, Space", "scroll a page by a window (Space as PgDn)"},
      {"Home, End", "go to a page's top or its end"},
      {"any other key", "leave a page for the menu"},
      {"Ctrl-D, Ctrl-C", "leave the guide: Ctrl-D at the menu, Ctrl-C anywhere"},
  };
  keys.after = {
      {"A page opens at its top; its last row says which of its rows are shown, and names the "
       "keys."},
      {"On a pipe the guide reads its answers and keys as one byte stream, for scripts: each page "
       "is printed whole, one key after it brings the menu back, and `q` and Escape at the menu "
       "are answers like any other, which bring the menu back.",
       cli::Posix | cli::Windows},
  };
  return keys;
}

cli::Section files() {
  cli::Section files;
  files.title = "Files";
  files.after = {{"The guide reads and writes no file."}};
  return files;
}

cli::Section environment() {
  cli::Section environment;
  environment.title = "Environment";
  environment.term_head = "Variable";
  environment.text_head = "What it does";
  environment.facts = {
      {"`NO_COLOR`", "set and not empty: a page's rows line is drawn without colour",
       cli::Posix | cli::Windows},
      {"`TERM`",
       "the terminal's name: unset, empty or `dumb`, the guide prints each page whole with no "
       "escape sequence, as on a pipe; the rows line is in colour only on a terminal that has 8 "
       "colours or more",
       cli::Posix},
  };
  return environment;
}

std::string help(cli::Where where) {
  return cli::help(
      "The guide to the game Ferrowmoor: which log, fish and ore opens at which level, the "
      "experience each gives, and the experience every level from 1 to 100 needs.",
      {keys(), files(), environment()}, where);
}

}  // namespace guide_facts
