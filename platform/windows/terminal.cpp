// The console on Windows. On a console: keys from the console input, each key record turned
// into the bytes a POSIX terminal sends for it, so that the core's one decoder and its line
// editing serve both; the modes and the output code page put back on every exit path. On a pipe
// or a file: plain bytes, as on POSIX. The full screen is screen.cpp's.
//
// A program that does not ask for the full screen reads answers with the console's own line
// input and echo, and each frame is written with one WriteConsoleW: no escape sequence reaches the
// console.
#include "platform/windows/console_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/backend.h"

namespace console::backend {
namespace {

#ifndef ENABLE_VIRTUAL_TERMINAL_INPUT
constexpr DWORD ENABLE_VIRTUAL_TERMINAL_INPUT = 0x0200;
#endif

// How often a wait looks at the window's size, in milliseconds.
constexpr DWORD Size_Check_Ms = 250;
// How long the control handler waits after the window's close, within the 5 s Windows gives.
constexpr DWORD Close_Wait_Ms = 4500;

// Ctrl+C, Ctrl+Break, closing the window, logging off, shutting down: the console is put back,
// then the process ends. Ctrl+C and Ctrl+Break end it here with the status that tells so (as a
// signal's death does on POSIX), whatever the default handling would do; the others go on to it.
// The window's close while the program holds its endings is noted first, for the main thread to
// end the program in its own flow (a game saves): Windows gives it 5 s after the close, during
// which this thread waits, to end with the process.
BOOL WINAPI on_console_event(DWORD event) {
  if (event == CTRL_CLOSE_EVENT && state.endings_held) {
    ::InterlockedExchange(&state.ending_noted, 1);
    ::SetEvent(state.ending);
    ::Sleep(Close_Wait_Ms);
  }
  restore_console();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ::ExitProcess(STATUS_CONTROL_C_EXIT);
  return FALSE;
}

void restore_at_exit() {
  restore_console();
}

// Moves up to `capacity` pending bytes into `into`.
std::size_t hand_over(unsigned char* into, std::size_t capacity) {
  std::size_t n = std::min(capacity, state.pending.size());
  std::memcpy(into, state.pending.data(), n);
  state.pending.erase(0, n);
  return n;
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

// Waits up to `ms` for the console input, or for an ending noted meanwhile; WAIT_OBJECT_0 when
// the input is signalled.
DWORD wait_on_input(DWORD ms) {
  const HANDLE handles[2] = {state.in_handle, state.ending};
  return ::WaitForMultipleObjects(state.ending ? 2 : 1, handles, FALSE, ms);
}

}  // namespace

ConsoleState state;

void check_console() {
  if (state.checked) return;
  state.checked = true;
  state.in_handle = ::GetStdHandle(STD_INPUT_HANDLE);
  state.out_handle = ::GetStdHandle(STD_OUTPUT_HANDLE);
  state.in_console = ::GetConsoleMode(state.in_handle, &state.original_in_mode) != 0;
  state.out_console = ::GetConsoleMode(state.out_handle, &state.original_out_mode) != 0;
}

void restore_console() {
  // The buffer shown before comes back first: on wine the standard output's mode is the active
  // buffer's.
  if (::InterlockedExchange(&state.restored, 1) != 0) return;
  if (state.full.on) ::SetConsoleActiveScreenBuffer(state.full.before);
  // Keys the game never read (the rest of a long paste) must not reach the shell after it.
  if (state.full.on && state.in_console) ::FlushConsoleInputBuffer(state.in_handle);
  if (state.in_console) ::SetConsoleMode(state.in_handle, state.original_in_mode);
  if (state.out_console) ::SetConsoleMode(state.out_handle, state.original_out_mode);
  if (state.original_output_cp != 0) ::SetConsoleOutputCP(state.original_output_cp);
}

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
  state.ending = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(on_console_event, TRUE);
  std::atexit(restore_at_exit);
}

bool input_is_terminal() {
  check_console();
  return state.in_console;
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
    if (!(state.raw_active ? take_records() : take_line())) {
      // The console's input failed on the full screen: the console is gone.
      if (state.endings_held) ::InterlockedExchange(&state.ending_noted, 1);
      return 0;
    }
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
    if (wait_on_input(left) != WAIT_OBJECT_0) return false;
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
  // On the full screen a resize or an ending ends the sleep. Keys pressed meanwhile are taken out
  // of the console input (else it stays signalled), to be dropped by the caller.
  ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(ms > 0 ? ms : 0);
  for (ULONGLONG now = ::GetTickCount64(); now < deadline; now = ::GetTickCount64()) {
    if (state.ending_noted) return;
    if (state.full.changed || window_moved()) {
      state.full.changed = true;
      return;
    }
    DWORD left = static_cast<DWORD>(deadline - now);
    if (wait_on_input(left < Size_Check_Ms ? left : Size_Check_Ms) == WAIT_OBJECT_0 &&
        !take_records())
      ::Sleep(static_cast<DWORD>(deadline - now));  // the input failed: a plain sleep
  }
}

bool wait_for_input() {
  for (;;) {
    if (!state.pending.empty()) return true;
    if (state.ending_noted) return false;
    if (state.full.changed || window_moved()) {
      state.full.changed = true;
      return false;
    }
    DWORD woken = wait_on_input(Size_Check_Ms);
    // A failed input: the read that follows tells the end of input.
    if (woken == WAIT_FAILED || (woken == WAIT_OBJECT_0 && !take_records())) return true;
  }
}

long continues() {
  return 0;  // no job control
}

void hold_endings(bool held) {
  ::InterlockedExchange(&state.endings_held, held ? 1 : 0);
}

bool ending_noted() {
  return state.ending_noted != 0;
}

void end_as_noted() {}  // the window closed: the program ends as main returns

}  // namespace console::backend
