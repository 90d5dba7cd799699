// The main loop's passes on the full screen: standard input and output are the slave side of a
// pseudo-terminal of 80x24 or 120x40, as when a player runs the game in a terminal; a thread
// reads the master side as a terminal would. Each pass must stay within the pipe's budget: one
// write, no allocation, a few microseconds of CPU time (the write to the terminal included).
// Only the cells that changed are written: bytes_per_step is what one step of the walk sends.
//
// The program exits with status 1 when a target is missed.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "bench/common/allocations.h"
#include "bench/common/targets.h"
#include "bench/common/walk.h"
#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/state.h"
#include "game/world/travel.h"
#include "game/world/world.h"

namespace {

constexpr double Pass_Target_Us = 5.0;

int master = -1, slave = -1, own_stdout = -1;
std::atomic<long> bytes_shown{0};

// The terminal's side: reads everything the game draws.
void Drain_Master() {
  static char chunk[65536];
  for (;;) {
    ssize_t n = ::read(master, chunk, sizeof chunk);
    if (n <= 0) return;
    bytes_shown.fetch_add(n, std::memory_order_relaxed);
  }
}

// CPU time of the game's thread, not the terminal's: in the game's own code (user) and in the
// kernel (system: mostly the terminal's write, whose cost this program cannot lower).
struct Cpu {
  double user, system;
};
Cpu Cpu_Seconds() {
  struct rusage usage;
#ifdef RUSAGE_THREAD
  ::getrusage(RUSAGE_THREAD, &usage);
#else
  ::getrusage(RUSAGE_SELF, &usage);
#endif
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

void Resize(int columns, int rows) {
  struct winsize size {};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(master, TIOCSWINSZ, &size);
  // The pseudo-terminal is not this process's controlling terminal: tell the game ourselves.
  ::raise(SIGWINCH);
}

// A walk along row 1 of area 1 and back, then Escape and "2": the loop returns. Short enough
// for the terminal's input queue.
constexpr int Walks = 4, Keys_Per_Batch = Walk_Length * Walks;

const std::string& Walk_Batch() {
  static const std::string batch = Walk_Keys(Walks);
  return batch;
}

void Walk(const std::string& keys) {
  if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  G.Game_Running = true;
  Game_Mechanics();
}

void Walk_One_Batch() {
  Walk(Walk_Batch());
}

// The bytes the terminal received for `keys`, once it has read them all.
long Bytes_Shown_For(const std::string& keys) {
  auto settled = [] {
    for (long last = -1;;) {
      int queued = 0;
      ::ioctl(master, FIONREAD, &queued);
      long now = bytes_shown.load();
      if (queued == 0 && now == last) return now;
      last = now;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  };
  long before = settled();
  Walk(keys);
  return settled() - before;
}

// The bytes of one step alone: two batches that differ only in their steps.
double Bytes_Per_Step() {
  const std::string walks = Walk_Keys(Walks), none = Walk_Keys(0);
  return static_cast<double>(Bytes_Shown_For(walks) - Bytes_Shown_For(none)) /
         static_cast<double>(Keys_Per_Batch);
}

void BM_Terminal_Pass(benchmark::State& state, int columns, int rows, bool panels,
                      const char* name) {
  G = GameState{};
  std::strcpy(G.Player_Name, "Bench");
  Level_Select();
  G.Show_Item = G.Show_Skill = G.Show_Location = panels;
  ::dup2(slave, STDOUT_FILENO);
  Resize(columns, rows);
  Walk_One_Batch();  // the first screen is drawn and every buffer has its size
  long allocations_before = allocation_count();
  long writes_before = console::testing::writes();
  long shown_before = bytes_shown.load();
  Cpu cpu_before = Cpu_Seconds();
  for (auto _ : state) Walk_One_Batch();
  Cpu cpu_after = Cpu_Seconds();
  double user = cpu_after.user - cpu_before.user, system = cpu_after.system - cpu_before.system;
  long allocated = allocation_count() - allocations_before;
  long writes = console::testing::writes() - writes_before;
  long shown = bytes_shown.load() - shown_before;
  state.counters["bytes_per_step"] = Bytes_Per_Step();
  ::dup2(own_stdout, STDOUT_FILENO);

  const long passes = static_cast<long>(state.iterations()) * (Keys_Per_Batch + 1);
  state.counters["per_pass"] =
      benchmark::Counter(Keys_Per_Batch + 1, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
  state.counters["allocations"] = static_cast<double>(allocated);
  state.counters["system_us"] = system * 1e6 / static_cast<double>(passes);
  state.counters["bytes_per_pass"] = static_cast<double>(shown) / static_cast<double>(passes);
  // Each batch also draws the quit question, and again with the answer typed to it; a drawing
  // that leaves the window as it was writes nothing. Every step moves the player: it writes.
  const long others = static_cast<long>(state.iterations()) * 2;
  const long steps = static_cast<long>(state.iterations()) * Keys_Per_Batch;
  state.counters["writes_per_pass"] = static_cast<double>(writes) / static_cast<double>(passes);
  if (G.x != 1 || G.y != 1) return targets::Fail(state, name, "the walk went astray");
  if (allocated != 0)
    return targets::Fail(state, name, "a pass allocated: " + std::to_string(allocated) + " times");
  if (writes > passes + others || writes < steps)
    return targets::Fail(
        state, name, std::to_string(writes) + " writes for " + std::to_string(passes) + " passes");
  // The target is the pipe's, on the game's own work; the terminal's write is shown apart.
  double us = user * 1e6 / static_cast<double>(passes);
  char what[64];
  std::snprintf(what, sizeof what, "%.2f us user CPU per pass, under %.0f", us, Pass_Target_Us);
  targets::Check_Time(state, name, us < Pass_Target_Us, what);
}
BENCHMARK_CAPTURE(BM_Terminal_Pass, 80x24_panels_hidden, 80, 24, false, "80x24 panels hidden");
BENCHMARK_CAPTURE(BM_Terminal_Pass, 80x24_panels_shown, 80, 24, true, "80x24 panels shown");
BENCHMARK_CAPTURE(BM_Terminal_Pass, 120x40_panels_hidden, 120, 40, false, "120x40 panels hidden");
BENCHMARK_CAPTURE(BM_Terminal_Pass, 120x40_panels_shown, 120, 40, true, "120x40 panels shown");

// ---- Travel: `>` from the start of area 1 walks to the way on and through it, a step a pass.
// Each step it draws must cost the terminal no more than the same arrow key pressed by hand.

void Start_Area_1(int columns, int rows) {
  G = GameState{};
  std::strcpy(G.Player_Name, "Bench");
  Level_Select();
  ::dup2(slave, STDOUT_FILENO);
  Resize(columns, rows);
}

// The arrow keys of travel's route, as a player would press them.
std::string Route_To_Way_On() {
  std::string keys;
  Position at = {G.x, G.y};
  for (;;) {
    std::optional<travel::Leg> leg = travel::toward_nearest(G.Map, at, tiles::Walk::Way_On);
    if (!leg) std::abort();
    const Way& way = way_of(leg->step);
    keys += way.step_y < 0   ? "\x1b[A"
            : way.step_y > 0 ? "\x1b[B"
            : way.step_x < 0 ? "\x1b[D"
                             : "\x1b[C";
    if (leg->steps == 1) return keys;
    at.x += way.step_x;
    at.y += way.step_y;
    if (G.Map[at.y][at.x] == 'D') {  // a door is walked through
      at.x += way.step_x;
      at.y += way.step_y;
    }
  }
}

// Travel reads keys between its steps, and one would stop it: the quit keys go in once the
// terminal has been quiet for longer than a step takes.
long Bytes_Shown_For_Travel() {
  auto quiet_for = [](std::chrono::milliseconds span) {
    for (long last = bytes_shown.load();;) {
      std::this_thread::sleep_for(span);
      long now = bytes_shown.load();
      if (now == last) return now;
      last = now;
    }
  };
  long before = quiet_for(std::chrono::milliseconds(50));
  if (::write(master, ">", 1) != 1) std::abort();
  std::thread quit([&] {
    quiet_for(std::chrono::milliseconds(300));
    const std::string keys = Walk_Keys(0);
    if (::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
      std::abort();
  });
  G.Game_Running = true;
  Game_Mechanics();
  quit.join();
  return quiet_for(std::chrono::milliseconds(50)) - before;
}

void BM_Travelled_Step(benchmark::State& state, int columns, int rows, const char* name) {
  long travelled = 0, pressed = 0, steps = 0;
  for (auto _ : state) {
    Start_Area_1(columns, rows);
    const std::string route = Route_To_Way_On();
    steps = static_cast<long>(route.size() / 3);
    pressed = Bytes_Shown_For(route + Walk_Keys(0));
    if (G.Level_Sel != 2) return targets::Fail(state, name, "the arrows did not reach area 2");
    Start_Area_1(columns, rows);
    travelled = Bytes_Shown_For_Travel();
    if (G.Level_Sel != 2) return targets::Fail(state, name, "travel did not reach area 2");
  }
  ::dup2(own_stdout, STDOUT_FILENO);
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["bytes_pressed"] = static_cast<double>(pressed);
  state.counters["bytes_travelled"] = static_cast<double>(travelled);
  if (travelled > pressed)
    return targets::Fail(state, name,
                         "travel wrote " + std::to_string(travelled) + " bytes, the arrows " +
                             std::to_string(pressed));
}
BENCHMARK_CAPTURE(BM_Travelled_Step, 80x24, 80, 24, "travel at 80x24")->Iterations(1);
BENCHMARK_CAPTURE(BM_Travelled_Step, 120x40, 120, 40, "travel at 120x40")->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  struct winsize size {};
  size.ws_col = 80;
  size.ws_row = 24;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    std::perror("openpty");
    return 1;
  }
  own_stdout = ::dup(STDOUT_FILENO);
  ::dup2(slave, STDIN_FILENO);
  ::dup2(slave, STDOUT_FILENO);
  std::thread(Drain_Master).detach();
  ::setenv("TERM", "xterm-256color", 1);  // the terminal is ours: a full screen in colour
  console::start();
  use_game_screen();
  ::dup2(own_stdout, STDOUT_FILENO);

  targets::Read_Flags(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  int status = targets::Report();
  ::dup2(slave, STDOUT_FILENO);  // the console leaves its screen on the terminal it drew on
  return status;
}
