// The screen reaches the terminal whole: each pass of the main loop is one write that starts
// with the clear sequence and holds the whole frame, so the picture never flickers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/world/world.h"
#include "tests/support.h"

namespace {

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos;
       from = at + separator.size())
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

struct Shown {
  bool items = false, skills = false, location = false;
};

// Checks one frame (the text after its clear sequence): 26 map rows, the last five empty, one
// player on the map, the name, the health, each panel as shown or hidden, and the closing hint.
void Expect_Whole_Frame(const std::string& frame, Shown shown, const std::string& where) {
  SCOPED_TRACE(where);
  std::vector<std::string> lines = Split(frame, "\n");
  ASSERT_GE(lines.size(), 32u) << frame;
  std::string map;
  for (int row = 0; row <= 20; ++row) {
    EXPECT_EQ(lines[row].size(), 47u) << "row " << row;
    map += lines[row];
  }
  for (int row = 21; row <= 25; ++row) EXPECT_EQ(lines[row], "") << "row " << row;
  EXPECT_EQ(std::count(map.begin(), map.end(), '@'), 1);
  EXPECT_EQ(lines[26], "Bench");
  EXPECT_EQ(lines[28], "Health: 10");

  std::string rest = frame.substr(frame.find("Health: 10\n"));
  auto has = [&](const std::string& text) { return rest.find(text) != std::string::npos; };
  EXPECT_EQ(has("Press Q to show Items\n"), !shown.items);
  EXPECT_EQ(has("\nYou have: 28 inventory spaces free\n"), shown.items);
  EXPECT_EQ(has("Press W to show skills\n"), !shown.skills);
  EXPECT_EQ(has("\nCooking Level: 1  Till next level: 0/8\n"), shown.skills);
  EXPECT_EQ(has("Press E to show location\n"), !shown.location);
  EXPECT_EQ(has("\nArea #1\n"), shown.location);
  const std::string hint = "\nPress Tab for actions\n\n";
  EXPECT_TRUE(rest.size() >= hint.size() &&
              rest.compare(rest.size() - hint.size(), hint.size(), hint) == 0)
      << rest;
}

// The panels that the frame after `keys[0..count)` shows, from panels `start`.
Shown After_Keys(Shown start, const std::vector<std::string>& keys, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (keys[i] == "q") start.items = !start.items;
    if (keys[i] == "w") start.skills = !start.skills;
    if (keys[i] == "e") start.location = !start.location;
  }
  return start;
}

std::string Joined(const std::vector<std::string>& keys) {
  std::string bytes;
  for (const std::string& key : keys) bytes += key;
  return bytes;
}

const std::string Right(keys::Right), Left(keys::Left), Up(keys::Up), Down(keys::Down);

struct PassCase {
  const char* name;
  Shown panels;
  std::vector<std::string> keys;
};

const PassCase Pass_Cases[] = {
    {"walk, panels hidden", {}, {Right, Right, Right, Left, Down, Up}},
    {"walk, panels shown", {true, true, true}, {Right, Right, Left, Down, Down, Up}},
    {"walls and other keys", {false, true, false}, {Up, Left, "x", "\x1b[1;5C", "7"}},
    {"panels toggled while walking", {}, {"q", Right, "w", "e", Right, "q", Left, "w", "e"}},
};

// Every pass writes once: one write per key, and one for the pass whose key wait meets the end
// of the input. Typed one at a time or all ahead, the count is the same.
TEST(Render, EachPassIsOneWriteOfAWholeFrame) {
  for (const PassCase& c : Pass_Cases) {
    for (bool typed_ahead : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (typed_ahead ? ", typed ahead" : ", one at a time"));
      Fresh_Game();
      std::strcpy(G.Player_Name, "Bench");
      Place_Player(1, 5, 5);
      G.Show_Item = c.panels.items;
      G.Show_Skill = c.panels.skills;
      G.Show_Location = c.panels.location;
      if (typed_ahead)
        console::testing::feed(Joined(c.keys));
      else
        for (const std::string& key : c.keys) console::testing::feed(key);

      Game_Mechanics();

      const std::size_t passes = c.keys.size() + 1;
      EXPECT_EQ(console::testing::writes(), static_cast<long>(passes));
      std::string output = console::testing::output();
      ASSERT_EQ(output.compare(0, Clear_Screen.size(), Clear_Screen), 0)
          << "a frame starts with the clear";
      std::vector<std::string> frames = Split(output.substr(Clear_Screen.size()), Clear_Screen);
      ASSERT_EQ(frames.size(), passes);
      for (std::size_t i = 0; i < passes; ++i)
        Expect_Whole_Frame(frames[i], After_Keys(c.panels, c.keys, i),
                           "frame " + std::to_string(i));
    }
  }
}

#ifndef _WIN32  // windows_frames_test.cpp does this on Windows
// The built game, its output on a socket that keeps the bounds of every write: each write after
// the start-up dialogue is exactly one whole frame.
TEST(Render, TheGameWritesEachFrameInOneWrite) {
  std::vector<std::string> keys;
  for (int i = 0; i < 6; ++i) keys.push_back(Right);
  for (const char* toggle : {"q", "w", "e"}) keys.push_back(toggle);
  for (int i = 0; i < 3; ++i) keys.push_back(Down);
  keys.push_back("q");
  for (int i = 0; i < 4; ++i) keys.push_back(Left);
  std::string input = "1\nBench\n2\n" + Joined(keys);

  if (!Write_Bounds_Can_Be_Kept()) GTEST_SKIP() << "no sockets that keep the bounds of writes here";
  Temp_Dir dir;
  Launch how;
  how.program = GAME_BIN;
  how.dir = dir.str();
  how.input = input;
  how.keep_write_bounds = true;
  Outcome run = Launch_Program(how);
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string>& records = run.writes;

  // The start-up dialogue goes out question by question; from the first frame on, every write
  // is exactly one frame.
  const std::string hint = "Press Tab for actions";
  std::size_t first = 0;
  while (first < records.size() && records[first].find(hint) == std::string::npos) ++first;
  const std::size_t passes = keys.size() + 1;
  ASSERT_EQ(records.size() - first, passes);
  for (std::size_t i = 0; i < passes; ++i) {
    const std::string& r = records[first + i];
    SCOPED_TRACE("frame " + std::to_string(i));
    ASSERT_EQ(r.compare(0, Clear_Screen.size(), Clear_Screen), 0)
        << "a write begins with something else";
    ASSERT_EQ(r.find(Clear_Screen, Clear_Screen.size()), std::string::npos)
        << "two frames in one write";
    Expect_Whole_Frame(r.substr(Clear_Screen.size()), After_Keys({}, keys, i), "");
  }
}
#endif

}  // namespace
