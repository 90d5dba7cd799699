// The output: everything printed gathers in one buffer, which reaches the terminal in one write
// before every read of input and every wait. On the full screen the buffer is the page's text,
// which the full screen draws instead.
#include <charconv>
#include <cstdlib>

#include "console/core.h"
#include "screen/ansi.h"

namespace console {

void start() {
  backend::start();
  // Run in the other order: the full screen is left before the output is flushed for good.
  std::atexit(finish_output);
  std::atexit(finish_full_screen);
}

void finish_output() {
  flush();
  if (core.in.endless_line_untold) tell_endless_line();
  core.in.endless_line_untold = false;
}

int finish(int status) {
  finish_full_screen();
  finish_output();
  backend::end_as_noted();
  return status;
}

namespace {

// What standard output is, as the program plays on it: in line mode a terminal is taken for one
// that obeys no escape sequence.
backend::Output output_kind() {
  backend::Output output = backend::output();
  if (core.out.line_mode && output.terminal) {
    output.dumb = true;
    output.clear = nullptr;
    output.draw = nullptr;
  }
  return output;
}

}  // namespace

void use_line_mode() {
  core.out.line_mode = true;
}

void put(std::string_view text) {
  core.out.text.append(text);
  core.full.changed = true;
}

void put_number(long long number) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, number);
  core.out.text.append(digits, result.ptr);
  core.full.changed = true;
}

void clear_screen() {
  if (core.full.on) {
    clear_page();
    return;
  }
  backend::Output output = output_kind();
  if (output.clear) {  // what was printed before would be cleared at once
    core.out.text.clear();
    core.out.clear_pending = true;
    return;
  }
  if (output.dumb) return;  // which would print the sequence as text
  // A pipe gets the whole clear, scrollback included; a terminal keeps its scrollback, so that
  // what ran off the top of the window can still be read back.
  put(screen::ansi::Clear_Window);
  if (!output.terminal) put(screen::ansi::Clear_Scrollback);
}

void flush() {
  if (core.full.on) {
    draw_page();
    return;
  }
  std::string& text = core.out.text;
  if (text.empty() && !core.out.clear_pending) return;
  backend::Output output = output_kind();
  if (core.out.clear_pending) {
    core.out.clear_pending = false;
    if (!core.out.closed) output.clear();
  }
  if (text.empty()) return;
  if (output.terminal && !output.dumb && !output.clear) {
    text.insert(0, screen::ansi::Sync_Begin);
    text.append(screen::ansi::Sync_End);
  }
  write_out(text.data(), text.size());
  text.clear();
}

}  // namespace console
