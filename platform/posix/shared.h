// What a POSIX system and the browser (through Emscripten's POSIX layer) do alike: their clocks,
// and telling what stands at a path, which each platform's terminal and files call; and the
// program's arguments, which are main's as they are (console::arguments).
#pragma once

#include "console/console.h"

namespace console::posix {

// The wall clock, and a steady clock from any start, in milliseconds.
long long wall_ms();
long long steady_ms();

// Whether anything (a file, a folder, a link, even a broken one) is at `path`.
bool path_exists(const char* path);
// The identity of what is at `path` (a link itself, not what it points to); false when nothing
// is there.
bool path_identity(const char* path, FileIdentity& identity);

}  // namespace console::posix
