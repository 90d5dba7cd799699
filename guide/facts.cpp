/*
 * Describes the guide to its command line as cli::Section values: the keys, the files it reads and
 * the environment variables, each as a title, two table heads, words before, facts and words
 * after. Some facts carry the platforms they hold on. help puts the three sections under a
 * one-line summary and passes them, with where the guide runs, to cli::help.
 */
#include "guide/facts.h"

namespace guide_facts {

// Each section: its title, the heads of its table in the docs, what is said before its facts,
// its facts, and what is said after them.

cli::Section keys() {
  // Only the pipe note is tagged, for Posix and Windows; the key facts carry no platform.
  return {"Keys",
          "Key",
          "In the guide",
          {},
          {
              {"`1` to `4`",
               "at the menu: the page of that number, at once (on a pipe and with `--line`, "
               "typed and ended with Enter)"},
              {"`q`, Escape", "at the menu: leave the guide"},
              {"Up, Down", "scroll a page by a row"},
              {"Left, Right", "scroll a page sideways, where it is wider than the window"},
              {"PgUp, PgDn, Space", "scroll a page by a window (Space as PgDn)"},
              {"Home, End", "go to a page's top or its end"},
              {"any other key", "leave a page for the menu"},
              {"Ctrl-D, Ctrl-C", "leave the guide: Ctrl-D at the menu, Ctrl-C anywhere"},
          },
          {
              {"A page opens at its top; its last row says which of its rows are shown, and "
               "names the keys."},
              {"On a pipe the guide reads its answers and keys as one byte stream, for scripts: "
               "each page is printed whole, one key after it brings the menu back, and `q` and "
               "Escape at the menu are answers like any other, which bring the menu back.",
               cli::Posix | cli::Windows},
          }};
}

cli::Section files() {
  // No table heads, no words before and no facts: only one line said after.
  return {"Files", {}, {}, {}, {}, {{"The guide reads and writes no file."}}};
}

cli::Section environment() {
  // NO_COLOR holds on Posix and Windows; TERM and COLORTERM hold on Posix alone.
  return {"Environment",
          "Variable",
          "What it does",
          {},
          {
              {"`NO_COLOR`", "set and not empty: a page's rows line is drawn without colour",
               cli::Posix | cli::Windows},
              {"`TERM`",
               "the terminal's name: unset, empty or `dumb`, the guide prints each page whole "
               "with no escape sequence, as on a pipe; the rows line is in colour only on a "
               "terminal that has 8 colours or more, in 256 where its description has them or "
               "its name ends in `256color`",
               cli::Posix},
              {"`COLORTERM`",
               "`truecolor` or `24bit`: the terminal shows any colour, and the rows line's is "
               "chosen from all of them",
               cli::Posix},
          },
          {}};
}

std::vector<cli::Fact> own_options() {
  // The guide's one option of its own; main takes its presence as "line" to choose line mode over
  // the full screen.
  return {cli::Line_Option};
}

std::string help(cli::Where where) {
  // The sections are passed in this order: keys, files, environment.
  return cli::help(
      "The guide to the game Ferrowmoor: which log, fish and ore opens at which level, the "
      "experience each gives, and the experience every level from 1 to 100 needs.",
      {keys(), files(), environment()}, where);
}

}  // namespace guide_facts
