// The game's pages in the pager, on the full screen: the help and the message history. A key
// that does not scroll them brings the game back.
#pragma once

#include <string_view>

#include "game/state/said.h"

namespace view {

// Every key, the map's legend in its colours, the panels, where the save is kept (`save_place`,
// as "Save.txt in the working directory") and when the game saves by itself (`saves_itself`, a
// sentence, or "" where it never does).
void show_help(std::string_view save_place, std::string_view saves_itself);

// The lines the game has said, opened at the newest.
void show_history(const said::History& history);

}  // namespace view
