#include "cli/command_line.h"
#include "console/console.h"
#include "guide/guide.h"
#include "guide/pager.h"

namespace {

// INSTALLED_NAME, PACKAGE_NAME and PACKAGE_VERSION come from the build.
constexpr cli::About About_Guide = {
    INSTALLED_NAME, PACKAGE_NAME, PACKAGE_VERSION,
    "The guide to the game Ferrowmoor: which log, fish and ore opens at which level,\n"
    "the experience each gives, and the experience every level from 1 to 100 needs.\n"
    "\n"
    "Keys: at the menu type a page's number (1 to 4) and Enter; q or Escape leaves.\n"
    "A page opens at its top: Up, Down, PgUp, PgDn, Space, Home and End scroll it,\n"
    "any other key brings the menu back. Ctrl-D at the menu or Ctrl-C also leaves.\n"
    "\n"
    "On a pipe the guide reads its answers and keys as one byte stream, for scripts:\n"
    "each page is printed whole, and q and Escape at the menu are answers like any.\n"
    "\n"
    "The guide reads and writes no file.\n"
    "\n"
    "Environment: NO_COLOR, set and not empty, turns the colour of a page's rows line\n"
    "off. With TERM unset, empty or dumb the guide prints each page whole, as on a\n"
    "pipe, with no escape sequence; colour goes only to a terminal that has colours.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --         end the options: any argument after it is an operand\n"
    "\n"
    "The first of --help and --version is answered whatever operands stand on the\n"
    "line, unless an option the guide does not take comes first. Without arguments,\n"
    "or with only --, the guide starts; any other option or operand gives status 2.\n"
    "\n"
    "The manual page tells more: man 6 " INSTALLED_NAME "\n"};

}  // namespace

int main(int argc, char* argv[]) {
  cli::Answer answer = cli::answer(console::arguments(argc, argv), About_Guide);
  if (!answer.run) return cli::print(answer);
  console::start();
  // Ctrl-D at the menu leaves the guide, as the end of a terminal's input does.
  console::use_full_screen(guide_view, console::CtrlD::Ends_Input);
  return guide_menu();
}
