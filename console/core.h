// Inside the console: the core's one state, and what its units (output, input, reads,
// line_editing, full_screen, clock, random) ask of each other. The tests' seam reaches it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "screen/grid.h"

namespace console {

// The output buffer: everything printed since the last write. On the full screen it holds the
// page's text instead, which each drawing lays out.
struct OutputBuffer {
  std::string text;
  long writes = 0;
  // Set once the output could not be written: nobody reads it any more.
  bool closed = false;
  // A console cleared through its own call: the clear waits for the next write.
  bool clear_pending = false;
  // The program asked for line mode: a terminal is taken for one that obeys no escape sequence.
  bool line_mode = false;
};

// One byte stream, one buffer, shared by keys, numbers and words.
struct InputBuffer {
  std::vector<unsigned char> bytes;
  std::size_t pos = 0, length = 0;  // the next byte to read, and the end of those read in
  bool ended = false;
  // The length of the line being read, counted up to bytes[line_counted]. A key wait starts the
  // count anew, so that keys typed without a line end never add up to a line.
  std::size_t line_length = 0, line_counted = 0;
  // Set by a number or word read: the next key wait first drops the rest of that answer's line.
  bool after_answer = false;
  // Set by a one-key answer on the full screen: the Enter typed after it by habit, when it is the
  // next key, is no key.
  bool enter_after_key = false;
  // The input ended at an endless line on the full screen: told once the screen is left.
  bool endless_line_untold = false;
};

// The full screen (a program on a terminal). What was printed since the screen was cleared stays
// in the output buffer as the page's text; a drawing lays the page out on a grid of the window's
// size through the program's view and shows it with the grid drawn before.
struct FullScreen {
  bool on = false;
  PageView page_view = nullptr;
  int answer_columns = 0;  // the least an answer keeps
  CtrlD ctrl_d = CtrlD::Ignored;
  bool mouse = false;           // the terminal was asked to report clicks and the wheel
  const void* model = nullptr;  // shown by model_view above the page's text, or none
  ModelView model_view = nullptr;
  backend::Output output;
  bool colour = false;
  // The terminal's colours (no depth where colour is off), the program's palette and each ink's
  // colour chosen from it for them.
  screen::TerminalColours colours;
  const screen::Shade* palette = nullptr;
  std::size_t palette_rows = 0;
  screen::Colour inks[screen::Max_Inks] = {};
  bool answering = false;  // an answer is being typed at the end of the text
  bool asking = false;     // a question is being read, offering `asked`
  bool changed = true;     // the page changed since it was last drawn
  bool whole = true;       // the window must be drawn whole: first, after a resize or a continue
  Offer asked;
  int columns = 0, rows = 0;
  screen::Grid grids[2];  // what the window shows, and the next drawing
  int shown = 0;
  std::string drawing;         // a drawing's bytes for a terminal: one write each
  bool keep_drawings = false;  // a test asked for every grid shown
  std::vector<screen::Grid> drawings;
};

// The endings from outside that the program holds (see hold_endings).
struct Endings {
  bool held = false;
  bool thrown = false;  // one was thrown: the program is ending
};

// Everything the core keeps, reset at once for a test.
struct Core {
  OutputBuffer out;
  InputBuffer in;
  FullScreen full;
  Endings endings;
  std::uint64_t random_state = 0;

  Core();
};
extern Core core;

// ---- output.cpp
// At exit, after the full screen was left: what is still to print, and what was kept to say until
// then.
void finish_output();
// Writes `size` bytes in one write, counted; once the output failed, nothing more.
void write_out(const char* data, std::size_t size);
// The output can no longer be written: the program ends as at the end of input.
void output_failed();
// The input ends here for good: what is left of it is never read.
void end_input();
// Says on standard error that the input ended at a line too long to be an answer.
void tell_endless_line();

// ---- input.cpp
// The bytes that came and are not read yet; `size` of them cut out from `at` on.
std::string_view unread();
void cut_unread(std::size_t at, std::size_t size);
// Reads what has come behind the unread bytes, without drawing or waiting: call it once a byte
// is there. False at the end of input.
bool take_arrived();
// The byte `ahead` places past the read position, or -1 when the input ends first.
int peek(std::size_t ahead = 0);
// The next byte, taken; -1 at the end of input.
int next();
void skip_spaces();
// Drops the rest of the line, its line end included.
void drop_line();
// Drops every key that has come and was not read yet, each whole: a sequence is never cut in two
// (a reply of the terminal's among them is heard).
void drop_come();
// A key wait starts the line count anew, so that keys typed without a line end never add up to a
// line.
void start_key();

// Reads one key; None at the end of input. On the full screen, Ignored for a sequence that is no
// key.
Key decode_key();
// Reads one key, passing over what is no key (the Enter after a one-key answer too), each a key
// wait of its own; None at the end of input.
Key next_key();
// Whether a key decoded is one the program is given: not a sequence that is no key, nor the Enter
// typed by habit after a one-key answer. Any key given ends the wait for that Enter.
bool given(Key key);
// The key of a byte other than ESC.
Key byte_key(int c);

// A whole number read digit by digit, the one rule of the numbers answered: an optional sign,
// then decimal digits, within the 32-bit signed range.
class Int32Parse {
 public:
  void sign(char c) { negative_ = c == '-'; }
  void digit(char c) {
    has_digits_ = true;
    if (magnitude_ <= (1LL << 32)) magnitude_ = magnitude_ * 10 + (c - '0');  // past: too big
  }
  // The number, or false when there was no digit or it does not fit.
  bool value(int& out) const {
    long long v = negative_ ? -magnitude_ : magnitude_;
    if (!has_digits_ || v < -2147483648LL || v > 2147483647LL) return false;
    out = static_cast<int>(v);
    return true;
  }

 private:
  bool negative_ = false, has_digits_ = false;
  long long magnitude_ = 0;
};

inline bool is_blank(int c) {
  return c == ' ' || c == '\t';
}
inline bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
inline bool is_continuation(int c) {
  return c >= 0 && (c & 0xc0) == 0x80;
}

// ---- line_editing.cpp: the reads of the full screen, answers typed into the page.
// Reads an answer into the page, as `offer` says (a Number or a Word), the page showing the offer.
// Gives the answer; at the end of input, what was typed. A key that `ends` says yes to ends it at
// once, with no answer: `ended` is then that key. Escape ends a Number's answer with none.
std::string_view edit_answer(const Offer& offer, bool (*ends)(Key) = nullptr, Key* ended = nullptr);
// The number a typed answer gives: its leading number, the rest of it dropped; 0 when it starts
// with none or the number does not fit.
int typed_number(std::string_view answer);
// A one-key answer, the page showing `offer`: a digit key, echoed, or Escape, which answers 0; a
// key that `ends` says yes to ends it with no answer (`ended` is then that key). Other keys do
// nothing.
int key_answer(const Offer& offer, bool (*ends)(Key) = nullptr, Key* ended = nullptr);
// One key pressed, a typed character all of its bytes.
void typed_any_key();

// ---- full_screen.cpp
// Draws the page when it changed or the window did; writes nothing when the window already shows
// it.
void draw_page();
// A new page: no text, no model.
void clear_page();
// At exit: the last page drawn, then the terminal given back as it was.
void finish_full_screen();
// The colours the full screen draws in: the terminal's, none when NO_COLOR (null when unset) is set
// and not empty.
screen::Depth colours_wanted(const char* no_color, screen::Depth terminal);
// A reply of the terminal's that came after the wait for it (what stands between its ESC ] and
// its end): the terminal's background learnt late recolours the screen.
void heard_reply(std::string_view body);
// The grid the window shows: the last one drawn.
const screen::Grid& shown_grid();
// Throws Ended when the program holds its endings and one came: each read and wait calls it
// before it blocks and whenever it wakes.
void end_if_ended();

}  // namespace console
