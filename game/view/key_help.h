// The key-help line under the map: every key with its meaning where the window is wide enough,
// shorter forms where it is not.
#pragma once

#include <string_view>

namespace view {

// The line naming the keys, as much of it as `columns` columns hold.
std::string_view key_help(int columns);

}  // namespace view
