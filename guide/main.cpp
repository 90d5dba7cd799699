#include "cli/command_line.h"
#include "guide/guide.h"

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
    "pipe, with no escape sequence; colour goes only to a terminal that has colours.\n",
    "guide"};

}  // namespace

int main(int argc, char* argv[]) {
  return cli::run(argc, argv, About_Guide, [](const cli::Answer&) {
    use_guide_screen();
    return guide_menu();
  });
}
