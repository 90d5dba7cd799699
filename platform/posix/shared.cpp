/*
 * Reads the system clocks in milliseconds, tells whether anything stands at a path and which file
 * it is by device and inode number through lstat, and copies main's arguments into strings.
 */
#include "platform/posix/shared.h"

#include <sys/stat.h>

#include <cerrno>
#include <ctime>
#include <string>
#include <vector>

namespace console::posix {
namespace {

long long milliseconds(clockid_t clock) {
  struct timespec now;
  ::clock_gettime(clock, &now);
  // Whole seconds scaled up plus the nanoseconds cut down, so 5 s and 250'000'000 ns give 5250.
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

long long wall_ms() {
  return milliseconds(CLOCK_REALTIME);
}

long long steady_ms() {
  return milliseconds(CLOCK_MONOTONIC);  // in a browser, the page's performance clock
}

bool path_exists(const char* path) {
  struct stat info;
  // Only a missing entry counts as nothing there: a failure such as a denied search still reports
  // the path as present.
  return ::lstat(path, &info) == 0 || errno != ENOENT;
}

bool path_identity(const char* path, FileIdentity& identity) {
  struct stat info;
  if (::lstat(path, &info) != 0) return false;
  identity.volume = static_cast<unsigned long long>(info.st_dev);
  identity.number = static_cast<unsigned long long>(info.st_ino);
  return true;
}

}  // namespace console::posix

namespace console {

std::vector<std::string> arguments(int argc, char* argv[]) {
  // argv[0] included.
  return {argv, argv + argc};  // as the system handed them over
}

}  // namespace console
