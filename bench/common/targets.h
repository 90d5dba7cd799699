// The targets of a benchmark program: each missed one is told at the end and fails the program
// (exit status 1). A count (allocations, writes, a wrong result) always counts; a time only
// where the machine's speed means something: --counts_only leaves the times unchecked, as CI
// runs the passes once to count their allocations.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <map>
#include <string>

namespace targets {

inline std::map<std::string, std::string> missed;
inline bool times_checked = true;

// Takes --counts_only out of the arguments, before Google Benchmark reads them.
inline void Read_Flags(int& argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--counts_only") == 0)
      times_checked = false;
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
}

// A time against its target: `what` tells the figure and the target.
inline void Check_Time(benchmark::State& state, const std::string& name, bool met,
                       const std::string& what) {
  if (met || !times_checked) {
    missed.erase(name);
    state.SetLabel((met ? "target met: " : "time not checked: ") + what);
  } else {
    missed[name] = what;
    state.SetLabel("TARGET MISSED: " + what);
  }
}

// A count or a result that is wrong.
inline void Fail(benchmark::State& state, const std::string& name, const std::string& why) {
  missed[name] = why;
  state.SkipWithError(why.c_str());
}

// Tells every missed target; the program's exit status.
inline int Report() {
  for (const auto& [name, what] : missed)
    std::cerr << "TARGET MISSED: " << name << ": " << what << "\n";
  return missed.empty() ? 0 : 1;
}

}  // namespace targets
