/*
 * Gives each fuzz run an empty working folder of its own, made once per process and removed at
 * exit. It also offers helpers that put a Save.txt there, reset the global game onto the memory
 * console, and abort with a message.
 */
#include "fuzz/fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "game/state/state.h"

namespace fs = std::filesystem;

namespace fuzz {

void Empty_Work_Folder() {
  static fs::path folder;
  if (folder.empty()) {
    // Uses a memory file system when /dev/shm exists; the random number in the name keeps
    // processes apart unless two draw the same one.
    fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    folder = base / ("ferrowmoor-fuzz-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    fs::current_path(folder);
    std::atexit([] {
      std::error_code ignored;
      fs::current_path("/", ignored);
      fs::remove_all(folder, ignored);
    });
  }
  std::error_code ignored;
  // Errors are ignored, so an entry that cannot be removed stays behind for the next run.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
    fs::remove_all(entry.path(), ignored);
}

void Write_Save(std::string_view bytes) {
  std::ofstream("Save.txt", std::ios::binary).write(bytes.data(), bytes.size());
}

void Fresh_Game(std::string_view input) {
  G = GameState{};
  console::testing::begin(input);
}

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace fuzz
