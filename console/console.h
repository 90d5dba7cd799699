// The console: the only code that touches the terminal, the clock, files' durability and the
// random generator. Both programs talk to the player through these free functions and nothing
// else. A portable core (this folder) calls down into one platform's terminal and files. The
// platform files include the headers they implement (backend.h, the files' functions here, the
// tests' seam in testing.h), so those includes point up; every call runs down, and nothing in
// platform/ calls the core.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "screen/palette.h"

namespace screen {
class Grid;
}  // namespace screen

namespace console {

// A key the player pressed. The console names the keys a terminal sends as sequences (and Tab,
// Escape); every other key is the byte it types, which each program maps to its own commands.
struct Key {
  enum Name : unsigned char {
    None,  // no key: the input has ended, or no key ended an answer
    Byte,  // a key that types `byte`: a letter, a digit, Space, Enter, a control, a character's
           // first byte
    Up,
    Down,
    Right,
    Left,
    Home,
    End,
    Page_Up,
    Page_Down,
    Tab,
    Escape,
    Other,  // off the full screen, any other key sent as a sequence: F1, an arrow with Ctrl, ...
    // The mouse, on a full screen that asked for clicks: a left button's press at the window cell
    // (`column`, `row`), counted from 0; the wheel turned up or down (a swipe on a phone).
    Click,
    Scroll_Up,
    Scroll_Down,
    // Inside the console only, on the full screen: what is no key (a sequence the console names
    // no key for, a reply of the terminal's, a mouse report not acted on).
    Ignored,
  };
  Name name = None;
  unsigned char byte = 0;
  short column = 0, row = 0;  // a click's cell

  // The key that types `c`.
  static constexpr Key of(char c) { return {Byte, static_cast<unsigned char>(c)}; }
  constexpr bool operator==(const Key& other) const {
    return name == other.name && byte == other.byte && column == other.column && row == other.row;
  }
  constexpr bool operator!=(const Key& other) const { return !(*this == other); }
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

// What a question offers, as the program says where it asks. The console reads the answer as the
// offer says and hands the offer on to the program's view with the page (Page::asked), so that the
// view can name what answers it; it knows no question.
struct Offer {
  enum Kind : unsigned char {
    Number,   // a whole number, typed and ended with Enter; Escape answers 0
    One_Key,  // a whole number of one digit: a digit key answers at once; Escape answers 0
    Word,     // a word, typed and ended with Enter; Escape does nothing
    Any_Key,  // any one key
  };
  Kind kind = Number;
  unsigned short digits = 0;  // the one-digit answers offered: bit d for the digit d
  unsigned char note = 0;     // the program's own word to its view: the console passes it on

  // A number whose offered answers are those added: one key while each is a single digit, typed
  // once one is not.
  static constexpr Offer answers(std::initializer_list<int> offered, unsigned char note = 0) {
    Offer offer{One_Key, 0, note};
    for (int answer : offered) offer.add(answer);
    return offer;
  }
  constexpr Offer& add(int answer) {
    if (answer >= 0 && answer <= 9)
      digits = static_cast<unsigned short>(digits | 1u << answer);
    else if (kind == One_Key)
      kind = Number;
    return *this;
  }
  constexpr bool offers(int digit) const {
    return digit >= 0 && digit <= 9 && (digits >> digit & 1u) != 0;
  }
};

// Every ink in the terminal's own colour.
inline constexpr screen::Colour No_Inks[screen::Max_Inks] = {};

// What the program printed on the page, as its view lays it out.
struct Page {
  // Printed since the screen was last cleared (or the model shown); while an answer is typed, it
  // ends with the answer.
  std::string_view text;
  // An answer is being typed: the cursor belongs after the text.
  bool answering = false;
  // The question open, as the program offered it; null while none is.
  const Offer* asked = nullptr;
  // The colour of each ink of the program's palette on this terminal (see use_palette):
  // screen::Max_Inks of them.
  const screen::Colour* inks = No_Inks;
};
// Lays out a page of text on `grid`, already reset to the window's size. Runs on every drawing:
// it must not allocate.
using PageView = void (*)(const Page& page, screen::Grid& grid);

// What Ctrl-D typed on an empty answer does on the full screen.
enum class CtrlD {
  Ignored,     // a key the program does not use, as Ctrl-S is
  Ends_Input,  // the end of the input, as at the start of a terminal's line
};

// The full screen, where there is one: `view` lays out the pages that show no model, an answer
// keeps at least `answer_columns` columns however little room its question leaves, and Ctrl-D does
// as `ctrl_d` says. With `clicks` the terminal is asked to report mouse clicks and the wheel, as
// keys.
void use_full_screen(PageView view, int answer_columns, CtrlD ctrl_d = CtrlD::Ignored,
                     bool clicks = false);
// Line mode on any terminal, for a player who asks for it (a screen reader, the terminal's own
// scrollback): standard output is taken for a terminal that obeys no escape sequence, as a dumb one
// is: no full screen, no clear, no sequence at all, answers read a line at a time, as on a pipe. A
// program asks for it once, after start(), in place of use_full_screen.
void use_line_mode();

// The program's palette, for the full screen it asks for next. The console chooses each ink's
// colour for the terminal (by screen/palette.h's rule, from how many colours the terminal has and
// the background they stand on) and hands the colours to the views with each page; every ink in
// the terminal's own colour where the terminal shows none, or NO_COLOR is set and not empty. It
// chooses again, and draws anew, when it learns more of the terminal's colours.
void use_palette(const screen::Shade* palette, std::size_t rows);
template <std::size_t N>
void use_palette(const screen::Shade (&palette)[N]) {
  use_palette(palette, N);
}

// Whether the full screen is on.
bool full_screen();
// The window's size at the last drawing; false when the full screen is off.
bool window_size(int& columns, int& rows);

// From now until the next clear_screen, the page shows `model`, laid out by `View` (a function of
// the model, the page and the grid that must not allocate), with what is printed after this call
// as the page's text (what was printed on the page before is dropped). The full screen lays the
// model out again whenever the window changes: it must live, unchanged, while the page shows it
// (show it again after a change). Does nothing off the full screen.
template <auto View, class Model>
void show(const Model& model);

// show's half that knows no type of model.
using ModelView = void (*)(const void* model, const Page& page, screen::Grid& grid);
void show_model(const void* model, ModelView view);

template <auto View, class Model>
void show(const Model& model) {
  show_model(&model, [](const void* shown, const Page& page, screen::Grid& grid) {
    View(*static_cast<const Model*>(shown), page, grid);
  });
}

// ---- Input. One byte stream, one buffer, shared by keys, numbers and words.

// Waits for one key (raw mode on a terminal, only for the wait) and gives it; None at the end of
// input.
Key wait_key();
// On the full screen: a key pressed within `ms` milliseconds, or None when none was (and at the
// end of input). Unlike pause, it drops nothing: a key typed during the wait is the one given.
// Elsewhere as wait_key.
Key wait_key_within(int ms);
// How many times so far the program was stopped (Ctrl-Z, say) and continued: what goes on over
// several waits (travel) ends when it changes, as at a key.
long stops();
// A whole number; 0 for anything that is not a 32-bit whole number, and at the end of input. On
// the full screen it is read as `offer` says: typed, or one key. Escape answers 0 there, as its
// byte does on a pipe. A one-key answer echoes, and the Enter typed after it by habit is dropped
// wherever it comes next: it is no key, no answer. Elsewhere the offer changes nothing.
int read_int(const Offer& offer = {});
// An answer, or the key that ended it.
struct Answer {
  int number = 0;
  Key key;  // None when a number was answered
};
// As read_int, but on the full screen a key that `ends` says yes to, pressed while the answer is
// typed, ends the read at once, with no number. Elsewhere read_int, byte for byte, and no key.
Answer read_int_or_key(const Offer& offer, bool (*ends)(Key key));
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

// Text from outside the program (a path, a program's name, an argument, the environment) as it
// may be shown: each control character (C0, DEL, and C1 as the UTF-8 of U+0080 to U+009F) as one
// '?', so that none reaches the terminal; every other byte, a stray one too, as it stands. The one
// rule for control characters, which keep_word follows too.
std::string printable(std::string_view text);

// ---- When the program is ended from outside. On the full screen, while a program holds its
// endings, what would end it from outside, or leave it without a terminal, does not end it at
// once: a hangup (the terminal closed or its connection lost: SIGHUP, or its input ended, which
// Ctrl-D never does there; a console window closed), a request to end (SIGTERM), an output that
// can no longer be written. The read or wait in progress, or the next one, throws Ended instead
// (a timed wait is cut short), once; the program puts its things in order, leaves main through
// finish, and is ended there as the ending would have ended it. Ctrl-C still ends it at once.
// Off the full screen nothing changes.
struct Ended {};
void hold_endings(bool held);
// The end of a program's main, with its exit status: the full screen left and the output flushed,
// then a program whose held ending was a signal is ended by that signal.
int finish(int status);

// ---- Time. One clock for reading the time and for waiting on it.
long long now_seconds();
// Waits until the seconds clock has moved on by `seconds`: it ends when the clock in whole
// seconds reaches the start second plus `seconds`, sleeping meanwhile.
void pause(int seconds);

// ---- Files. Replaces the file at `path` with `contents`, durably: the old file stays whole
// until the new one is complete on disk, and the new one keeps its permission bits, with its
// owner's leave to read and write it added. A link at `path` is replaced, not followed (see
// link_target). Only a regular file is replaced: false, and nothing done, when anything else (a
// device, a FIFO, a socket) is there, or on failure.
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
// anew from the command line in UTF-16, since argv holds them in the system's code page. Each
// platform's files define it.
std::vector<std::string> arguments(int argc, char* argv[]);

// ---- Random numbers: never negative.
void seed(unsigned value);
int draw();

}  // namespace console
