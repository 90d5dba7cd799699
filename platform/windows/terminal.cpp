// The console on Windows. On a console: keys from the console input, each key record turned
// into the bytes a POSIX terminal sends for it, so that the core's one decoder and its line
// editing serve both; the modes and the output code page put back on every exit path. On a pipe
// or a file: plain bytes, as on POSIX.
//
// The full screen is drawn the way Windows consoles have always been drawn, without escape
// sequences: a screen buffer of the game's own is the alternate screen, sized to the window (no
// scroll bars), and each drawing writes the rectangle of cells that changed with one
// WriteConsoleOutputW. A resize arrives as a record in the console input; the size is also
// looked at while waiting, since a console need not report a window that changed alone.
//
// A program that does not ask for the full screen reads answers with the console's own line
// input and echo, the screen is cleared through the console API (the whole buffer filled, the
// cursor home) and each frame written with one WriteConsoleW: no escape sequence reaches the
// console.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console/backend.h"
#include "platform/windows/bytes.h"
#include "platform/windows/cells.h"
#include "screen/grid.h"

namespace console::backend {
namespace {

constexpr DWORD Line_Modes = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;
#ifndef ENABLE_VIRTUAL_TERMINAL_INPUT
constexpr DWORD ENABLE_VIRTUAL_TERMINAL_INPUT = 0x0200;
#endif

// How often a wait looks at the window's size, in milliseconds.
constexpr DWORD Size_Check_Ms = 250;

// The full screen: the buffer the game draws on, and the one that was shown before it (opened
// by name, so that it is that buffer and not whichever is active: wine's standard output
// follows the active buffer).
struct FullScreen {
  volatile LONG on = 0;
  HANDLE buffer = INVALID_HANDLE_VALUE;
  HANDLE before = INVALID_HANDLE_VALUE;
  windows::Palette palette;
  screen::TerminalColours colours;  // its colour table, read as the screen is entered
  DWORD cursor_size = 25;
  // The window's size as last drawn (the buffer is made the same), and whether it moved since.
  int columns = 0, rows = 0;
  bool changed = false;
  bool cursor_shown = true;
  std::vector<CHAR_INFO> cells;  // one drawing's rectangle; grows with the window, never shrinks
};

// The console as this process has it. The control handler's thread reads `full.on` and sets
// `restored`.
struct ConsoleState {
  HANDLE in_handle = INVALID_HANDLE_VALUE;
  HANDLE out_handle = INVALID_HANDLE_VALUE;
  bool checked = false;
  bool in_console = false, out_console = false;
  DWORD original_in_mode = 0, original_out_mode = 0;
  DWORD line_mode = 0;  // answers: the console's line input with echo; Ctrl+C still a signal
  UINT original_output_cp = 0;
  volatile LONG raw_active = 0;
  volatile LONG restored = 0;
  FullScreen full;
  // Bytes already turned from key records or lines but not yet handed to the core.
  std::string pending;
  windows::KeyBytes key_bytes;
  windows::MouseBytes mouse_bytes;
};
ConsoleState state;

void check_console() {
  if (state.checked) return;
  state.checked = true;
  state.in_handle = ::GetStdHandle(STD_INPUT_HANDLE);
  state.out_handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
  state.in_console = ::GetConsoleMode(state.in_handle, &state.original_in_mode) != 0;
  state.out_console = ::GetConsoleMode(state.out_handle, &state.original_out_mode) != 0;
}

// Puts back what start() and enter_screen() changed. Safe to call twice and from the control
// handler's thread. The buffer shown before comes back first: on wine the standard output's
// mode is the active buffer's.
void restore_console() {
  if (::InterlockedExchange(&state.restored, 1) != 0) return;
  if (state.full.on) ::SetConsoleActiveScreenBuffer(state.full.before);
  // Keys the game never read (the rest of a long paste) must not reach the shell after it.
  if (state.full.on && state.in_console) ::FlushConsoleInputBuffer(state.in_handle);
  if (state.in_console) ::SetConsoleMode(state.in_handle, state.original_in_mode);
  if (state.out_console) ::SetConsoleMode(state.out_handle, state.original_out_mode);
  if (state.original_output_cp != 0) ::SetConsoleOutputCP(state.original_output_cp);
}

// Ctrl+C, Ctrl+Break, closing the window, logging off, shutting down: the console is put back,
// then the process ends. Ctrl+C and Ctrl+Break end it here with the status that tells so (as a
// signal's death does on POSIX), whatever the default handling would do; the others go on to it.
BOOL WINAPI on_console_event(DWORD event) {
  restore_console();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ::ExitProcess(STATUS_CONTROL_C_EXIT);
  return FALSE;
}

void restore_at_exit() {
  restore_console();
}

// Clears the console's whole buffer, the cursor at its top left.
void clear_console() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!::GetConsoleScreenBufferInfo(state.out_handle, &info)) return;
  DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  COORD home = {0, 0};
  ::FillConsoleOutputCharacterW(state.out_handle, L' ', cells, home, &done);
  ::FillConsoleOutputAttribute(state.out_handle, info.wAttributes, cells, home, &done);
  ::SetConsoleCursorPosition(state.out_handle, home);
}

// Draws the full screen: the rectangle of cells that changed, in one WriteConsoleOutputW.
bool draw_cells(const screen::Grid& grid, const screen::Grid* before, bool colour) {
  if (!state.full.on || state.restored)
    return true;  // the console is being put back: nothing to draw on
  state.full.palette.colour = colour;
  windows::Rect rect = windows::changed_rect(grid, before);
  // Never past the buffer: the window may have shrunk since the grid was laid out.
  if (rect.bottom >= state.full.rows) rect.bottom = state.full.rows - 1;
  if (rect.right >= state.full.columns) rect.right = state.full.columns - 1;
  if (!rect.empty()) {
    std::size_t size =
        static_cast<std::size_t>(rect.columns()) * static_cast<std::size_t>(rect.rows());
    if (state.full.cells.size() < size) state.full.cells.resize(size);
    CHAR_INFO* cell = state.full.cells.data();
    for (int r = rect.top; r <= rect.bottom; ++r)
      for (int c = rect.left; c <= rect.right; ++c, ++cell) {
        windows::ConsoleCell one = windows::console_cell(grid, r, c, state.full.palette);
        cell->Char.UnicodeChar = static_cast<WCHAR>(one.character);
        cell->Attributes = one.attributes;
      }
    SMALL_RECT region = {static_cast<SHORT>(rect.left), static_cast<SHORT>(rect.top),
                         static_cast<SHORT>(rect.right), static_cast<SHORT>(rect.bottom)};
    if (!::WriteConsoleOutputW(
            state.full.buffer, state.full.cells.data(),
            {static_cast<SHORT>(rect.columns()), static_cast<SHORT>(rect.rows())}, {0, 0}, &region))
      return false;
  }
  bool visible = grid.cursor_visible();
  if (visible)
    ::SetConsoleCursorPosition(state.full.buffer, {static_cast<SHORT>(grid.cursor_column()),
                                                   static_cast<SHORT>(grid.cursor_row())});
  if (visible != state.full.cursor_shown) {
    CONSOLE_CURSOR_INFO cursor = {state.full.cursor_size, visible ? TRUE : FALSE};
    if (::SetConsoleCursorInfo(state.full.buffer, &cursor)) state.full.cursor_shown = visible;
  }
  return true;
}

// Moves up to `capacity` pending bytes into `into`.
std::size_t hand_over(unsigned char* into, std::size_t capacity) {
  std::size_t n = std::min(capacity, state.pending.size());
  std::memcpy(into, state.pending.data(), n);
  state.pending.erase(0, n);
  return n;
}

// The window's size, from the full screen's buffer; false when it cannot be told.
bool screen_window(CONSOLE_SCREEN_BUFFER_INFO& info, int& columns, int& rows) {
  if (!::GetConsoleScreenBufferInfo(state.full.buffer, &info)) return false;
  columns = info.srWindow.Right - info.srWindow.Left + 1;
  rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  return columns > 0 && rows > 0;
}

// Whether the window is no longer as last drawn: another size, or a buffer grown past it.
bool window_moved() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  int columns, rows;
  if (!screen_window(info, columns, rows)) return false;
  return columns != state.full.columns || rows != state.full.rows || info.dwSize.X != columns ||
         info.dwSize.Y != rows || info.srWindow.Left != 0 || info.srWindow.Top != 0;
}

// Makes the buffer exactly the window, its top left corner the buffer's: no scroll bars, and
// every cell drawn is in view. Notes the size the next drawing has.
void fit_buffer_to_window() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  int columns, rows;
  if (!screen_window(info, columns, rows)) return;
  if (info.srWindow.Left != 0 || info.srWindow.Top != 0) {
    SMALL_RECT at_origin = {0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    ::SetConsoleWindowInfo(state.full.buffer, TRUE, &at_origin);
  }
  if (info.dwSize.X != columns || info.dwSize.Y != rows)
    ::SetConsoleScreenBufferSize(state.full.buffer,
                                 {static_cast<SHORT>(columns), static_cast<SHORT>(rows)});
  state.full.columns = columns;
  state.full.rows = rows;
}

// Turns the waiting input records into bytes, and notes a resize; false when the console input
// failed.
bool take_records() {
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (!::ReadConsoleInputW(state.in_handle, records, 64, &count)) return false;
  for (DWORD i = 0; i < count; ++i) {
    if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT && state.full.on && window_moved())
      state.full.changed = true;
    if (records[i].EventType == MOUSE_EVENT) {
      const MOUSE_EVENT_RECORD& m = records[i].Event.MouseEvent;
      state.pending += state.mouse_bytes(
          {m.dwMousePosition.X, m.dwMousePosition.Y, m.dwButtonState, m.dwEventFlags});
      continue;
    }
    if (records[i].EventType != KEY_EVENT) continue;
    const KEY_EVENT_RECORD& k = records[i].Event.KeyEvent;
    windows::KeyRecord key;
    key.down = k.bKeyDown != 0;
    key.virtual_key = k.wVirtualKeyCode;
    key.character = static_cast<char16_t>(k.uChar.UnicodeChar);
    key.repeat = k.wRepeatCount;
    key.shift = (k.dwControlKeyState & SHIFT_PRESSED) != 0;
    key.alt = (k.dwControlKeyState & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0;
    key.ctrl = (k.dwControlKeyState & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0;
    state.pending += state.key_bytes(key);
  }
  return true;
}

// One line from the console's line input; false at its end (Ctrl+Z) or when it failed for good.
bool take_line() {
  wchar_t line[1024];
  for (int aborted = 0;;) {
    DWORD count = 0;
    if (::ReadConsoleW(state.in_handle, line, 1024, &count, nullptr)) {
      if (count > 0 && line[0] == 0x1a) return false;  // Ctrl+Z: the console's end of input
      if (count == 0) return false;
      state.pending +=
          windows::line_bytes(std::u16string_view(reinterpret_cast<char16_t*>(line), count));
      return true;
    }
    // Ctrl+C aborts the read; the control handler then ends the process.
    if (::GetLastError() != ERROR_OPERATION_ABORTED || ++aborted > 100) return false;
    ::Sleep(10);
  }
}

}  // namespace

void start() {
  check_console();
  if (state.out_console) {
    state.original_output_cp = ::GetConsoleOutputCP();
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleMode(state.out_handle,
                     state.original_out_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
  }
  if (state.in_console) {
    state.line_mode = (state.original_in_mode | Line_Modes | ENABLE_PROCESSED_INPUT) &
                      ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_INPUT);
    ::SetConsoleMode(state.in_handle, state.line_mode);
  }
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
  std::atexit(restore_at_exit);
}

bool input_is_terminal() {
  check_console();
  return state.in_console;
}

Output output() {
  check_console();
  Output output;
  output.terminal = state.out_console;
  // Every console has the 16 colours; the full screen knows their values.
  output.colours = state.full.colours;
  output.colours.depth = screen::Depth::Colours_16;
  if (state.out_console) {
    output.clear = clear_console;
    output.draw = draw_cells;
  }
  return output;
}

std::size_t read(unsigned char* into, std::size_t capacity) {
  check_console();
  if (capacity == 0) return 0;
  if (!state.in_console) {
    DWORD n = 0;
    // A closed pipe (ERROR_BROKEN_PIPE) or the end of a file: the end of input.
    if (!::ReadFile(state.in_handle, into,
                    static_cast<DWORD>(std::min<std::size_t>(capacity, 1 << 16)), &n, nullptr))
      return 0;
    return n;
  }
  while (state.pending.empty())
    if (!(state.raw_active ? take_records() : take_line())) return 0;
  return hand_over(into, capacity);
}

bool byte_within(int ms) {
  check_console();
  if (!state.pending.empty()) return true;
  if (!state.in_console)
    return ::WaitForSingleObject(state.in_handle, static_cast<DWORD>(ms)) == WAIT_OBJECT_0;
  // Key releases and other records wake the wait too: only a key that gives bytes counts.
  ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(ms);
  for (;;) {
    ULONGLONG now = ::GetTickCount64();
    DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    if (::WaitForSingleObject(state.in_handle, left) != WAIT_OBJECT_0) return false;
    if (!take_records()) return false;
    if (!state.pending.empty()) return true;
    if (left == 0) return false;
  }
}

bool write_all(const char* data, std::size_t size) {
  check_console();
  if (!state.out_console) {
    while (size > 0) {
      DWORD n = 0;
      DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
      if (!::WriteFile(state.out_handle, data, chunk, &n, nullptr) || n == 0) return false;
      data += n;
      size -= n;
    }
    return true;
  }
  int wide_size = ::MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(size), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, data, static_cast<int>(size), wide.data(), wide_size);
  // The whole text in one call; the console takes it in parts only if it must.
  for (const wchar_t* at = wide.data(); wide_size > 0;) {
    DWORD n = 0;
    if (!::WriteConsoleW(state.out_handle, at, static_cast<DWORD>(wide_size), &n, nullptr) ||
        n == 0)
      return false;
    at += n;
    wide_size -= static_cast<int>(n);
  }
  return true;
}

void raw_begin() {
  check_console();
  // Never after the console was put back for good.
  if (!state.in_console || state.restored) return;
  ::InterlockedExchange(&state.raw_active, 1);
  ::SetConsoleMode(state.in_handle, state.line_mode & ~Line_Modes);
}

void raw_end() {
  if (!state.in_console || !state.raw_active || state.restored) return;
  ::SetConsoleMode(state.in_handle, state.line_mode);
  ::InterlockedExchange(&state.raw_active, 0);
}

long long now_ms() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER ticks;  // 100 ns since 1601
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  return static_cast<long long>((ticks.QuadPart - 116444736000000000ULL) / 10000);
}

long long steady_ms() {
  LARGE_INTEGER count, frequency;
  ::QueryPerformanceCounter(&count);
  ::QueryPerformanceFrequency(&frequency);
  long long ticks = count.QuadPart, per_second = frequency.QuadPart;
  return ticks / per_second * 1000 + ticks % per_second * 1000 / per_second;
}

void sleep_ms(long long ms) {
  if (!state.full.on) {
    ::Sleep(static_cast<DWORD>(ms > 0 ? ms : 0));
    return;
  }
  // On the full screen a resize ends the sleep. Keys pressed meanwhile are taken out of the
  // console input (else it stays signalled), to be dropped by the caller.
  ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(ms > 0 ? ms : 0);
  for (ULONGLONG now = ::GetTickCount64(); now < deadline; now = ::GetTickCount64()) {
    if (state.full.changed || window_moved()) {
      state.full.changed = true;
      return;
    }
    DWORD left = static_cast<DWORD>(deadline - now);
    if (::WaitForSingleObject(state.in_handle, left < Size_Check_Ms ? left : Size_Check_Ms) ==
            WAIT_OBJECT_0 &&
        !take_records())
      ::Sleep(static_cast<DWORD>(deadline - now));  // the input failed: a plain sleep
  }
}

bool enter_screen(bool mouse) {
  check_console();
  if (!state.in_console || !state.out_console || state.restored || state.full.on) return false;
  state.full.before =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  CONSOLE_CURSOR_INFO cursor;
  if (state.full.before == INVALID_HANDLE_VALUE) return false;
  if (!::GetConsoleScreenBufferInfo(state.full.before, &info)) {
    ::CloseHandle(state.full.before);
    return false;
  }
  state.full.buffer =
      ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (state.full.buffer == INVALID_HANDLE_VALUE) {
    ::CloseHandle(state.full.before);
    return false;
  }
  state.full.palette.normal = info.wAttributes;
  state.full.colours.depth = screen::Depth::Colours_16;
  CONSOLE_SCREEN_BUFFER_INFOEX table = {};
  table.cbSize = sizeof table;
  if (::GetConsoleScreenBufferInfoEx(state.full.before, &table)) {
    std::uint32_t values[16];
    for (int n = 0; n < 16; ++n) values[n] = table.ColorTable[n];
    state.full.colours = windows::console_colours(values, info.wAttributes);
  }
  if (::GetConsoleCursorInfo(state.full.before, &cursor)) state.full.cursor_size = cursor.dwSize;
  ::SetConsoleTextAttribute(state.full.buffer, info.wAttributes);
  // Raw input for the rest of the run; Ctrl+C stays a signal, resizes come as records.
  // With the mouse: its records, and no selecting with it (quick edit) meanwhile.
  DWORD mode = (state.line_mode & ~Line_Modes) | ENABLE_WINDOW_INPUT;
  if (mouse) mode = (mode | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS) & ~ENABLE_QUICK_EDIT_MODE;
  ::SetConsoleMode(state.in_handle, mode);
  ::InterlockedExchange(&state.raw_active, 1);
  // Marked before the switch, so that Ctrl+C landing in between still puts the console back.
  ::InterlockedExchange(&state.full.on, 1);
  if (!::SetConsoleActiveScreenBuffer(state.full.buffer)) {
    ::InterlockedExchange(&state.full.on, 0);
    ::InterlockedExchange(&state.raw_active, 0);
    ::SetConsoleMode(state.in_handle, state.line_mode);
    ::CloseHandle(state.full.buffer);
    ::CloseHandle(state.full.before);
    return false;
  }
  fit_buffer_to_window();
  return true;
}

void leave_screen() {
  restore_console();
}

bool window_size(int& columns, int& rows) {
  check_console();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (state.full.on) {
    if (state.full.columns <= 0 || state.full.rows <= 0) return false;
    columns = state.full.columns;
    rows = state.full.rows;
    return true;
  }
  if (!state.out_console || !::GetConsoleScreenBufferInfo(state.out_handle, &info)) return false;
  columns = info.srWindow.Right - info.srWindow.Left + 1;
  rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  return true;
}

bool window_changed() {
  if (!state.full.on) return false;
  if (!state.full.changed && !window_moved()) return false;
  state.full.changed = false;
  fit_buffer_to_window();
  return true;
}

bool wait_for_input() {
  for (;;) {
    if (!state.pending.empty()) return true;
    if (state.full.changed || window_moved()) {
      state.full.changed = true;
      return false;
    }
    DWORD woken = ::WaitForSingleObject(state.in_handle, Size_Check_Ms);
    // A failed input: the read that follows tells the end of input.
    if (woken == WAIT_FAILED || (woken == WAIT_OBJECT_0 && !take_records())) return true;
  }
}

}  // namespace console::backend
