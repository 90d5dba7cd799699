// What a save meets in its folder besides Save.txt: a file-size limit, a device, a FIFO or a
// socket in its place, and the temporary files of saves cut short, which it sweeps.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/save/save.h"
#include "game/state/state.h"
#include "tests/save_files.h"
#include "tests/support.h"

using namespace save_files;

#ifndef _WIN32
TEST_F(SaveReliability, AFileSizeLimitFailsTheSaveWithoutKillingTheGame) {
  Write_File("Save.txt", Game_File());
  G.Carried[Copper_Ore] = 5;
  struct rlimit old_limit;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  struct rlimit small = old_limit;
  small.rlim_cur = 64;
  // SIGXFSZ keeps its default action (end the process): the save must not let it fire.
  ASSERT_EQ(signal(SIGXFSZ, SIG_DFL), SIG_DFL);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bool saved = Save();
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_FALSE(saved);
  EXPECT_EQ(console::testing::output(), "The game could not be saved.\n");
  EXPECT_EQ(signal(SIGXFSZ, SIG_DFL), SIG_DFL);  // put back as it was
  EXPECT_EQ(Read_File("Save.txt"), Game_File());
  EXPECT_EQ(Folder(), std::vector<std::string>{"Save.txt"});
}

// A save replaces only a regular file: a device, a FIFO or a socket at Save.txt, or where its
// links lead, stays as it is, and a load never keeps it aside.
TEST_F(SaveReliability, ASaveNeverReplacesWhatIsNoRegularFile) {
  struct Case {
    const char* what;
    const char* node;  // made in the folder, Save.txt itself or what its links lead to
    std::function<bool(const char*)> make;
    std::vector<std::pair<const char*, const char*>> links;  // name, what it points to
  };
  // The system's zero device: harmless to read, and replaced by a file when a save gets it wrong.
  auto device = [](const char* path) { return mknod(path, S_IFCHR | 0666, makedev(1, 5)) == 0; };
  auto fifo = [](const char* path) { return mkfifo(path, 0644) == 0; };
  auto socket_file = [](const char* path) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return made;
  };
  const Case cases[] = {
      {"a FIFO", "Save.txt", fifo, {}},
      {"a socket", "Save.txt", socket_file, {}},
      {"a link to a FIFO", "fifo", fifo, {{"Save.txt", "fifo"}}},
      {"a device", "Save.txt", device, {}},
      {"links to a device in another folder",
       "devs/zero",
       device,
       {{"Save.txt", "link"}, {"link", "devs/zero"}}},
  };
  std::string not_made;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all("devs");
    Remove_Saves();
    std::filesystem::remove("link");
    std::filesystem::remove("fifo");
    std::filesystem::create_directory("devs");
    if (!c.make(c.node)) {
      not_made += std::string(c.what) + ": " + std::strerror(errno) + "; ";
      continue;
    }
    for (const auto& [name, to] : c.links) ASSERT_EQ(symlink(to, name), 0) << name;
    struct stat before;
    ASSERT_EQ(lstat(c.node, &before), 0);
    auto folder = Folder();

    // A save straight away, and one after a load that found the node.
    Fresh_Game();
    EXPECT_FALSE(Save());
    EXPECT_EQ(console::testing::output(), "The game could not be saved.\n");
    EXPECT_FALSE(Load());
    EXPECT_EQ(last_load_report().result, LoadResult::Not_A_File);
    EXPECT_EQ(load_message(),
              "Save.txt is not a regular file and was not read: a new game starts.\n");
    EXPECT_FALSE(Save());
    EXPECT_EQ(console::testing::output(), "The game could not be saved.\n");

    struct stat after;
    ASSERT_EQ(lstat(c.node, &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(Folder(), folder);  // nothing kept aside, no file left
  }
  if (!not_made.empty()) GTEST_SKIP() << "cannot make here: " << not_made;
}
#endif

namespace {

// Holds a temporary file as a save still writing it in another process does: with a lock on
// POSIX, open without leave to delete it on Windows.
class SaveInProgress {
 public:
  explicit SaveInProgress(const char* path) {
#ifndef _WIN32
    fd_ = open(path, O_RDONLY);
    EXPECT_EQ(flock(fd_, LOCK_EX), 0);
#else
    file_ = std::fopen(path, "rb");
    EXPECT_NE(file_, nullptr);
#endif
  }
  ~SaveInProgress() {
#ifndef _WIN32
    close(fd_);
#else
    if (file_) std::fclose(file_);
#endif
  }
  SaveInProgress(const SaveInProgress&) = delete;
  SaveInProgress& operator=(const SaveInProgress&) = delete;

 private:
#ifndef _WIN32
  int fd_ = -1;
#else
  std::FILE* file_ = nullptr;
#endif
};

}  // namespace

TEST_F(SaveReliability, ASaveSweepsTheTemporaryFilesOfSavesCutShort) {
  auto written_long_ago = [](const char* name) {
    std::filesystem::last_write_time(
        name, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  Write_File("Save.txt.tmp-a1B2c3", "half a sa");
  written_long_ago("Save.txt.tmp-a1B2c3");
  Write_File("Save.txt.tmp-ZZZZZZ", "");  // cut short before its first byte
  written_long_ago("Save.txt.tmp-ZZZZZZ");
  Write_File("Save.txt.backup", "the player's own\n");
  std::filesystem::create_directory("Save.txt.tmp-dir000");  // not a file: not ours
  // A new file that no save holds may be another game's that has not taken hold of it yet.
  Write_File("Save.txt.tmp-new000", "");
  std::vector<std::string> left = {"Save.txt", "Save.txt.backup", "Save.txt.tmp-dir000",
                                   "Save.txt.tmp-new000"};
#ifndef _WIN32
  Write_File("elsewhere", "keep me\n");
  ASSERT_EQ(symlink("elsewhere", "Save.txt.tmp-link00"), 0);  // planted: not ours to follow
  left.insert(left.end(), {"Save.txt.tmp-link00", "elsewhere"});
  // A save writes only under its lock: bytes and no lock tell a save cut short, however new.
  Write_File("Save.txt.tmp-bytes0", "half a sa");
#endif
  Write_File("Save.txt.tmp-inuse1", "being written");
  written_long_ago("Save.txt.tmp-inuse1");
  {
    SaveInProgress busy("Save.txt.tmp-inuse1");
    ASSERT_TRUE(Save());
  }
  std::vector<std::string> with_busy = left;
  with_busy.push_back("Save.txt.tmp-inuse1");
  std::sort(with_busy.begin(), with_busy.end());
  EXPECT_EQ(Folder(), with_busy);
#ifndef _WIN32
  EXPECT_EQ(Read_File("elsewhere"), "keep me\n");
#endif
  ASSERT_TRUE(Save());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Folder(), left);
}
