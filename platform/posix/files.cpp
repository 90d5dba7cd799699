// Files on POSIX: replacing a file durably (a new file beside it, flushed to disk, renamed over
// it), reading a save without ever blocking, and keeping a file aside under a new name.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/console.h"
#include "platform/posix/shared.h"

namespace console {
namespace {

// A temporary file of ours is the target's name, this mark and six random characters.
constexpr std::string_view Temporary_Mark = ".tmp-";
constexpr std::size_t Temporary_Tail = 6;
// A save locks its file right after creating it: an empty temporary file without a lock that is
// older than this was left by a save cut short in between.
constexpr long Unlocked_Seconds = 60;

mode_t current_umask() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

std::string folder_of(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Makes a rename in the folder of `path` last through a crash.
void sync_folder_of(const std::string& path) {
  int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Removes temporary files that saves cut short (by a crash or a kill) left beside `path`, and
// only those it can tell are: no save holds the file's lock, and a save did (it holds bytes,
// written under the lock), or it is too old to be one whose save has not taken the lock yet.
void sweep_temporaries(const std::string& path) {
  std::string folder = folder_of(path);
  std::string::size_type slash = path.rfind('/');
  std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1);
  prefix += Temporary_Mark;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.size() != prefix.size() + Temporary_Tail || name.substr(0, prefix.size()) != prefix)
      continue;
    std::string stale = folder == "." ? std::string(name) : folder + std::string(name);
    int fd = ::open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // a link or worse: not one of ours
    struct stat info, now;
    // Looked at under the lock: a save writes only while it holds it.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        (info.st_size > 0 || std::time(nullptr) - info.st_mtime > Unlocked_Seconds) &&
        ::lstat(stale.c_str(), &now) == 0 && now.st_dev == info.st_dev &&
        now.st_ino == info.st_ino)  // still the file at that name
      ::unlink(stale.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

#ifdef O_TMPFILE
// The temporary names this process made so far: each try takes another.
std::uint64_t tails_made = 0;

// Six characters for a temporary name, different for each try of each process.
std::string temporary_tail() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t mix = (static_cast<std::uint64_t>(::getpid()) << 32) ^
                      (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                      static_cast<std::uint64_t>(now.tv_nsec) ^
                      (++tails_made * 0x9e3779b97f4a7c15ULL);
  mix = (mix ^ (mix >> 31)) * 0xbf58476d1ce4e5b9ULL;
  mix ^= mix >> 29;
  constexpr std::string_view Letters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string tail;
  for (std::size_t i = 0; i < Temporary_Tail; ++i, mix /= Letters.size())
    tail += Letters[mix % Letters.size()];
  return tail;
}

// Gives the open file without a name a temporary name beside `path`; never over anything, so
// never through a link planted there. False when it cannot be named here.
bool name_unnamed(int fd, const std::string& path, std::string& temporary) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path + std::string(Temporary_Mark) + temporary_tail();
    if (::linkat(fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) continue;
    // Without the right to link by descriptor: through the process's own view of it.
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) return false;
  }
  return false;
}
#endif

// While it lives, a write past the file-size limit fails with EFBIG instead of killing the
// program with SIGXFSZ.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &saved_);
  }
  ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &saved_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

 private:
  struct sigaction saved_ {};
};

// Gives the file the owner and the group where we may: a group of ours, anything as root.
void give_owner(int fd, uid_t owner, gid_t group) {
  if (group != ::getegid() && ::fchown(fd, static_cast<uid_t>(-1), group) != 0) return;
  if (owner != ::geteuid() && ::fchown(fd, owner, static_cast<gid_t>(-1)) != 0) return;
}

}  // namespace

bool replace_file(const char* path, std::string_view contents) {
  // The old file stays whole until the new one is complete on disk: the new one is written
  // beside it, flushed, then renamed over it. The new file keeps what the player set on the old
  // one: its permission bits, and its owner where we may give it. Its owner may always read and
  // write it, so that a save over a file the game could not read can be loaded.
  FileSizeSignalIgnored no_signal;
  struct stat old;
  bool had_file = ::stat(path, &old) == 0;
  // Only a regular file is replaced: a device, a FIFO or a socket there is left as it is.
  if (had_file && !S_ISREG(old.st_mode)) return false;
  mode_t mode = (had_file ? old.st_mode & 0777 : 0666 & ~current_umask()) | S_IRUSR | S_IWUSR;
  auto write_to = [&](int fd) {
    // The lock tells a sweep running beside us that this file is in use.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (had_file) give_owner(fd, old.st_uid, old.st_gid);
    return posix::write_whole(fd, contents) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  };
  auto rename_over = [&](int fd, const std::string& temporary) {
    if (::rename(temporary.c_str(), path) != 0) {
      ::unlink(temporary.c_str());
      ::close(fd);
      return false;
    }
    ::close(fd);
    sync_folder_of(path);
    sweep_temporaries(path);
    return true;
  };
  std::string temporary;
#ifdef O_TMPFILE
  // Where the system has them, a file without a name until it is complete and locked: no sweep
  // can reach it before, and a crash leaves nothing behind.
  int unnamed = ::open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    if (!write_to(unnamed)) {
      ::close(unnamed);
      return false;
    }
    if (name_unnamed(unnamed, path, temporary)) return rename_over(unnamed, temporary);
    ::close(unnamed);  // no name to be had for it here: the portable way
  }
#endif
  // Created exclusively, so never through a link planted at its name, and locked at once; a
  // sweep leaves the file alone while it is empty and new.
  temporary = std::string(path) + std::string(Temporary_Mark) + "XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return false;
  if (!write_to(fd)) {
    ::unlink(temporary.c_str());
    ::close(fd);
    return false;
  }
  return rename_over(fd, temporary);
}

std::string link_target(const char* path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info;
    if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return at;
    std::string target(256, '\0');
    ssize_t n;
    while ((n = ::readlink(at.c_str(), target.data(), target.size())) ==
           static_cast<ssize_t>(target.size()))
      target.resize(target.size() * 2);
    if (n <= 0) return path;
    target.resize(static_cast<std::size_t>(n));
    // A relative link is read from the link's own folder.
    std::string::size_type slash = at.rfind('/');
    if (target[0] != '/' && slash != std::string::npos) target = at.substr(0, slash + 1) + target;
    at = target;
  }
  return path;  // links in a loop: the link itself is what is there
}

FileRead read_file(const char* path, std::size_t limit, std::string& contents) {
  contents.clear();
  // Non-blocking, so that opening a FIFO returns at once; only a regular file is then read.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info;
  if (fd < 0) {
    // A file where a folder of the path should be: nothing is there either.
    if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
    // A socket, or a device or a FIFO we may not open, is still no file of ours.
    bool other = ::stat(path, &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
    return other ? FileRead::Not_Regular : FileRead::Failed;
  }
  FileRead result = FileRead::Read;
  if (::fstat(fd, &info) != 0)
    result = FileRead::Failed;
  else if (S_ISDIR(info.st_mode))
    result = FileRead::Folder;
  else if (!S_ISREG(info.st_mode))
    result = FileRead::Not_Regular;
  while (result == FileRead::Read && contents.size() < limit) {
    std::size_t had = contents.size();
    contents.resize(std::min(limit, had + 64 * 1024));
    ssize_t n = ::read(fd, contents.data() + had, contents.size() - had);
    contents.resize(had + static_cast<std::size_t>(n > 0 ? n : 0));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = FileRead::Failed;
    if (n <= 0) break;
  }
  ::close(fd);
  if (result != FileRead::Read) contents.clear();
  return result;
}

bool file_exists(const char* path) {
  return posix::path_exists(path);
}

bool keep_file(const char* path, const char* to) {
  // A hard link never replaces what is at `to`, and never removes `path`: a file that another
  // program put there meanwhile is never lost. Where links are not to be had, a move after a
  // look.
  if (::linkat(AT_FDCWD, path, AT_FDCWD, to, 0) == 0) return true;
  if (errno == EEXIST || errno == ENOENT || file_exists(to)) return false;
  return ::rename(path, to) == 0;
}

bool file_identity(const char* path, FileIdentity& identity) {
  return posix::path_identity(path, identity);
}

std::string data_folder(const char* name, bool make) {
  // `base` must be there already: a home folder that is missing is not ours to make.
  std::string base, folder;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (data_home && data_home[0] == '/') {
    base = "/";
    folder = data_home;
  } else if (home && home[0] == '/') {
    base = home;
    folder = base + "/.local/share";
  } else {
    return {};
  }
  folder += '/';
  folder += name;
  if (!make) return folder;
  struct stat info;
  if (::stat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return {};
  // Each folder after the base, outermost first.
  for (std::size_t at = base.size(); at != std::string::npos;) {
    at = folder.find('/', at + 1);
    if (::mkdir(folder.substr(0, at).c_str(), 0700) != 0 && errno != EEXIST) return {};
  }
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? folder : std::string();
}

}  // namespace console
