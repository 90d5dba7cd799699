#include "cli/command_line.h"
#include "console/console.h"
#include "game/save/save.h"
#include "game/shell/shell.h"

namespace {

// Where the save is, and the environment read. The installed game (SAVE_IN_DATA_FOLDER, set by the
// build) keeps its save in the player's data folder wherever it is started; the build folder's
// game keeps it in the working directory.
#ifdef SAVE_IN_DATA_FOLDER
#define SAVE_PLACE                                                                  \
  "The game saves to Save.txt in $XDG_DATA_HOME/ferrowmoor/, or in\n"               \
  "~/.local/share/ferrowmoor/ when XDG_DATA_HOME is unset or not absolute, and\n"   \
  "loads it from there; the folder is made on the first save.\n"                    \
  "\n"                                                                              \
  "Environment: XDG_DATA_HOME and HOME tell where the save is. NO_COLOR, set and\n" \
  "not empty, turns the map's colours off."
#define HELP_SAVE_PLACE "Save.txt in $XDG_DATA_HOME/ferrowmoor/ (~/.local/share/ferrowmoor/)"
#else
#define HELP_SAVE_PLACE "Save.txt in the working directory"
#define SAVE_PLACE                                                                 \
  "The game saves to Save.txt in the working directory and loads it from there.\n" \
  "\n"                                                                             \
  "Environment: NO_COLOR, set and not empty, turns the map's colours off."
#endif

// INSTALLED_NAME, PACKAGE_NAME and PACKAGE_VERSION come from the build.
constexpr cli::About About_Game = {
    INSTALLED_NAME,
    PACKAGE_NAME,
    PACKAGE_VERSION,
    "Ferrowmoor, a text-mode role-playing game: name a character, walk the @ over 70\n"
    "areas, mine, fish, cut wood, light fires and cook, keep goods in the bank, meet\n"
    "monsters and a few speaking characters.\n"
    "\n"
    "Keys: the arrow keys walk; walking against a rock, water, a tree, a fire, the\n"
    "bank, a door, a tool or a character acts on it. Q, W and E show or hide the\n"
    "items, skills and location panels; Tab lights a fire; Escape saves and quits.\n"
    "Every question is answered by typing a number and Enter.\n"
    "In a terminal also: h j k l walk; > and < travel to the way on and back; a\n"
    "click on the map travels there; ? shows the help, Ctrl-P what the game said.\n"
    "\n"
    "In a terminal the game saves by itself, as Escape then 1 would, when the\n"
    "terminal goes away during a game (its window closed, its connection lost) or\n"
    "the system ends the game (SIGTERM); Ctrl-C ends it unsaved.\n"
    "\n" SAVE_PLACE
    " With TERM\n"
    "unset, empty or dumb the game plays line by line, with no escape sequence; the\n"
    "map is in colour only on a terminal that has colours.\n",
    "game",
    "no-mouse",
    "      --no-mouse leave the mouse to the terminal: no clicks, text selects\n"};

}  // namespace

int main(int argc, char* argv[]) {
  return cli::run(argc, argv, About_Game, [](const cli::Answer& answer) {
#ifdef SAVE_IN_DATA_FOLDER
    Keep_Save_In([](bool make) { return console::data_folder(PACKAGE_NAME, make); });
#endif
    use_game_screen(!answer.own_option, HELP_SAVE_PLACE);
    return Start_Menu();
  });
}
