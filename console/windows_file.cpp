// Replacing a file durably on Windows: a new file beside it, written with CR LF line ends,
// flushed to disk, then moved over the old one in one step.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "console/console.h"
#include "console/windows_bytes.h"

namespace console {
namespace {

std::wstring wide_path(const char* path) {
  int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  UINT code_page = CP_UTF8;
  if (size <= 0) {  // not UTF-8: a name in the system's code page
    code_page = CP_ACP;
    size = ::MultiByteToWideChar(code_page, 0, path, -1, nullptr, 0);
  }
  if (size <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(code_page, 0, path, -1, wide.data(), size);
  wide.resize(static_cast<std::size_t>(size - 1));
  return wide;
}

bool write_all_to(HANDLE file, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    DWORD n = 0;
    DWORD chunk = static_cast<DWORD>(left < (1u << 30) ? left : (1u << 30));
    if (!::WriteFile(file, data, chunk, &n, nullptr) || n == 0) return false;
    data += n;
    left -= n;
  }
  return true;
}

}  // namespace

bool replace_file(const char* path, std::string_view contents) {
  std::wstring target = wide_path(path);
  if (target.empty()) return false;
  // A fresh file beside the old one, created only if no file has its name (never through a
  // link planted there).
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = target + L"." + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
    file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = write_all_to(file, windows::with_crlf(contents)) && ::FlushFileBuffers(file);
  written = ::CloseHandle(file) && written;
  if (written && ::MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return true;
  ::DeleteFileW(temporary.c_str());
  return false;
}

}  // namespace console
