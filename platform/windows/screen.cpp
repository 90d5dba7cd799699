// The full screen of the Windows console, drawn the way Windows consoles have always been drawn,
// without escape sequences: a screen buffer of the game's own is the alternate screen, sized to
// the window (no scroll bars), and each drawing writes the rectangle of cells that changed with
// one WriteConsoleOutputW. A resize arrives as a record in the console input; the size is also
// looked at while waiting, since a console need not report a window that changed alone. Off the
// full screen the console is cleared through its API (the whole buffer filled, the cursor home).
#include "platform/windows/console_state.h"

#include <cstdint>

#include "console/backend.h"
#include "screen/grid.h"

namespace console::backend {
namespace {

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

// The window's size, from the full screen's buffer; false when it cannot be told.
bool screen_window(CONSOLE_SCREEN_BUFFER_INFO& info, int& columns, int& rows) {
  if (!::GetConsoleScreenBufferInfo(state.full.buffer, &info)) return false;
  columns = info.srWindow.Right - info.srWindow.Left + 1;
  rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  return columns > 0 && rows > 0;
}

}  // namespace

bool window_moved() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  int columns, rows;
  if (!screen_window(info, columns, rows)) return false;
  return columns != state.full.columns || rows != state.full.rows || info.dwSize.X != columns ||
         info.dwSize.Y != rows || info.srWindow.Left != 0 || info.srWindow.Top != 0;
}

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

}  // namespace console::backend
