// Notes said in place of the key-help line until the next key: what a key did, or could not do,
// that the map does not show.
#pragma once

#include <string>
#include <string_view>

#include "cli/facts.h"

namespace view {

// Where a save went, as the player would read it: "Saved to Save.txt" in the working directory,
// "Saved to ~/.local/share/ferrowmoor/Save.txt" for a `path` inside the home folder `home`, and
// on the page "Saved in this browser".
std::string saved_note(std::string_view path, std::string_view home, cli::Where where);

}  // namespace view
