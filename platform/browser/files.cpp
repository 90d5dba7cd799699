// Files in a browser tab: the working folder is kept in the browser's IndexedDB
// (platform/browser/browser.js). It is read from there before the first file is touched, and
// written back after each change; a change the browser refuses (storage full, storage blocked) is
// undone, so the program and the browser always hold the same save.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "platform/posix/shared.h"

extern "C" {
int browser_files_open();
int browser_files_persist();
}

namespace console {
namespace {

// Whether the browser's copy of the folder could be read: only then is it ever written back.
bool opened() {
  static const bool readable = browser_files_open() != 0;
  return readable;
}

bool write_whole(const char* path, std::string_view contents) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool replace_file(const char* path, std::string_view contents) {
  if (!opened()) return false;
  // What the file held before, to put back when the browser refuses the new one.
  std::string before;
  bool existed = read_file(path, 1 << 24, before) == FileRead::Read;
  if (!existed && file_exists(path)) return false;  // a folder, say: left as it is
  std::string temporary = std::string(path) + ".tmp";
  if (!write_whole(temporary.c_str(), contents) || ::rename(temporary.c_str(), path) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  if (browser_files_persist()) return true;
  if (existed)
    write_whole(path, before);
  else
    ::unlink(path);
  return false;
}

std::string link_target(const char* path) {
  opened();
  return path;  // nothing makes links in the browser's folder
}

FileRead read_file(const char* path, std::size_t limit, std::string& contents) {
  contents.clear();
  opened();  // the folder as the browser keeps it, even when it could not be read
  struct stat info;
  if (::stat(path, &info) != 0) return errno == ENOENT ? FileRead::Missing : FileRead::Failed;
  if (S_ISDIR(info.st_mode)) return FileRead::Folder;
  if (!S_ISREG(info.st_mode)) return FileRead::Not_Regular;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return FileRead::Failed;
  char chunk[4096];
  while (contents.size() < limit) {
    std::size_t n = std::fread(chunk, 1, std::min(sizeof chunk, limit - contents.size()), file);
    contents.append(chunk, n);
    if (n == 0) break;
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) contents.clear();
  return failed ? FileRead::Failed : FileRead::Read;
}

bool file_exists(const char* path) {
  opened();
  return posix::path_exists(path);
}

bool keep_file(const char* path, const char* to) {
  // A move, as on Windows (the browser's folder has no links), kept in the browser at once and
  // put back where it was when the browser refuses.
  if (!opened() || file_exists(to) || ::rename(path, to) != 0) return false;
  if (browser_files_persist()) return true;
  ::rename(to, path);
  return false;
}

bool file_identity(const char* path, FileIdentity& identity) {
  opened();
  return posix::path_identity(path, identity);
}

}  // namespace console
