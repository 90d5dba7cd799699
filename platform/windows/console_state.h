// The Windows console as this process has it, shared by the two halves of its backend:
// terminal.cpp (bytes in and out, the modes, the control events, the clock) and screen.cpp (the
// full screen: its screen buffer, its drawing, the window's size).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <vector>

#include "platform/windows/bytes.h"
#include "platform/windows/cells.h"

namespace console::backend {

constexpr DWORD Line_Modes = ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT;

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

// The console as this process has it. The control handler's thread reads `full.on` and
// `endings_held`, and sets `restored` and `ending_noted`.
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
  // The program holds its endings: the window's close is noted (set by the control handler's
  // thread) and wakes the waits through the event.
  volatile LONG endings_held = 0;
  volatile LONG ending_noted = 0;
  HANDLE ending = nullptr;
  FullScreen full;
  // Bytes already turned from key records or lines but not yet handed to the core.
  std::string pending;
  windows::KeyBytes key_bytes;
  windows::MouseBytes mouse_bytes;
};
extern ConsoleState state;

// terminal.cpp
void check_console();
// Puts back what start() and enter_screen() changed. Safe to call twice and from the control
// handler's thread.
void restore_console();

// screen.cpp
// Whether the window is no longer as last drawn: another size, or a buffer grown past it.
bool window_moved();
// Makes the buffer exactly the window, its top left corner the buffer's: no scroll bars, and
// every cell drawn is in view. Notes the size the next drawing has.
void fit_buffer_to_window();

}  // namespace console::backend
