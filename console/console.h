// The console: the only code that touches the terminal, the clock, files' durability and the
// random generator. Both programs talk to the player through these free functions and nothing
// else. A portable core (core.cpp) stands over one backend per platform (backend.h).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace console {

// Keys are polled by their Windows virtual-key codes, the numbers the game is written in.
enum KeyCode : int {
  Key_Tab = 9,
  Key_Escape = 27,
  Key_Space = 32,
  Key_Page_Up = 33,
  Key_Page_Down = 34,
  Key_End = 35,
  Key_Home = 36,
  Key_Left = 37,
  Key_Up = 38,
  Key_Right = 39,
  Key_Down = 40,
  Key_E = 69,
  Key_Q = 81,
  Key_W = 87,
};

// ---- Start-up. Each program calls it first: the terminal is put back at exit, and a closed
// output is noticed instead of killing the program.
void start();

// ---- Output. Buffered; flushed as one write before every read of input and every wait.
void put(std::string_view text);
void put_number(long long number);

// print("Health: ", 10, "\n") appends every argument in turn: texts as they stand, whole
// numbers in decimal.
template <class... Parts>
void print(const Parts&... parts) {
  auto one = [](const auto& part) {
    if constexpr (std::is_integral_v<std::decay_t<decltype(part)>>)
      put_number(static_cast<long long>(part));
    else
      put(std::string_view(part));
  };
  (one(parts), ...);
}

void clear_screen();
void flush();

// ---- The full screen. A program asks for it once, after start(). When standard input and
// output are a terminal, the console then draws on the alternate screen in raw mode, and each
// time the screen must be drawn (before a read or a wait, after a resize or a continue) it asks
// the program's view to lay out a grid of the window's size; only the cells that changed reach
// the terminal. Answers are read with the console's own line editing: printable characters echo
// (measured in display columns, an answer keeps to its row), Backspace erases one, Ctrl-U all,
// Enter ends an answer that is not blank, arrows and other special keys are dropped. A drawing
// that would leave the window as it is writes nothing. Elsewhere (a pipe, a file) nothing
// changes, not one byte.

// What a view lays out.
struct Page {
  // Printed since the screen was last cleared; while an answer is typed, it ends with the answer.
  std::string_view text;
  // The program holds a frame of its own for this page (hold_frame); `text` follows it.
  bool framed = false;
  // An answer is being typed: the cursor belongs after the text.
  bool answering = false;
};
class Grid;
// Lays out `page` on `grid`, already reset to the window's size. Runs on every drawing: it must
// not allocate.
using View = void (*)(const Page& page, Grid& grid);

// What Ctrl-D typed on an empty answer does on the full screen.
enum class CtrlD {
  Ignored,     // a key the program does not use, as Ctrl-S is
  Ends_Input,  // the end of the input, as at the start of a terminal's line
};

void use_full_screen(View view, CtrlD ctrl_d = CtrlD::Ignored);
// Whether the full screen is on.
bool full_screen();
// The window's size at the last drawing; false when the full screen is off.
bool window_size(int& columns, int& rows);
// Marks the page (until the next clear_screen) as showing the program's own frame, which the
// view draws from the program's data; what is printed after it is the page's text (what was
// printed on the page before it is dropped). Does nothing off the full screen.
void hold_frame();

// ---- Input. One byte stream, one buffer, shared by keys, numbers and words.

// Waits for one key (raw mode on a terminal, only for the wait). False at the end of input.
bool wait_key();
// Whether the last key wait read the key with this Windows code.
bool key_pressed(int code);
// A whole number; 0 for anything that is not a 32-bit whole number, and at the end of input.
int read_int();
// As read_int, but on the full screen one of `keys` (Windows codes) pressed while the answer is
// typed ends the read at once: it gives 0 and key_pressed tells the key. Elsewhere read_int, byte
// for byte, and key_pressed tells no key.
int read_int_or_keys(std::initializer_list<int> keys);
// A read whose value the program never uses ("Press any key to continue..."): on the full
// screen one key press, giving 0; elsewhere a whole number, as read_int.
int read_any_key();
// One word, kept as keep_word keeps it; the rest of the word is dropped.
void read_word(char* out, std::size_t capacity);
// Puts `word` into `out` as a name is kept: at most capacity - 1 bytes of whole characters (a
// malformed byte counts as one), NUL-terminated. A control character (C0, DEL, C1) shows as one
// '?': none ever reaches the terminal.
void keep_word(std::string_view word, char* out, std::size_t capacity);
// True once the input has ended and every byte of it has been read.
bool out_of_input();

// A character of a name as it may be shown: control bytes never reach the terminal, they show
// as '?'.
inline char printable(char c) {
  return static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
}

// A whole number read digit by digit, the one rule for numbers typed and saved: an optional
// sign, then decimal digits, within the 32-bit signed range.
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

// ---- Time. One clock for reading the time and for waiting on it.
long long now_seconds();
// Waits until the seconds clock has moved on by `seconds`: it ends when the clock in whole
// seconds reaches the start second plus `seconds`, sleeping meanwhile.
void pause(int seconds);

// ---- Files. Replaces the file at `path` with `contents`, durably: the old file stays whole
// until the new one is complete on disk, and the new one keeps its permission bits. A link at
// `path` is replaced, not followed (see link_target). Only a regular file is replaced: false,
// and nothing done, when anything else (a device, a FIFO, a socket) is there, or on failure.
bool replace_file(const char* path, std::string_view contents);
// The file that the symbolic link at `path` points to, through any chain of links, whether or
// not that file exists; `path` itself when it is no link, or its links go round in a loop.
std::string link_target(const char* path);

// What reading a file found.
enum class FileRead { Read, Missing, Folder, Not_Regular, Failed };
// Reads at most `limit` bytes of the regular file at `path` into `contents`. Anything else at
// that name (a folder, a FIFO, a device) is not read, and opening it never blocks.
FileRead read_file(const char* path, std::size_t limit, std::string& contents);
// Whether anything (a file, a folder, a link, even a broken one) is at `path`.
bool file_exists(const char* path);
// Gives what is at `path` (a link itself, not what it points to) the name `to` as well, never
// over something already at `to`: false then. `path` may keep its name until a replace_file
// there takes its place.
bool keep_file(const char* path, const char* to);

// What tells one file from another while both exist: the same name may later hold another file.
struct FileIdentity {
  unsigned long long volume = 0, number = 0;
  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && number == other.number;
  }
};
// The identity of what is at `path` (a link itself, not what it points to); false when nothing
// is there or it cannot be told.
bool file_identity(const char* path, FileIdentity& identity);

// The installed game's data folder on POSIX: `$XDG_DATA_HOME/NAME` when that is an absolute
// path, else `$HOME/.local/share/NAME`. When `make`, its missing folders are made (mode 0700,
// never the home folder itself). "" when it cannot be had: no HOME, a relative one, no right to
// make it. Only the installed POSIX game and its tests call it, so only the POSIX files define it.
std::string data_folder(const char* name, bool make);

// ---- The program's arguments in UTF-8, argv[0] first, as main received them; on Windows read
// anew from the command line in UTF-16, since argv holds them in the system's code page.
std::vector<std::string> arguments(int argc, char* argv[]);

// ---- Random numbers: never negative.
void seed(unsigned value);
int draw();

}  // namespace console
