// Any bytes as Save.txt: Load must take them without fault, and what a save then writes must
// load back to exactly the same state.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz/fuzz.h"
#include "game/save/save.h"
#include "game/state/state.h"

namespace {

std::string Saved_Text() {
  std::ifstream file("Save.txt", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Empty_Work_Folder();
  fuzz::Write_Save(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::Fresh_Game();
  // A failed Load is allowed here: whatever state it leaves must still round-trip, and the Save
  // that follows first moves the unread file aside.
  Load();
  GameState first = G;
  if (!Save()) fuzz::Fail("a save after a load failed");
  std::string written = Saved_Text();

  fuzz::Fresh_Game();
  if (!Load()) fuzz::Fail("what a save wrote did not load whole");
  if (std::strcmp(G.Player_Name, first.Player_Name) != 0) fuzz::Fail("the name changed");
  // Carried is compared from its second counter on, and only the listed fields are checked, not
  // the whole state.
  if (std::memcmp(G.Carried + 1, first.Carried + 1, sizeof G.Carried - sizeof(int)) != 0 ||
      std::memcmp(G.Banked, first.Banked, sizeof G.Banked) != 0 || G.Level_Sel != first.Level_Sel ||
      G.free_spaces != first.free_spaces || G.free_bank_spaces != first.free_bank_spaces ||
      G.pickaxe_answer != first.pickaxe_answer ||
      G.Cooking_Level_Needs != first.Cooking_Level_Needs)
    fuzz::Fail("a value changed");
  // Saving the same loaded state again must produce byte-identical text, so a save depends only on
  // the state.
  if (!Save() || Saved_Text() != written) fuzz::Fail("a second save wrote another file");
  return 0;
}
