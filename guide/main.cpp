#include "cli/command_line.h"
#include "console/console.h"
#include "guide/facts.h"
#include "guide/guide.h"

int main(int argc, char* argv[]) {
#if defined(_WIN32)
  constexpr cli::Where Here = cli::Windows;
#elif defined(__EMSCRIPTEN__)
  constexpr cli::Where Here = cli::Browser;
#else
  constexpr cli::Where Here = cli::Posix;  // the guide is the same built and installed
#endif
  // INSTALLED_NAME, PACKAGE_NAME and PACKAGE_VERSION come from the build.
  const cli::About about = {INSTALLED_NAME,          PACKAGE_NAME, PACKAGE_VERSION,
                            guide_facts::help(Here), "guide",      guide_facts::own_options()};
  return cli::run(argc, argv, about, [](const cli::Answer& answer) {
    if (answer.given("line"))
      console::use_line_mode();
    else
      use_guide_screen();
    return guide_menu();
  });
}
