// The core's one state, and what every unit of it does to that state: writing the output, ending
// the input.
#include "console/core.h"

#include <cstdio>

namespace console {
namespace {

// The input buffer grows only for a look-ahead past its size (a long run of blanks after an
// answer), up to the longest line.
constexpr std::size_t In_Buffer_Size = 4096;
// Output buffer room for a long frame, so that a pass allocates nothing.
constexpr std::size_t Out_Buffer_Size = 16 * 1024;

}  // namespace

Core core;

Core::Core() {
  out.text.reserve(Out_Buffer_Size);
  in.bytes.resize(In_Buffer_Size);
}

void tell_endless_line() {
  std::fputs("A line of input longer than 1 MB: taken as the end of the input.\n", stderr);
}

void end_input() {
  core.in.ended = true;
  core.in.pos = core.in.length = core.in.line_counted = 0;
}

void output_failed() {
  core.out.closed = true;
  end_input();
}

void write_out(const char* data, std::size_t size) {
  ++core.out.writes;
  if (!core.out.closed && !backend::write_all(data, size)) output_failed();
}
}  // namespace console
