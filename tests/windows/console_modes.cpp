// For the console test under tmux: runs a program in this console and prints the console's
// modes and output code page before and after it, and the program's exit status. The program
// must leave the console as it found it, whether it quits or is ended by Ctrl+C: its modes, and
// what it showed (a line written before the program).
// While the program runs, a file named `resize` in the working folder holding "COLUMNS ROWS"
// resizes the console's window as a player dragging its corner would (wine's console does not
// follow its terminal's size), its cells blanked first so that only a drawing anew fills it; the
// file is removed when that is done.
// Usage: console_modes REPORT_FILE PROGRAM (wine shows the console only while its own standard
// output is the terminal, so the report goes to a file)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

HANDLE Open_Console(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherited, OPEN_EXISTING, 0, nullptr);
}

void Print_Modes(FILE* report, const char* when, HANDLE in, HANDLE out) {
  DWORD in_mode = 0, out_mode = 0;
  GetConsoleMode(in, &in_mode);
  GetConsoleMode(out, &out_mode);
  std::fprintf(report, "%s: input mode %lx, output mode %lx, output code page %u\n", when, in_mode,
               out_mode, GetConsoleOutputCP());
  std::fflush(report);
}

// Resizes the window of the active screen buffer, the program's, and its buffer with it.
void Resize(int columns, int rows) {
  HANDLE active =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (active == INVALID_HANDLE_VALUE) return;
  if (GetConsoleScreenBufferInfo(active, &info)) {
    // Blanked first: what shows after the resize is only what the program drew anew.
    DWORD blanked;
    FillConsoleOutputCharacterW(active, L' ', static_cast<DWORD>(info.dwSize.X * info.dwSize.Y),
                                {0, 0}, &blanked);
    // The window never outgrows its buffer: shrink the window first, grow the buffer, then
    // make the window the whole buffer.
    SMALL_RECT corner = {0, 0, static_cast<SHORT>((std::min)(columns, int{info.dwSize.X}) - 1),
                         static_cast<SHORT>((std::min)(rows, int{info.dwSize.Y}) - 1)};
    SetConsoleWindowInfo(active, TRUE, &corner);
    SetConsoleScreenBufferSize(active, {static_cast<SHORT>(columns), static_cast<SHORT>(rows)});
    SMALL_RECT whole = {0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
    SetConsoleWindowInfo(active, TRUE, &whole);
  }
  CloseHandle(active);
}

// Looks for a resize asked for by the test.
void Resize_If_Asked() {
  FILE* asked = _wfopen(L"resize", L"r");
  if (!asked) return;
  int columns = 0, rows = 0;
  bool read = std::fscanf(asked, "%d %d", &columns, &rows) == 2;
  std::fclose(asked);
  if (read && columns > 0 && rows > 0) Resize(columns, rows);
  DeleteFileW(L"resize");
}

// Ctrl+C is for the program; this one stays to look at the console afterwards.
BOOL WINAPI Stay(DWORD) {
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  FILE* report = _wfopen(argv[1], L"w");
  if (!report) return 2;
  HANDLE in = Open_Console(L"CONIN$"), out = Open_Console(L"CONOUT$");
  DWORD mode;
  if (!GetConsoleMode(in, &mode) || !GetConsoleMode(out, &mode)) return 1;
  SetConsoleCtrlHandler(Stay, TRUE);
  Print_Modes(report, "before", in, out);
  const wchar_t Before[] = L"This line was on the console before the program.\r\n";
  DWORD written;
  WriteConsoleW(out, Before, static_cast<DWORD>(wcslen(Before)), &written, nullptr);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = out;
  PROCESS_INFORMATION process = {};
  std::wstring command = L"\"" + std::wstring(argv[2]) + L"\"";
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process))
    return 1;
  while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) Resize_If_Asked();
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  std::fprintf(report, "exit status %lu\n", status);
  Print_Modes(report, "after", in, out);
  return std::fclose(report) == 0 ? 0 : 1;
}
