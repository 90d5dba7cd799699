// Speed of the main loop, key decoding, the experience rule, the save file, the guide's level page
// and the pager's drawing; whether a pass or a drawing allocates; what a timed wait costs in CPU
// time.
//
// The passes run through the real console, as the game runs on a pipe: standard input is a pipe
// that the benchmark fills with keys, standard output goes to /dev/null while they run.
//
// The program exits with status 1 when a target is missed.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <new>
#include <string>
#include <thread>

#include "bench/common/allocations.h"
#include "bench/common/targets.h"
#include "bench/common/walk.h"
#include "console/console.h"
#include "console/testing.h"
#include "game/save/save.h"
#include "game/shell/shell.h"
#include "game/skills/skills.h"
#include "game/state/state.h"
#include "game/world/world.h"
#include "guide/guide.h"
#include "pager/pager.h"
#include "screen/grid.h"

namespace {

// ---- Targets: the last run of each benchmark decides.
constexpr double Pass_Target_Us = 5.0;
constexpr double Pause_Cpu_Target_Ms = 10.0;

// ---- Standard input is a pipe that the benchmarks fill; standard output is parked on /dev/null
// while the game writes to it.
int keys_in = -1;       // the write end of the game's standard input
int saved_stdout = -1;  // the benchmark's own output while the game's goes to /dev/null

void Take_Over_Standard_Input() {
  int ends[2];
  if (::pipe(ends) != 0) std::abort();
#ifdef F_SETPIPE_SZ
  ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);  // room for every batch of keys at once
#endif
  ::dup2(ends[0], STDIN_FILENO);
  ::close(ends[0]);
  keys_in = ends[1];
}

void Silence_Stdout() {
  std::cout.flush();
  std::fflush(stdout);
  saved_stdout = ::dup(STDOUT_FILENO);
  int null = ::open("/dev/null", O_WRONLY);
  ::dup2(null, STDOUT_FILENO);
  ::close(null);
}

void Restore_Stdout() {
  ::dup2(saved_stdout, STDOUT_FILENO);
  ::close(saved_stdout);
}

// The console learns once whether it talks to a terminal; it is told here that it does not, as
// when the game is played from a script.
void Settle_Console_On_Pipes() {
  Silence_Stdout();
  console::put(" ");
  console::flush();
  Restore_Stdout();
}

void Send_Keys(const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(keys_in, data, left);
    if (n <= 0) std::abort();
    data += n;
    left -= static_cast<std::size_t>(n);
  }
}

// CPU time of the process, user and system.
double Cpu_Seconds() {
  struct rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// ---- One pass of the main loop: the player walks row 1 of area 1 (open from column 1 to 43).
constexpr int Walks = 24;                            // there and back twelve times
constexpr int Keys_Per_Batch = Walk_Length * Walks;  // back at column 1 afterwards

const std::string& Walk_Batch() {
  static const std::string batch = Walk_Keys(Walks);
  return batch;
}

enum class Panels { Hidden, Shown, Shown_Full_Inventory };

void New_Walker(Panels panels) {
  G = GameState{};
  std::strcpy(G.Player_Name, "Bench");
  Level_Select();
  int shown = panels == Panels::Hidden ? 0 : 1;
  G.Show_Item = G.Show_Skill = G.Show_Location = shown;
  if (panels == Panels::Shown_Full_Inventory) {  // the longest items panel there is
    G.pickaxe_answer = G.fishing_pole_answer = G.axe_answer = 1;
    for (int kind = 0; kind < Item_Count; ++kind) G.Carried[kind] = 1'000'000'000;
  }
}

// Keys_Per_Batch + 1 passes: one per key, and the last that reads Escape.
void Walk_One_Batch() {
  Send_Keys(Walk_Batch());
  G.Game_Running = true;
  Game_Mechanics();
}

void BM_Pass(benchmark::State& state, Panels panels, const char* name) {
  New_Walker(panels);
  Silence_Stdout();
  Walk_One_Batch();  // the first screen is drawn and every buffer has its size
  long allocations_before = allocation_count();
  long writes_before = console::testing::writes();
  double cpu_before = Cpu_Seconds();
  for (auto _ : state) Walk_One_Batch();
  double cpu = Cpu_Seconds() - cpu_before;
  long allocated = allocation_count() - allocations_before;
  long writes = console::testing::writes() - writes_before;
  Restore_Stdout();

  const long passes = static_cast<long>(state.iterations()) * (Keys_Per_Batch + 1);
  state.SetItemsProcessed(passes);
  state.counters["per_pass"] =
      benchmark::Counter(Keys_Per_Batch + 1, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocated);
  state.counters["writes_per_pass"] =
      static_cast<double>(writes - static_cast<long>(state.iterations())) /
      static_cast<double>(passes);
  if (G.x != 1 || G.y != 1) return targets::Fail(state, name, "the walk went astray");
  if (allocated != 0)
    return targets::Fail(state, name,
                         "a pass allocated: " + std::to_string(allocated) +
                             " operator new calls in " + std::to_string(passes) + " passes");
  // One write per pass, and one for the quit question that ends each batch.
  const long questions = static_cast<long>(state.iterations());
  if (writes != passes + questions)
    return targets::Fail(state, name,
                         std::to_string(writes) + " writes for " + std::to_string(passes) +
                             " passes and " + std::to_string(questions) + " quit questions");
  // CPU time, user and system (the write included): other work on the machine does not count.
  double us = cpu * 1e6 / static_cast<double>(passes);
  char what[64];
  std::snprintf(what, sizeof what, "%.2f us CPU per pass, under %.0f", us, Pass_Target_Us);
  if (panels == Panels::Shown_Full_Inventory)
    state.SetLabel(what + std::string(": the worst case, no target"));
  else
    targets::Check_Time(state, name, us < Pass_Target_Us, what);
}
BENCHMARK_CAPTURE(BM_Pass, panels_hidden, Panels::Hidden, "BM_Pass/panels_hidden");
BENCHMARK_CAPTURE(BM_Pass, panels_shown, Panels::Shown, "BM_Pass/panels_shown");
BENCHMARK_CAPTURE(BM_Pass, panels_shown_full_inventory, Panels::Shown_Full_Inventory,
                  "BM_Pass/panels_shown_full_inventory");

// ---- Decoding keys: every kind of key, as a terminal sends them.
struct KeyBytes {
  const char* bytes;
  console::Key key;
};

using console::Key;
constexpr KeyBytes Key_Mix[] = {
    {"\x1b[A", {Key::Up}},   {"\x1bOB", {Key::Down}},     {"\x1b[C", {Key::Right}},
    {"\x1b[D", {Key::Left}}, {"\t", {Key::Tab}},          {"q", Key::of('q')},
    {"W", Key::of('W')},     {"e", Key::of('e')},         {"\x1b", {Key::Escape}},
    {"x", Key::of('x')},     {"\x1b[1;5C", {Key::Other}}, {"7", Key::of('7')},
};
constexpr int Key_Mix_Rounds = 100;
constexpr int Keys_Per_Decode = Key_Mix_Rounds * static_cast<int>(std::size(Key_Mix));

void BM_Decode_Keys(benchmark::State& state) {
  std::string bytes;
  for (int round = 0; round < Key_Mix_Rounds; ++round)
    for (const KeyBytes& key : Key_Mix) bytes += key.bytes;
  long wrong = 0;
  for (auto _ : state) {
    Send_Keys(bytes);
    for (int round = 0; round < Key_Mix_Rounds; ++round)
      for (const KeyBytes& key : Key_Mix) {
        wrong += console::wait_key() != key.key;
      }
  }
  state.SetItemsProcessed(static_cast<long>(state.iterations()) * Keys_Per_Decode);
  state.counters["per_key"] = benchmark::Counter(
      Keys_Per_Decode, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  if (wrong)
    targets::Fail(state, "BM_Decode_Keys", std::to_string(wrong) + " keys decoded wrongly");
}
BENCHMARK(BM_Decode_Keys);

// ---- A timed wait of five seconds on the real clock: it must sleep, not spin.

void BM_Pause_Cpu(benchmark::State& state) {
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double cpu_before = Cpu_Seconds();
    auto start = std::chrono::steady_clock::now();
    console::pause(5);
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu = Cpu_Seconds() - cpu_before;
  }
  state.counters["cpu_ms"] = cpu * 1e3;
  state.counters["wall_s"] = wall;
  if (wall <= 4.0 || wall > 5.1)
    return targets::Fail(state, "BM_Pause_Cpu", "pause(5) did not last 4 to 5 seconds");
  char what[64];
  std::snprintf(what, sizeof what, "%.3f ms CPU in pause(5), under %.0f", cpu * 1e3,
                Pause_Cpu_Target_Ms);
  targets::Check_Time(state, "BM_Pause_Cpu", cpu * 1e3 < Pause_Cpu_Target_Ms, what);
}
BENCHMARK(BM_Pause_Cpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ---- A key wait with no key for two seconds: it must block, not poll.
void BM_Key_Wait_Cpu(benchmark::State& state) {
  double cpu = 0;
  bool right_key = true;
  for (auto _ : state) {
    std::thread player([] {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      Send_Keys("q");
    });
    double cpu_before = Cpu_Seconds();
    console::Key key = console::wait_key();
    cpu = Cpu_Seconds() - cpu_before;
    right_key = right_key && key == console::Key::of('q');
    player.join();
  }
  state.counters["cpu_ms"] = cpu * 1e3;
  if (!right_key) return targets::Fail(state, "BM_Key_Wait_Cpu", "the key wait read another key");
  char what[64];
  std::snprintf(what, sizeof what, "%.3f ms CPU in a 2 s key wait, under %.0f", cpu * 1e3,
                Pause_Cpu_Target_Ms);
  targets::Check_Time(state, "BM_Key_Wait_Cpu", cpu * 1e3 < Pause_Cpu_Target_Ms, what);
}
BENCHMARK(BM_Key_Wait_Cpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// ---- The experience rule, with the amounts that actions give (1 to 17).
void BM_Add_Experience(benchmark::State& state) {
  int level = 1, experience = 0, needed = 8, amount = 0;
  for (auto _ : state) {
    amount = amount % 17 + 1;
    Add_Experience(level, experience, needed, amount);
    benchmark::DoNotOptimize(level);
    benchmark::DoNotOptimize(experience);
    benchmark::DoNotOptimize(needed);
    if (level >= 100) level = 1, experience = 0, needed = 8;
  }
}
BENCHMARK(BM_Add_Experience);

// ---- Save and load, in a folder of their own.
void BM_Save_Load(benchmark::State& state) {
  char folder[] = "/tmp/ferrowmoor-bench-XXXXXX";
  if (!::mkdtemp(folder)) return targets::Fail(state, "BM_Save_Load", "no temporary folder");
  char home[4096];
  if (!::getcwd(home, sizeof home) || ::chdir(folder) != 0)
    return targets::Fail(state, "BM_Save_Load", "cannot chdir");
  G = GameState{};
  std::strcpy(G.Player_Name, "Bench");
  for (int kind = 0; kind < Item_Count; ++kind) G.Carried[kind] = G.Banked[kind] = kind * 1000;
  long failed = 0;
  for (auto _ : state) {
    failed += !Save();
    G.Carried[Tin_Ore] = 0;
    failed += !Load();
    failed += G.Carried[Tin_Ore] != Tin_Ore * 1000;
  }
  ::unlink("Save.txt");
  if (::chdir(home) != 0 || ::rmdir(folder) != 0)
    return targets::Fail(state, "BM_Save_Load", "cannot clean up");
  if (failed)
    targets::Fail(state, "BM_Save_Load", std::to_string(failed) + " failed saves or loads");
}
BENCHMARK(BM_Save_Load)->Unit(benchmark::kMicrosecond);

// ---- The guide's level page, written to /dev/null.
void BM_Level_Up(benchmark::State& state) {
  Silence_Stdout();
  for (auto _ : state) {
    Level_Up();
    console::flush();
  }
  Restore_Stdout();
}
BENCHMARK(BM_Level_Up)->Unit(benchmark::kMicrosecond);

// ---- The pager: a drawing of a message history of 2000 lines, each at another place of it. At
// one width only the rows shown are wrapped; where the width changes at every drawing (a window
// being resized) the whole page is wrapped again. None allocates, the first one included.
void BM_Pager_Drawing(benchmark::State& state, bool resized, const char* name) {
  Pager history;
  std::string line;
  for (int i = 0; i < 2000; ++i) {
    line = "Line " + std::to_string(i) + ":";
    for (int word = 0; word < i % 23; ++word) line += " a word";
    history.add(line);
  }
  const int columns[] = {80, 47}, rows[] = {24, 39};
  screen::Grid grid;
  for (int size : {0, 1}) grid.reset(columns[size], rows[size]);  // as the console's, sized
  // Counted from the page's first drawing: its rows are worked out in room it already has.
  long allocations_before = allocation_count();
  int drawings = 0;
  for (auto _ : state) {
    const int size = resized ? drawings % 2 : 0;
    history.top = static_cast<std::size_t>(drawings++) * 997 % history.text.size();
    grid.reset(columns[size], rows[size]);
    lay_out_pager(history, console::Page{}, grid);
    benchmark::DoNotOptimize(grid.at(0, 0));
  }
  long allocated = allocation_count() - allocations_before;
  state.counters["allocations"] = static_cast<double>(allocated);
  if (allocated != 0)
    targets::Fail(state, name,
                  "a drawing allocated: " + std::to_string(allocated) + " operator new calls in " +
                      std::to_string(drawings) + " drawings");
}
BENCHMARK_CAPTURE(BM_Pager_Drawing, one_width, false, "BM_Pager_Drawing/one_width")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Pager_Drawing, width_changed, true, "BM_Pager_Drawing/width_changed")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  Take_Over_Standard_Input();
  Settle_Console_On_Pipes();
  targets::Read_Flags(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return targets::Report();
}
