// The game's pages in the pager, on the full screen: the help and the message history. A key
// that does not scroll them brings the game back.
#pragma once

#include "cli/facts.h"
#include "game/state/said.h"

namespace view {

// Every key, the map's legend in its colours, the panels, and where the save is kept: as the
// game's facts tell them `where` it runs, as --help and the manual page do.
void show_help(cli::Where where);

// The lines the game has said, opened at the newest.
void show_history(const said::History& history);

}  // namespace view
