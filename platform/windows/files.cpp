// Files on Windows: replacing a file durably (a new file beside it, written with CR LF line
// ends, flushed to disk, then moved over the old one in one step), reading a save, and keeping a
// file aside under a new name.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>  // after windows.h, whose types it needs

#include <algorithm>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/windows/bytes.h"

namespace console {
namespace {

// A temporary file of ours is the target's name, this mark and six characters.
constexpr std::wstring_view Temporary_Mark = L".tmp-";
constexpr std::size_t Temporary_Tail = 6;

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

// The temporary names this process made so far: each try takes another.
unsigned tails_made = 0;

// Six characters for a temporary name, different for each try of each process.
std::wstring temporary_tail() {
  unsigned long long mix = (static_cast<unsigned long long>(::GetCurrentProcessId()) << 20) ^
                           ::GetTickCount64() ^ (++tails_made * 0x9e3779b97f4a7c15ULL);
  constexpr wchar_t Digits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  std::wstring tail;
  for (std::size_t i = 0; i < Temporary_Tail; ++i, mix /= 36) tail += Digits[mix % 36];
  return tail;
}

std::wstring folder_of(const std::wstring& path) {
  std::wstring::size_type slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

// Removes temporary files that saves cut short (by a crash or a kill) left beside `path`, and
// only those it can tell are. A save still writing holds its file open without leave to delete
// it; between closing its file and moving it over the old one, the file is new: a file written
// within the last minute stays. Links and folders are never ours.
void sweep_temporaries(const std::wstring& path) {
  FILETIME now_time;
  ::GetSystemTimeAsFileTime(&now_time);
  auto ticks = [](const FILETIME& time) {  // 100 ns
    return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  const unsigned long long now = ticks(now_time), minute = 60ULL * 10'000'000ULL;
  std::wstring folder = folder_of(path);
  std::wstring prefix = path.substr(folder.size()) + std::wstring(Temporary_Mark);
  WIN32_FIND_DATAW found;
  HANDLE search = ::FindFirstFileW((folder + prefix + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    std::wstring_view name = found.cFileName;
    if (name.size() != prefix.size() + Temporary_Tail || name.substr(0, prefix.size()) != prefix)
      continue;
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    if (ticks(found.ftLastWriteTime) + minute > now) continue;
    ::DeleteFileW((folder + std::wstring(name)).c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

bool is_missing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

bool replace_file(const char* path, std::string_view contents) {
  std::wstring target = wide_path(path);
  if (target.empty()) return false;
  // A fresh file beside the old one, created only if no file has its name (never through a
  // link planted there).
  std::wstring temporary;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temporary = target + std::wstring(Temporary_Mark) + temporary_tail();
    file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = write_all_to(file, windows::with_crlf(contents)) && ::FlushFileBuffers(file);
  written = ::CloseHandle(file) && written;
  // A read-only file would refuse the move: as on POSIX, where its owner gets leave to write the
  // new one, the new file is not read-only. Should the move fail, the old file stays as it was.
  DWORD attributes = ::GetFileAttributesW(target.c_str());
  bool read_only = attributes != INVALID_FILE_ATTRIBUTES &&
                   (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) ==
                       FILE_ATTRIBUTE_READONLY;
  if (written && read_only)
    written = ::SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
  if (written && ::MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    sweep_temporaries(target);
    return true;
  }
  if (written && read_only) ::SetFileAttributesW(target.c_str(), attributes);
  ::DeleteFileW(temporary.c_str());
  return false;
}

// Links on Windows need rights a player seldom has: a link at Save.txt is replaced, not followed.
std::string link_target(const char* path) {
  return path;
}

FileRead read_file(const char* path, std::size_t limit, std::string& contents) {
  contents.clear();
  std::wstring name = wide_path(path);
  if (name.empty()) return FileRead::Failed;
  DWORD attributes = ::GetFileAttributesW(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    return is_missing(::GetLastError()) ? FileRead::Missing : FileRead::Failed;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileRead::Folder;
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return is_missing(::GetLastError()) ? FileRead::Missing : FileRead::Failed;
  // A device or a pipe at that name is not read.
  FileRead result = ::GetFileType(file) == FILE_TYPE_DISK ? FileRead::Read : FileRead::Not_Regular;
  while (result == FileRead::Read && contents.size() < limit) {
    std::size_t had = contents.size();
    contents.resize(std::min(limit, had + 64 * 1024));
    DWORD n = 0;
    bool ok = ::ReadFile(file, contents.data() + had, static_cast<DWORD>(contents.size() - had), &n,
                         nullptr) != 0;
    contents.resize(had + n);
    if (!ok) result = FileRead::Failed;
    if (!ok || n == 0) break;
  }
  ::CloseHandle(file);
  if (result != FileRead::Read) contents.clear();
  return result;
}

bool file_exists(const char* path) {
  std::wstring name = wide_path(path);
  if (name.empty()) return false;
  return ::GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES ||
         !is_missing(::GetLastError());
}

bool keep_file(const char* path, const char* to) {
  std::wstring from = wide_path(path), kept = wide_path(to);
  // Without leave to replace: never over something already at `to`.
  return !from.empty() && !kept.empty() && ::MoveFileExW(from.c_str(), kept.c_str(), 0);
}

bool file_identity(const char* path, FileIdentity& identity) {
  std::wstring name = wide_path(path);
  if (name.empty()) return false;
  // No access asked for: only what the file is. A link is told apart, not followed.
  HANDLE file = ::CreateFileW(
      name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool known = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  if (!known) return false;
  identity.volume = info.dwVolumeSerialNumber;
  identity.number =
      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

std::vector<std::string> arguments(int argc, char* argv[]) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> list;
  for (int i = 0; i < count; ++i)
    list.push_back(windows::utf8(reinterpret_cast<const char16_t*>(wide[i])));
  ::LocalFree(wide);
  return list;
}

}  // namespace console
