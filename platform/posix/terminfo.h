// A terminal's terminfo description, where the build found terminfo (ncurses' tinfo). Apart from
// everything else: terminfo's header declares names (a `screen` among them) that would clash.
#pragma once

namespace console::posix {

// The colours the terminal named `term` has, as its terminfo description tells (0 when it tells
// none); -1 when there is no description to read, or the build has no terminfo.
int terminfo_colours(const char* term);

}  // namespace console::posix
