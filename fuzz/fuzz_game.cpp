// The whole game played in memory from any bytes: the first byte chooses between a fresh start
// and a fuzzed Save.txt (its length in the next two bytes, then its bytes); the rest is what
// the player types. The game must end once the input has ended, without fault.
#include <string_view>

#include "console/console.h"
#include "fuzz/fuzz.h"
#include "game/shell/shell.h"
#include "game/state/state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Empty_Work_Folder();
  if (!bytes.empty() && (bytes[0] & 1) && bytes.size() >= 3) {
    std::size_t length = static_cast<unsigned char>(bytes[1]) |
                         static_cast<std::size_t>(static_cast<unsigned char>(bytes[2])) << 8;
    bytes.remove_prefix(3);
    length = std::min(length, bytes.size());
    fuzz::Write_Save(bytes.substr(0, length));
    bytes.remove_prefix(length);
  } else if (!bytes.empty()) {
    bytes.remove_prefix(1);
  }
  fuzz::Fresh_Game(bytes);
  if (Start_Menu() != 0) fuzz::Fail("the game ended with a failure status");
  if (G.Game_Running && (G.Menu == 1 || G.Menu == 2)) fuzz::Fail("the main loop left early");
  return 0;
}
