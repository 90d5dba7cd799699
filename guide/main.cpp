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
    "Keys: type a page's number (1 to 4) and Enter at the menu; after a page any key\n"
    "brings the menu back. The end of the input (Ctrl-D) or Ctrl-C leaves.\n"
    "\n"
    "The guide reads and writes no file and reads no environment variable.\n"
    "\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "The manual page tells more: man 6 " INSTALLED_NAME "\n"};

}  // namespace

int main(int argc, char* argv[]) {
  cli::Answer answer = cli::answer(argc, argv, About_Guide);
  if (!answer.run) return cli::print(answer);
  console::start();
  console::use_full_screen(guide_view);
  return guide_menu();
}
