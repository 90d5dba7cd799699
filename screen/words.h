// Eight bytes at a time: texts are mostly ASCII, and both the text measures and the grid's writes
// look at them a word at a time. Private to screen/.
#pragma once

#include <cstdint>
#include <cstring>

namespace screen::words {

constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;

inline std::uint64_t word_at(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Whether eight bytes are all ASCII.
inline bool all_ascii(std::uint64_t word) {
  return (word & Highs) == 0;
}

// Whether eight bytes are all printable ASCII (0x20 to 0x7e); now and then no when they are.
inline bool all_printable(std::uint64_t word) {
  return (((word - 0x20 * Ones) | word | (word + Ones)) & Highs) == 0;
}

}  // namespace screen::words
