// What the tests of saves that fail, or meet odd files in their folder, share: a saved game's
// file, what the folder holds, and a fixture that plays each test in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support.h"

namespace save_files {

// The file a new game named `name` saves in area 1, line 40 (Trout) set to 7.
inline std::string Game_File(const std::string& name = "Alice") {
  return Save_File(name).carried(Trout, 7).text();
}

// What the working folder holds, sorted.
inline std::vector<std::string> Folder() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Removes Save.txt and every file named after it.
inline void Remove_Saves() {
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().rfind("Save.txt", 0) == 0)
      std::filesystem::remove_all(entry.path());
}

class SaveReliability : public ::testing::Test {
 protected:
  void SetUp() override { Fresh_Game(); }
  Work_In_Temp_Dir dir_;
};

}  // namespace save_files
