// For the console test under tmux: runs a program in this console and prints the console's
// modes and output code page before and after it, and the program's exit status. The program
// must leave the console as it found it, whether it quits or is ended by Ctrl+C.
// Usage: console_modes REPORT_FILE PROGRAM (wine shows the console only while its own standard
// output is the terminal, so the report goes to a file)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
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
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  std::fprintf(report, "exit status %lu\n", status);
  Print_Modes(report, "after", in, out);
  return std::fclose(report) == 0 ? 0 : 1;
}
