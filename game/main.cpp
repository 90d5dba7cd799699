#include "cli/command_line.h"
#include "console/console.h"
#include "game/save/save.h"
#include "game/shell/shell.h"
#include "game/view/facts.h"

namespace {

// Where this game runs, which tells where it saves. The installed game (SAVE_IN_DATA_FOLDER, set
// by the build) keeps its save in the player's data folder wherever it is started; the others in
// the working directory, or the browser's storage that stands for it.
#if defined(SAVE_IN_DATA_FOLDER)
constexpr cli::Where Here = cli::Installed;
#elif defined(_WIN32)
constexpr cli::Where Here = cli::Windows;
#elif defined(__EMSCRIPTEN__)
constexpr cli::Where Here = cli::Browser;
#else
constexpr cli::Where Here = cli::Build_Folder;
#endif

}  // namespace

int main(int argc, char* argv[]) {
  // INSTALLED_NAME, PACKAGE_NAME and PACKAGE_VERSION come from the build.
  const cli::About about = {INSTALLED_NAME,         PACKAGE_NAME, PACKAGE_VERSION,
                            game_facts::help(Here), "game",       game_facts::own_options()};
  return cli::run(argc, argv, about, [](const cli::Answer& answer) {
#ifdef SAVE_IN_DATA_FOLDER
    Keep_Save_In([](bool make) { return console::data_folder(PACKAGE_NAME, make); });
#endif
    if (answer.given("line"))
      console::use_line_mode();
    else
      use_game_screen(!answer.given("no-mouse"), Here);
    return Start_Menu();
  });
}
