// What the game tells of itself: its keys, when and where it saves, the environment it reads and
// its own option. --help, the manual page and the docs tell these from here (the docs and the
// manual page hold them between markers that a test checks), and the help page names the save's
// place from here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/facts.h"

namespace game_facts {

cli::Section keys();         // everywhere, on a pipe too
cli::Section screen_keys();  // on the full screen only
cli::Section saving();       // when the game saves, and where each game keeps its save
cli::Section environment();
std::vector<cli::Fact> own_options();

// The save's place in a few words, as the help page names it: "Save.txt in the working
// directory".
std::string_view save_place(cli::Where where);

// When the game saves by itself, in plain words, as the help page tells it; "" where it never
// does (the browser).
std::string saves_by_itself(cli::Where where);

// What --help says after its usage line, before the options.
std::string help(cli::Where where);

}  // namespace game_facts
