// The whole game played in memory from any bytes. The first byte's bits choose: 2, a terminal
// window whose columns and rows the next two bytes give, on which the game runs its full screen
// (else a pipe); 1, a fuzzed Save.txt (its length in the next two bytes, then its bytes) instead
// of a fresh start; 4, the comforts' keys by bytes of their own (see Comfort_Keys). The rest is
// what the player types. The game must end once the input has ended, without fault.
#include <algorithm>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/testing.h"
#include "fuzz/fuzz.h"
#include "game/shell/shell.h"
#include "game/state/state.h"

namespace {

constexpr int Widest = 300, Tallest = 100;  // the largest window tried

unsigned char Take(std::string_view& bytes) {
  auto byte = static_cast<unsigned char>(bytes[0]);
  bytes.remove_prefix(1);
  return byte;
}

// With bit 4: 0xfb to 0xfe type >, <, ? and Ctrl-P; 0xff and two bytes click at that window cell;
// 0xfa and a byte wait that many tens of milliseconds, so that travel goes on meanwhile.
void Comfort_Keys(std::string_view bytes) {
  std::string typed;
  auto type = [&] {
    if (!typed.empty()) console::testing::feed(typed);
    typed.clear();
  };
  while (!bytes.empty()) {
    unsigned char byte = Take(bytes);
    if (byte < 0xfa) {
      typed += static_cast<char>(byte);
    } else if (byte == 0xfa && !bytes.empty()) {
      type();
      console::testing::idle(10 * Take(bytes));
    } else if (byte == 0xff && bytes.size() >= 2) {
      int column = 1 + Take(bytes) * Widest / 256, row = 1 + Take(bytes) * Tallest / 256;
      typed += "\x1b[<0;" + std::to_string(column) + ";" + std::to_string(row) + "M";
    } else if (byte >= 0xfb && byte <= 0xfe) {
      constexpr char Keys[] = {'>', '<', '?', '\x10'};
      typed += Keys[byte - 0xfb];
    }
  }
  type();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::Empty_Work_Folder();
  unsigned flags = bytes.empty() ? 0 : Take(bytes);
  int columns = 0, rows = 0;
  if ((flags & 2) && bytes.size() >= 2) {
    columns = 1 + Take(bytes) * Widest / 256;
    rows = 1 + Take(bytes) * Tallest / 256;
  }
  if ((flags & 1) && bytes.size() >= 2) {
    std::size_t length = Take(bytes);
    length |= static_cast<std::size_t>(Take(bytes)) << 8;
    length = std::min(length, bytes.size());
    fuzz::Write_Save(bytes.substr(0, length));
    bytes.remove_prefix(length);
  }
  fuzz::Fresh_Game((flags & 4) ? std::string_view() : bytes);
  if (flags & 4) Comfort_Keys(bytes);
  if (columns > 0) {
    console::testing::use_window(columns, rows);
    use_game_screen();
  }
  if (Start_Menu() != 0) fuzz::Fail("the game ended with a failure status");
  if (G.Game_Running && (G.Menu == 1 || G.Menu == 2)) fuzz::Fail("the main loop left early");
  return 0;
}
