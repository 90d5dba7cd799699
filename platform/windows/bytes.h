// What the Windows backend turns into the byte protocol and back: key records of the console
// input into the bytes a POSIX terminal sends for the same key, the console's lines into UTF-8,
// and the save file's line ends. No Windows header here, so that the tests check these
// translations on every platform.
#pragma once

#include <string>
#include <string_view>

namespace console::windows {

// The fields of a console key record that matter here.
struct KeyRecord {
  bool down = true;
  unsigned short virtual_key = 0;
  char16_t character = 0;  // UTF-16 unit; 0 when the key types nothing
  unsigned short repeat = 1;
  bool shift = false, alt = false, ctrl = false;
};

// Turns key records into bytes, one record at a time: key releases and modifier keys alone give
// nothing (but the release of Alt that brings a character typed by its number), a character key its
// UTF-8 bytes (Enter a line end, Backspace DEL, as a raw POSIX terminal gives them), arrows and the
// other special keys their escape sequences.
class KeyBytes {
 public:
  std::string operator()(const KeyRecord& key);

 private:
  char16_t high_surrogate_ = 0;  // the first half of a character beyond the 16-bit range
};

// The fields of a console mouse record that matter here: the cell (from 0), the buttons held
// (bit 0 the left one; the high 16 bits the wheel's turn, forward when positive), and the kind of
// event (0 a button pressed or let go, 1 a move, 2 a double click, 4 the wheel).
struct MouseRecord {
  short column = 0, row = 0;
  unsigned long buttons = 0, flags = 0;
};

// Turns mouse records into the SGR reports a terminal sends for them: the left button's press
// and release, and the wheel; a move gives nothing.
class MouseBytes {
 public:
  std::string operator()(const MouseRecord& mouse);

 private:
  bool left_held_ = false;
};

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8(std::u16string_view text);

// What the console's line input gave, as a POSIX terminal gives it: CR LF becomes LF.
std::string line_bytes(std::u16string_view line);

// The text with each LF that no CR precedes written as CR LF.
std::string with_crlf(std::string_view text);

}  // namespace console::windows
