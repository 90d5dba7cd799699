// On Windows: the built game's output on a message pipe, which keeps the bounds of every write.
// Each pass after the start-up dialogue is exactly one write holding one whole frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support.h"
#include "tests/support_windows.h"

TEST(WindowsFrames, TheGameWritesEachFrameInOneWrite) {
  const std::string Clear = "\x1b[H\x1b[2J\x1b[3J";
  std::vector<std::string> keys;
  for (std::string_view key : {keys::Right, keys::Right, keys::Down, keys::Left})
    keys.emplace_back(key);
  for (const char* toggle : {"q", "w", "e"}) keys.emplace_back(toggle);
  std::string input = "1\nBench\n2\n";
  for (const std::string& key : keys) input += key;

  Temp_Dir dir;
  ProgramWrites run = Run_Program_Writes(GAME_BIN, input, dir.path().string());
  ASSERT_EQ(run.status, 0);

  const std::string hint = "Press Tab for actions";
  std::size_t first = 0;
  while (first < run.writes.size() && run.writes[first].find(hint) == std::string::npos) ++first;
  ASSERT_EQ(run.writes.size() - first, keys.size() + 1);
  for (std::size_t i = first; i < run.writes.size(); ++i) {
    const std::string& w = run.writes[i];
    SCOPED_TRACE("frame " + std::to_string(i - first));
    EXPECT_EQ(w.compare(0, Clear.size(), Clear), 0) << "a write begins with something else";
    EXPECT_EQ(w.find(Clear, Clear.size()), std::string::npos) << "two frames in one write";
    EXPECT_NE(w.find(hint), std::string::npos);
    EXPECT_NE(w.find('@'), std::string::npos);
  }
}
