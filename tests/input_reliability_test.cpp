// Input and output that never behave: endless lines, long runs of blanks after an answer, an
// output nobody reads any more, and the built programs meeting them (and a FIFO or a file-size
// limit at the save).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "tests/support.h"

namespace {

// The exact standard-error text that every endless-line case, and both programs, must print.
const std::string Endless_Message =
    "A line of input longer than 1 MB: taken as the end of the input.\n";
// 1 << 20 = 1,048,576 bytes; the endless inputs below are two of these long.
constexpr std::size_t Megabyte = 1 << 20;

// Reads everything the console takes as keys after one typed answer.
struct AfterAnswer {
  const char* what;
  std::string rest;        // the bytes after the answer "7"
  console::Key first_key;  // the first key read, None for the end of input
  bool endless_message;    // whether the line was taken as the end of the input
};

}  // namespace

TEST(InputReliability, TheRestOfAnAnswersLineIsDroppedWhateverItsLength) {
  // mixed puts a tab wherever i % 3 is 0: tab, blank, blank, repeated 1000 times.
  std::string blanks(5000, ' '), mixed;
  for (int i = 0; i < 3000; ++i) mixed += i % 3 ? " " : "\t";
  // After a line end the blanks are dropped and q is the first key; blanks followed by a letter
  // with no line end stay keys, so a blank comes first; past 1 MB the line is taken as the end of
  // the input, and the empty key stands for that end.
  const AfterAnswer cases[] = {
      {"5000 blanks", blanks + "\nq", console::Key::of('q'), false},
      {"3000 blanks and tabs, CR LF", mixed + "\r\nq", console::Key::of('q'), false},
      {"blanks then a letter stay keys", blanks + "xq", console::Key::of(' '), false},
      {"two megabytes of blanks", std::string(2 * Megabyte, ' ') + "\nq", {}, true},
  };
  for (const AfterAnswer& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts the console afresh with the answer 7 followed by its rest.
    console::testing::begin("7" + c.rest);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(console::read_int(), 7);
    console::Key got = console::wait_key();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(got == c.first_key);
    EXPECT_EQ(err, c.endless_message ? Endless_Message : "");
  }
}

TEST(InputReliability, AnEndlessLineIsTheEndOfTheInput) {
  struct Case {
    const char* what;
    std::string input;
    // Each case's read is a lambda without captures, which converts to this plain function
    // pointer.
    void (*read)();
  } cases[] = {
      {"a number's bad rest", "x" + std::string(2 * Megabyte, 'x') + "\n5\n",
       [] { EXPECT_EQ(console::read_int(), 0); }},
      {"NUL bytes", std::string(2 * Megabyte, '\0') + "\n5\n",
       [] { EXPECT_EQ(console::read_int(), 0); }},
      {"endless digits", std::string(2 * Megabyte, '1') + "\n5\n",
       [] { EXPECT_EQ(console::read_int(), 0); }},
      {"endless blanks before a number", std::string(2 * Megabyte, ' ') + "5\n",
       [] { EXPECT_EQ(console::read_int(), 0); }},
      {"an endless word", std::string(2 * Megabyte, 'N') + "\nBob\n",
       [] {
         char word[16];
         console::read_word(word, sizeof word);
       }},
      {"an endless escape sequence", "\x1b[" + std::string(2 * Megabyte, '0') + "A\nq",
       [] { console::wait_key(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Started with no input, the console gets its bytes only through the feed calls below.
    console::testing::begin();
    // In chunks, as a pipe gives them.
    for (std::size_t at = 0; at < c.input.size(); at += 65536)
      console::testing::feed(c.input.substr(at, 65536));
    ::testing::internal::CaptureStderr();
    c.read();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), Endless_Message);
    // After an endless line nothing more is read, not even the "\n5\n" behind it: read_int gives 0
    // and wait_key gives None.
    EXPECT_TRUE(console::out_of_input());
    EXPECT_EQ(console::read_int(), 0);
    EXPECT_EQ(console::wait_key().name, console::Key::None);
  }
}

TEST(InputReliability, KeysWithoutALineEndAreNeverAnEndlessLine) {
  console::testing::begin();
  // 1,048,576 + 100,000 = 1,148,576 q's with no line end, more than a megabyte, yet each must come
  // back as its own key.
  std::string keys(Megabyte + 100'000, 'q');
  for (std::size_t at = 0; at < keys.size(); at += 65536)
    console::testing::feed(keys.substr(at, 65536));
  std::size_t read = 0;
  for (console::Key key; (key = console::wait_key()).name != console::Key::None;)
    read += key == console::Key::of('q');
  EXPECT_EQ(read, keys.size());
}

TEST(ProgramsReliability, EndlessInputEndsBothPrograms) {
  for (const char* program : {GAME_BIN, GUIDE_BIN}) {
    SCOPED_TRACE(program);
    Launch how;
    how.program = program;
    Temp_Dir dir;
    how.dir = dir.str();
    // /dev/zero gives NUL bytes without end and without a line end, so each program must stop on
    // the endless-line rule rather than run until the timeout.
    how.input_path = "/dev/zero";
    Outcome run = Launch_Program(how);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, Endless_Message);
  }
}

TEST(ProgramsReliability, TheGameEndsWhenItsOutputIsClosed) {
  // As (printf '1\nbob\n2\n'; yes q) | game | head -c 100.
  Launch how;
  how.program = GAME_BIN;
  Temp_Dir dir;
  how.dir = dir.str();
  how.input = "1\nbob\n2\n";
  // After the scripted answers, "q\n" is given again and again, and the output is closed after 100
  // bytes.
  how.repeat = "q\n";
  how.out_limit = 100;
  Outcome run = Launch_Program(how);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 0);
  // access returning nonzero for F_OK means no Save.txt exists: the game ended without saving.
  EXPECT_NE(access((how.dir + "/Save.txt").c_str(), F_OK), 0);  // nothing saved
}

TEST(ProgramsReliability, AFifoAtTheSaveIsNotWaitedOn) {
  Launch how;
  how.program = GAME_BIN;
  Temp_Dir dir;
  how.dir = dir.str();
  // A FIFO stands where the save is read; opening it for reading would wait for a writer, so
  // timeout_s bounds the run at 10 seconds.
  ASSERT_EQ(mkfifo((how.dir + "/Save.txt").c_str(), 0644), 0);
  how.input = "2\nq";
  how.timeout_s = 10;
  Outcome run = Launch_Program(how);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("Save.txt is not a regular file and was not read: a new game starts.\n"),
            std::string::npos);
}

TEST(ProgramsReliability, AFileSizeLimitFailsTheSaveAndTheGameGoesOn) {
  Launch how;
  how.program = GAME_BIN;
  Temp_Dir dir;
  how.dir = dir.str();
  how.input = "1\nBob\n2\n" + std::string(keys::Escape) + "1\n2\n";
  // A 100-byte file-size limit, below what a save of 149 lines needs, makes the save's write fail.
  how.file_size = 100;
  Outcome run = Launch_Program(how);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("The game could not be saved.\n"
                         "Would you like to continue playing or quit? 1 Play, 2 Quit\n"),
            std::string::npos);
  // The failed save leaves the folder empty: neither Save.txt nor a temporary file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "no file is left";
}
