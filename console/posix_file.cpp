// Replacing a file durably on POSIX: a new file beside it, flushed to disk, renamed over it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "console/console.h"

namespace console {
namespace {

bool write_all_to(int fd, std::string_view text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Makes a rename in the folder of `path` last through a crash.
void sync_folder_of(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool replace_file(const char* path, std::string_view contents) {
  // The old file stays whole until the new one is complete on disk: write a fresh file beside
  // it (created exclusively, so never through a link planted there) and rename it over.
  std::string temporary = std::string(path) + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  mode_t mask = ::umask(0);
  ::umask(mask);
  bool written = ::fchmod(fd, 0666 & ~mask) == 0 && write_all_to(fd, contents) && ::fsync(fd) == 0;
  written = ::close(fd) == 0 && written;
  if (written && ::rename(temporary.c_str(), path) == 0) {
    sync_folder_of(path);
    return true;
  }
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace console
