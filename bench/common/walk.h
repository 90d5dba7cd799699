// The keys of the walking benchmarks.
#pragma once

#include <string>

// Along row 1 of area 1 and back: 42 steps each way, the player back at column 1 after an even
// number of walks.
constexpr int Walk_Length = 42;

// `walks` walks of arrow keys, then Escape and "2" (don't save and quit): the game loop returns.
inline std::string Walk_Keys(int walks) {
  std::string keys;
  for (int walk = 0; walk < walks; ++walk)
    for (int step = 0; step < Walk_Length; ++step) keys += walk % 2 ? "\x1b[D" : "\x1b[C";
  return keys +
         "\x1b"
         "2\n";
}
