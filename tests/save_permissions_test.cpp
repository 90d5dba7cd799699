// The permission bits of the save file: kept from the file replaced, with its owner's leave to
// read and write it added, so that no save locks its player out.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "game/save/save.h"
#include "game/state/state.h"
#include "tests/support.h"

namespace {

class SaveFile : public ::testing::Test {
 protected:
  void SetUp() override {
    Fresh_Game();
    std::strcpy(G.Player_Name, "Alice");
  }
  Work_In_Temp_Dir dir_;
};

}  // namespace

// The new file keeps the old one's permission bits, with its owner's leave to read and write it
// added: a save never makes a file that its player cannot load.
TEST_F(SaveFile, ASaveKeepsThePermissionBitsTheFileHad) {
  struct Case {
    mode_t had, saved;
  };
  for (Case c :
       {Case{0600, 0600}, {0640, 0640}, {0604, 0604}, {0444, 0644}, {0000, 0600}, {0070, 0670}}) {
    SCOPED_TRACE(c.had);
    Write_File("Save.txt", "an older save\n");
    ASSERT_EQ(chmod("Save.txt", c.had), 0);
    ASSERT_TRUE(Save());
    struct stat info;
    ASSERT_EQ(stat("Save.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.saved);
    EXPECT_EQ(Read_File("Save.txt"), Save_File().text());
  }
  // As root, whose save would otherwise lock the player out, the owner and group too.
  if (geteuid() == 0) {
    ASSERT_EQ(chown("Save.txt", 4321, 8765), 0);
    ASSERT_TRUE(Save());
    struct stat info;
    ASSERT_EQ(stat("Save.txt", &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 8765u);
  }
  // A new file gets what the umask leaves, and its owner's read and write.
  for (Case c : {Case{027, 0640}, {0277, 0600}}) {
    SCOPED_TRACE(c.had);
    std::filesystem::remove("Save.txt");
    mode_t mask = umask(c.had);
    bool saved = Save();
    umask(mask);
    ASSERT_TRUE(saved);
    struct stat info;
    ASSERT_EQ(stat("Save.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.saved);
  }
}

// The player's own save, which the game may not read (mode 000): the load keeps it aside, the
// save after it leaves a file the next run loads. Root reads any file, so as root the game runs as
// nobody, in a child.
TEST_F(SaveFile, ASaveOverAFileTheGameCouldNotReadCanBeLoaded) {
  Write_File("Save.txt", Save_File("Bob").text());
  ASSERT_EQ(chmod("Save.txt", 0), 0);
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const struct passwd* nobody = geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (nobody) {
    for (const char* path : {".", "Save.txt"})
      ASSERT_EQ(chown(path, nobody->pw_uid, nobody->pw_gid), 0);
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    auto tell = [&](const std::string& what) {
      ssize_t written = write(report[1], what.data(), what.size());
      _exit(written == static_cast<ssize_t>(what.size()) ? 0 : 1);
    };
    if (geteuid() == 0 && !nobody) tell("skip: running as root, and no user nobody to drop to");
    if (nobody &&
        (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
      tell(std::string("skip: running as root, and cannot become nobody: ") + strerror(errno));
    if (access("Save.txt", R_OK) == 0) tell("skip: this user reads a file of mode 000");
    Fresh_Game();
    std::strcpy(G.Player_Name, "Carol");
    if (Load() || last_load_report().result != LoadResult::Unreadable) tell("the file was read");
    if (!Save()) tell("the save failed");
    struct stat info;
    if (stat("Save.txt", &info) != 0 || (info.st_mode & 07777) != 0600)
      tell("the new save is not of mode 0600");
    if (stat("Save.txt.damaged", &info) != 0 || (info.st_mode & 07777) != 0)
      tell("the old file was not kept as it was");
    if (!Load() || std::strcmp(G.Player_Name, "Carol") != 0) tell("the new save does not load");
    tell("");
  }
  close(report[1]);
  std::string told;
  char chunk[256];
  for (ssize_t n; (n = read(report[0], chunk, sizeof chunk)) > 0;) told.append(chunk, n);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  if (told.rfind("skip: ", 0) == 0) GTEST_SKIP() << told.substr(6);
  EXPECT_EQ(told, "");
}
