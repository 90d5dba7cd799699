/*
 * Supplies the facts the game tells about itself, each section a cli::Section built anew from
 * literals on every call, in the order title, table heads, lead lines, table of facts, closing
 * lines. A fact's last element, where present, is a cli::Where mask such as Posix | Windows,
 * Installed or Browser; a fact without one carries no mask. The two texts on saving by itself live
 * in constants that saving() copies into its facts. help() joins an introduction with the four
 * sections in a fixed order and returns what cli::help builds from them and `where`.
 */
#include "game/view/facts.h"

namespace game_facts {

using cli::Browser;
using cli::Build_Folder;
using cli::Installed;
using cli::Posix;
using cli::Windows;

namespace {

// When the game saves by itself: on the full screen, once the character exists, should its
// terminal or window go away or the system end it.
constexpr std::string_view Saves_Itself_On_Posix =
    "During a game on a terminal the game also saves by itself, as Escape then `1` would, when "
    "the terminal goes away (its window closed, its connection lost) or the system ends the game "
    "(`SIGTERM`); Ctrl-C ends it unsaved.";
// Kept beside its Posix counterpart: saving() copies each into a std::string for its fact, masking
// the Posix text Posix and this one Windows.
constexpr std::string_view Saves_Itself_On_Windows =
    "During a game in a console window, closing the window saves the game as Escape then `1` "
    "would; Ctrl-C ends it unsaved.";

}  // namespace

// Each section: its title, the heads of its table in the docs, what is said before its facts,
// its facts, and what is said after them.

cli::Section keys() {
  // Keys has no lead lines; of its two closing notes the first has no mask, and the second, on
  // pipe input as a byte stream, is masked Posix | Windows.
  return {"Keys",
          "Key",
          "In the game",
          {},
          {
              {"arrow keys",
               "walk; walking against a rock, water, a tree, a fire, the bank, a door, a tool, a "
               "monster or a character acts on it"},
              {"`Q`, `W`, `E`", "show or hide the items, skills and location panels"},
              {"Tab", "the action menu: light a fire"},
              {"Escape",
               "save and quit: `1` saves, `2` quits without saving, `3` plays on, typed and ended "
               "with Enter"},
          },
          {
              {"Answers are whole numbers. On the full screen a question whose answers are one "
               "digit each takes that key alone; other answers (an amount, a list that reaches "
               "10, the Escape dialogue) are typed and ended with Enter, as every answer is on a "
               "pipe and with `--line`. Escape answers 0: it leaves a question as an answer not "
               "offered does, and at the start menu it ends the game. The name is one word."},
              {"On a pipe the game reads keys and answers as one byte stream, arrow keys as "
               "`ESC [ A` to `ESC [ D`, and ends without saving when the input ends.",
               Posix | Windows},
          }};
}

cli::Section screen_keys() {
  // The empty title ({}) gives this section no title of its own. The 2000 in Ctrl-P's fact is
  // said::History::Capacity written out, so the two must change together.
  return {{},
          "Key",
          "On the full screen",
          {{"In a terminal, the Windows console and the browser page (never on a pipe, whose "
            "bytes keep their meaning) there are more keys:"}},
          {
              {"`h`, `j`, `k`, `l`", "walk left, down, up, right, as the arrow keys do"},
              {"`>`", "travel to the nearest way on (`+`) and through it"},
              {"`<`", "travel to the nearest way back (`-`) and through it"},
              {"a click on the map",
               "travel there; on a tile that acts, next to it and then into it, so that its "
               "question follows"},
              {"`?`",
               "the help: every key, the map's legend in its colours, the panels, where the save "
               "is"},
              {"Ctrl-P",
               "the message history: the last 2000 lines the game said, the newest at the bottom"},
          },
          {
              {"Travel walks a shortest route a step at a time, never into anything on the way; "
               "any key stops it, and so does a question. The help and the history wrap their "
               "lines to the window and scroll with Up, Down, PgUp, PgDn, Space, Home, End and "
               "the mouse wheel; any other key brings the game back."},
              {"On a phone or a tablet a bar of keys under the terminal sends these keys, the "
               "digits and Enter; the Keys button shows or hides it. A tap on the map is a "
               "click, and a swipe scrolls as the wheel does.",
               Browser},
          }};
}

// When the game saves, and where each game keeps its save.
cli::Section saving() {
  // Saving has no table: its heads, lead lines and facts are all empty, and every line is a
  // closing note. The Windows mask therefore marks two notes, one on when it saves itself and one
  // on where.
  return {"Saving",
          {},
          {},
          {},
          {},
          {
              {"Escape, then `1`, saves the game; `2` at the start menu loads it."},
              {std::string(Saves_Itself_On_Posix), Posix},
              {std::string(Saves_Itself_On_Windows), Windows},
              {"The installed game keeps `Save.txt` in `$XDG_DATA_HOME/ferrowmoor/`, or in "
               "`~/.local/share/ferrowmoor/` when `XDG_DATA_HOME` is unset, empty or not an "
               "absolute path, whatever folder it is started from; the first save makes that "
               "folder, readable by you alone.",
               Installed},
              {"The game in the build folder (`build/game`) keeps `Save.txt` in the working "
               "directory.",
               Build_Folder},
              {"The Windows game keeps `Save.txt` in the folder it was started from.", Windows},
              {"The browser page keeps `Save.txt` in the browser's storage for the page's site; "
               "its buttons \"Download Save.txt\" and \"Upload Save.txt\" copy it out and in.",
               Browser},
          }};
}

cli::Section environment() {
  // Every variable here carries a mask and nothing follows the table: TERM and COLORTERM are
  // masked Posix, XDG_DATA_HOME and HOME Installed, NO_COLOR Posix | Windows.
  return {
      "Environment",
      "Variable",
      "What it does",
      {},
      {
          {"`NO_COLOR`", "set and not empty: the map is drawn without colours", Posix | Windows},
          {"`TERM`",
           "the terminal's name: unset, empty or `dumb`, the game plays line by line with no "
           "escape sequence, as on a pipe; the map is in colour only on a terminal that has 8 "
           "colours or more, in 256 where its description has them or its name ends in "
           "`256color`",
           Posix},
          {"`COLORTERM`",
           "`truecolor` or `24bit`: the terminal shows any colour, and the map's are chosen from "
           "all of them",
           Posix},
          {"`XDG_DATA_HOME`",
           "the player's data folder: the installed game keeps its save in "
           "`$XDG_DATA_HOME/ferrowmoor/` when it is an absolute path",
           Installed},
          {"`HOME`",
           "the home folder: else the installed game keeps its save in "
           "`~/.local/share/ferrowmoor/`",
           Installed},
      },
      {}};
}

std::vector<cli::Fact> own_options() {
  // The game's own --no-mouse comes first, then cli::Line_Option as the list's second entry.
  return {{"`--no-mouse`",
           "leave the mouse to the terminal: the game asks for no clicks, and the terminal's own "
           "selection of text works as usual"},
          cli::Line_Option};
}

std::string help(cli::Where where) {
  // The sections go to cli::help in this order, keys, screen_keys, saving, environment, with
  // `where` passed on unchanged.
  return cli::help(
      "Ferrowmoor, a text-mode role-playing game: name a character, walk the @ over 70 areas, "
      "mine, fish, cut wood, light fires and cook, keep goods in the bank, meet monsters and a few "
      "speaking characters.",
      {keys(), screen_keys(), saving(), environment()}, where);
}

}  // namespace game_facts
