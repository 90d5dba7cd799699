#include <algorithm>
#include <cstdint>

#include "game/skills/skills.h"

namespace {

int Clamped(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// At most one level per award; experience beyond the mark is lost. Worked in 64 bits so that
// counters a save file set near the 32-bit limits stay defined: they stop at the limit.
void Add_Experience(int& level, int& experience, int& needed, int amount) {
  long long gained = static_cast<long long>(experience) + amount;
  if (gained < needed) {
    experience = Clamped(gained);
    return;
  }
  experience = 0;
  needed = Clamped(static_cast<long long>(needed) * 9 / 8);
  level = Clamped(static_cast<long long>(level) + 1);
}
