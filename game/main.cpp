#include "cli/command_line.h"
#include "game/shell/shell.h"

namespace {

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
    "The game saves to Save.txt in the working directory and loads it from there.\n"
    "\n"
    "Environment: NO_COLOR, set and not empty, turns the map's colours off; so does\n"
    "TERM=dumb.\n",
    "no-mouse",
    "      --no-mouse leave the mouse to the terminal: no clicks, text selects\n"};

}  // namespace

int main(int argc, char* argv[]) {
  return cli::run(argc, argv, About_Game, [](const cli::Answer& answer) {
    use_game_screen(!answer.own_option);
    return Start_Menu();
  });
}
