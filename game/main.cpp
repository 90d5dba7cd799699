#include "cli/command_line.h"
#include "console/console.h"
#include "game/shell/shell.h"

namespace {

// INSTALLED_NAME, PACKAGE_NAME and PACKAGE_VERSION come from the build.
constexpr cli::About About_Game = {
    INSTALLED_NAME, PACKAGE_NAME, PACKAGE_VERSION,
    "Ferrowmoor, a text-mode role-playing game: name a character, walk the @ over 70\n"
    "areas, mine, fish, cut wood, light fires and cook, keep goods in the bank, meet\n"
    "monsters and a few speaking characters.\n"
    "\n"
    "Keys: the arrow keys walk; walking against a rock, water, a tree, a fire, the\n"
    "bank, a door, a tool or a character acts on it. Q, W and E show or hide the\n"
    "items, skills and location panels; Tab lights a fire; Escape saves and quits.\n"
    "Every question is answered by typing a number and Enter.\n"
    "\n"
    "The game saves to Save.txt in the working directory and loads it from there.\n"
    "\n"
    "Environment: NO_COLOR, set and not empty, turns the map's colours off. With TERM\n"
    "unset, empty or dumb the game plays line by line, with no escape sequence; the\n"
    "map is in colour only on a terminal that has colours.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --         end the options: any argument after it is an operand\n"
    "\n"
    "The first of --help and --version is answered whatever operands stand on the\n"
    "line, unless an option the game does not take comes first. Without arguments,\n"
    "or with only --, the game starts; any other option or operand gives status 2.\n"
    "\n"
    "The manual page tells more: man 6 " INSTALLED_NAME "\n"};

}  // namespace

int main(int argc, char* argv[]) {
  cli::Answer answer = cli::answer(console::arguments(argc, argv), About_Game);
  if (!answer.run) return cli::print(answer);
  console::start();
  console::use_full_screen(lay_out_screen);
  return Start_Menu();
}
