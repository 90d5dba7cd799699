// Running a built program on Windows: its standard input and output are pipes, as a script
// would give it, and it starts in a folder of its own.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <stdexcept>
#include <string>

#include "tests/support.h"
#include "tests/support_windows.h"

namespace {

std::wstring Wide(const std::string& text) {
  int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, wide.data(), size);
  wide.resize(static_cast<std::size_t>(size > 0 ? size - 1 : 0));
  return wide;
}

struct Feed {
  HANDLE pipe;
  std::string input;
};

// Feeds the input from a thread of its own so that a large output never blocks the feeding.
DWORD WINAPI Feed_Input(void* argument) {
  Feed* feed = static_cast<Feed*>(argument);
  std::size_t done = 0;
  while (done < feed->input.size()) {
    DWORD n = 0;
    if (!WriteFile(feed->pipe, feed->input.data() + done,
                   static_cast<DWORD>(feed->input.size() - done), &n, nullptr) ||
        n == 0)
      break;
    done += n;
  }
  CloseHandle(feed->pipe);
  return 0;
}

// Runs the program; `messages` makes its output a message pipe, one message per write. With
// `arguments`, its standard error goes to that output too.
ProgramWrites Run(const std::string& program, std::string_view input, const std::string& dir,
                  bool messages, const std::string& arguments = {}) {
  // The program's path as the caller's folder sees it, before the child starts elsewhere.
  wchar_t full[MAX_PATH];
  if (GetFullPathNameW(Wide(program).c_str(), MAX_PATH, full, nullptr) == 0)
    throw std::runtime_error("program path");

  SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
  HANDLE in_read, in_write, out_read, out_write;
  if (!CreatePipe(&in_read, &in_write, &inherited, 0)) throw std::runtime_error("pipe");
  if (messages) {
    static int count = 0;
    std::wstring name = L"\\\\.\\pipe\\ferrowmoor-test-" + std::to_wstring(GetCurrentProcessId()) +
                        L"-" + std::to_wstring(++count);
    out_read = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND,
                                PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT, 1, 1 << 20,
                                1 << 20, 0, nullptr);
    out_write = CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherited, OPEN_EXISTING, 0, nullptr);
    if (out_read == INVALID_HANDLE_VALUE || out_write == INVALID_HANDLE_VALUE)
      throw std::runtime_error("message pipe");
  } else if (!CreatePipe(&out_read, &out_write, &inherited, 0)) {
    throw std::runtime_error("pipe");
  }
  // The parent's ends stay in the parent, or the child would never see the end of its input.
  SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in_read;
  startup.hStdOutput = out_write;
  startup.hStdError = arguments.empty() ? GetStdHandle(STD_ERROR_HANDLE) : out_write;
  PROCESS_INFORMATION process = {};
  std::wstring command = L"\"" + std::wstring(full) + L"\"";
  if (!arguments.empty()) command += L" " + Wide(arguments);
  // No console for the child: its standard input and output are the pipes alone.
  if (!CreateProcessW(full, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                      Wide(dir).c_str(), &startup, &process))
    throw std::runtime_error("CreateProcess");
  CloseHandle(in_read);
  CloseHandle(out_write);
  CloseHandle(process.hThread);

  Feed feed{in_write, std::string(input)};
  HANDLE feeder = CreateThread(nullptr, 0, Feed_Input, &feed, 0, nullptr);

  ProgramWrites run;
  std::string message;
  static char chunk[1 << 16];
  for (;;) {
    DWORD n = 0;
    bool whole = ReadFile(out_read, chunk, sizeof chunk, &n, nullptr);
    if (!whole && GetLastError() != ERROR_MORE_DATA) break;  // the program closed its output
    message.append(chunk, n);
    if (whole && messages) {  // the end of one write
      run.writes.push_back(std::move(message));
      message.clear();
    }
  }
  if (!message.empty()) run.writes.push_back(std::move(message));
  CloseHandle(out_read);

  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  if (GetExitCodeProcess(process.hProcess, &status)) run.status = static_cast<int>(status);
  CloseHandle(process.hProcess);
  WaitForSingleObject(feeder, INFINITE);
  CloseHandle(feeder);
  return run;
}

}  // namespace

ProgramWrites Run_Program_Writes(const std::string& program, std::string_view input,
                                 const std::string& dir) {
  return Run(program, input, dir, true);
}

namespace {

ProgramRun Joined(const ProgramWrites& writes) {
  ProgramRun run;
  for (const std::string& w : writes.writes) run.output += w;
  run.status = writes.status;
  return run;
}

}  // namespace

ProgramRun Run_Program(const std::string& program, std::string_view input, const std::string& dir) {
  return Joined(Run(program, input, dir, false));
}

ProgramRun Run_Program_With(const std::string& program, const std::string& arguments,
                            const std::string& dir) {
  return Joined(Run(program, {}, dir, false, arguments));
}
