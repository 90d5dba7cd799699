#include "game/skills/skills.h"
#include "game/state/state.h"

// At most one level per award; experience beyond the mark is lost. Worked in 64 bits so that
// counters a save file set near the 32-bit limits stay defined: they stop at the limit.
void Add_Experience(int& level, int& experience, int& needed, int amount) {
  long long gained = static_cast<long long>(experience) + amount;
  if (gained < needed) {
    experience = saturated(gained);
    return;
  }
  experience = 0;
  needed = saturated(next_level_needs(needed));
  add_to(level, 1);
}
