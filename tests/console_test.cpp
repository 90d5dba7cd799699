// The console's input: keys, numbers and words read from one byte stream, and the output buffer.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/testing.h"

namespace {

using namespace console;

constexpr int Other = 0;  // a key that is none of the polled ones
constexpr int End = -1;   // the wait found the end of the input

constexpr int All_Codes[] = {Key_Tab,  Key_Escape, Key_Space, Key_Page_Up, Key_Page_Down,
                             Key_End,  Key_Home,   Key_Left,  Key_Up,      Key_Right,
                             Key_Down, Key_E,      Key_Q,     Key_W};

// One read of a dialogue and what it must give.
struct Step {
  enum Kind { Key, Number, Word } kind;
  int value = 0;       // the key's code (Other, End) or the number
  std::string word{};  // for a word read
};
Step Key_Is(int code) {
  return {Step::Key, code};
}
Step Number_Is(int value) {
  return {Step::Number, value};
}
Step Word_Is(std::string word) {
  return {Step::Word, 0, std::move(word)};
}

void Run_Step(const Step& step, std::size_t index) {
  SCOPED_TRACE("step " + std::to_string(index));
  switch (step.kind) {
    case Step::Key: {
      EXPECT_EQ(wait_key(), step.value != End);
      // Polling reports the key this wait read, and no other.
      for (int code : All_Codes) EXPECT_EQ(key_pressed(code), code == step.value) << code;
      break;
    }
    case Step::Number:
      EXPECT_EQ(read_int(), step.value);
      break;
    case Step::Word: {
      char name[16];
      read_word(name, sizeof name);
      EXPECT_EQ(std::string(name), step.word);
      break;
    }
  }
}

// The input arrives in chunks, each one read of its own.
struct Dialogue {
  const char* what;
  std::vector<std::string> chunks;
  std::vector<Step> steps;
};

void Play(const Dialogue& d) {
  SCOPED_TRACE(d.what);
  console::testing::begin();
  for (const std::string& chunk : d.chunks) console::testing::feed(chunk);
  for (std::size_t i = 0; i < d.steps.size(); ++i) Run_Step(d.steps[i], i);
}

// Each sequence is followed by "7\n": the read after the key shows that exactly the key's bytes
// were taken.
TEST(Console, DecodesEachKey) {
  struct Case {
    const char* what;
    std::string bytes;
    int key;
  };
  const Case cases[] = {
      {"CSI up", "\x1b[A", Key_Up},
      {"CSI down", "\x1b[B", Key_Down},
      {"CSI right", "\x1b[C", Key_Right},
      {"CSI left", "\x1b[D", Key_Left},
      {"SS3 up", "\x1bOA", Key_Up},
      {"SS3 down", "\x1bOB", Key_Down},
      {"SS3 right", "\x1bOC", Key_Right},
      {"SS3 left", "\x1bOD", Key_Left},
      {"tab", "\t", Key_Tab},
      {"space", " ", Key_Space},
      {"page up", "\x1b[5~", Key_Page_Up},
      {"page down", "\x1b[6~", Key_Page_Down},
      {"CSI home", "\x1b[H", Key_Home},
      {"SS3 home", "\x1bOH", Key_Home},
      {"home, one", "\x1b[1~", Key_Home},
      {"home, seven", "\x1b[7~", Key_Home},
      {"CSI end", "\x1b[F", Key_End},
      {"SS3 end", "\x1bOF", Key_End},
      {"end, four", "\x1b[4~", Key_End},
      {"end, eight", "\x1b[8~", Key_End},
      {"page up with a modifier", "\x1b[5;5~", Other},
      {"home with a modifier", "\x1b[1;2H", Other},
      {"a number before an arrow's letter", "\x1b[2A", Other},
      {"F5", "\x1b[15~", Other},
      {"a leading zero", "\x1b[05~", Key_Page_Up},
      {"q", "q", Key_Q},
      {"Q", "Q", Key_Q},
      {"w", "w", Key_W},
      {"W", "W", Key_W},
      {"e", "e", Key_E},
      {"E", "E", Key_E},
      {"letter", "x", Other},
      {"line end", "\n", Other},
      {"NUL byte", std::string(1, '\0'), Other},
      {"delete", "\x7f", Other},
      {"high byte", "\xff", Other},
      {"left bracket alone", "[", Other},
      {"ctrl-right", "\x1b[1;5C", Other},
      {"insert", "\x1b[2~", Other},
      {"private mode sequence", "\x1b[?25h", Other},
      {"F1", "\x1bOP", Other},
      {"Escape before a digit", "\x1b", Key_Escape},
  };
  // The answer's line end goes with it, and nothing else was left.
  for (const Case& c : cases)
    Play({c.what, {c.bytes + "7\n"}, {Key_Is(c.key), Number_Is(7), Key_Is(End)}});
}

TEST(Console, KeyDialogues) {
  const Dialogue cases[] = {
      {"lone Escape at the end of input", {"\x1b"}, {Key_Is(Key_Escape), Key_Is(End)}},
      {"Escape before a number",
       {"\x1b"
        "2\n"},
       {Key_Is(Key_Escape), Number_Is(2)}},
      {"Escape before an arrow", {"\x1b\x1b[A"}, {Key_Is(Key_Escape), Key_Is(Key_Up)}},
      {"keys typed ahead, one per wait",
       {"\x1b[Aq\t\x1bOD"},
       {Key_Is(Key_Up), Key_Is(Key_Q), Key_Is(Key_Tab), Key_Is(Key_Left), Key_Is(End)}},
      {"arrow split after Escape", {"\x1b", "[B", "5\n"}, {Key_Is(Key_Down), Number_Is(5)}},
      {"arrow split after the bracket", {"\x1b[", "C"}, {Key_Is(Key_Right), Key_Is(End)}},
      {"SS3 arrow split", {"\x1bO", "A"}, {Key_Is(Key_Up), Key_Is(End)}},
      {"long sequence split", {"\x1b[1", ";5", "C", "q"}, {Key_Is(Other), Key_Is(Key_Q)}},
      {"sequence cut by the end of input", {"\x1b["}, {Key_Is(Other), Key_Is(End)}},
      {"sequence cut by a line end", {"\x1b[\nq"}, {Key_Is(Other), Key_Is(Other), Key_Is(Key_Q)}},
      {"SS3 cut by a line end", {"\x1bO\n3\n"}, {Key_Is(Other), Number_Is(3)}},
      {"end of input", {}, {Key_Is(End), Key_Is(End), Number_Is(0)}},
  };
  for (const Dialogue& d : cases) Play(d);
}

TEST(Console, ReadsNumbers) {
  const Dialogue cases[] = {
      {"plain", {"42\n"}, {Number_Is(42)}},
      {"plus sign", {"+7\n"}, {Number_Is(7)}},
      {"minus sign", {"-13\n"}, {Number_Is(-13)}},
      {"leading zeros", {"007\n"}, {Number_Is(7)}},
      {"blanks and empty lines first", {"  \t\n\r\n  5\n"}, {Number_Is(5)}},
      {"two answers on one line", {"1 2\n3\n"}, {Number_Is(1), Number_Is(2), Number_Is(3)}},
      {"CR LF lines", {"3\r\n4\r\n"}, {Number_Is(3), Number_Is(4)}},
      {"no line end at the end", {"5"}, {Number_Is(5), Number_Is(0)}},
      {"digits split across reads", {"12", "34\n"}, {Number_Is(1234)}},
      {"word drops its line", {"abc 5\n7\n"}, {Number_Is(0), Number_Is(7)}},
      {"sign without digits", {"-\n3\n"}, {Number_Is(0), Number_Is(3)}},
      {"sign apart from digits", {"+ 4\n6\n"}, {Number_Is(0), Number_Is(6)}},
      {"arrow bytes as an answer", {"\x1b[A\n8\n"}, {Number_Is(0), Number_Is(8)}},
      {"letters after digits stay", {"12abc\n9\n"}, {Number_Is(12), Number_Is(0), Number_Is(9)}},
      {"largest", {"2147483647\n"}, {Number_Is(INT_MAX)}},
      {"smallest", {"-2147483648\n"}, {Number_Is(INT_MIN)}},
      {"one above the largest", {"2147483648 5\n7\n"}, {Number_Is(0), Number_Is(7)}},
      {"one below the smallest", {"-2147483649 5\n7\n"}, {Number_Is(0), Number_Is(7)}},
      {"one more digit", {"21474836470\n7\n"}, {Number_Is(0), Number_Is(7)}},
      {"far too long", {std::string(5000, '9') + " 5\n7\n"}, {Number_Is(0), Number_Is(7)}},
      {"end of input", {}, {Number_Is(0), Number_Is(0)}},
      {"end of input after blanks", {" \n\t"}, {Number_Is(0)}},
  };
  for (const Dialogue& d : cases) Play(d);
}

TEST(Console, ReadsWords) {
  const Dialogue cases[] = {
      {"one word", {"Name\n"}, {Word_Is("Name")}},
      {"blanks and line ends first", {"  \n\t Bob  Alice\n"}, {Word_Is("Bob"), Word_Is("Alice")}},
      {"tab ends a word", {"Name\t3\n"}, {Word_Is("Name"), Number_Is(3)}},
      {"fifteen characters", {"ABCDEFGHIJKLMNO\n"}, {Word_Is("ABCDEFGHIJKLMNO")}},
      {"sixteen characters", {"ABCDEFGHIJKLMNOP\n"}, {Word_Is("ABCDEFGHIJKLMNO")}},
      {"twenty characters, then a number",
       {"ABCDEFGHIJKLMNOPQRST 2\n"},
       {Word_Is("ABCDEFGHIJKLMNO"), Number_Is(2)}},
      {"long word split across reads",
       {"ABCDEFGHIJ", "KLMNOPQRST", " Next\n"},
       {Word_Is("ABCDEFGHIJKLMNO"), Word_Is("Next")}},
      {"fifteen bytes of whole characters", {"日本語日本語\n"}, {Word_Is("日本語日本")}},
      {"a character cut at the fifteenth byte is left out",
       {"aaaaaaaaaaaaaa\xc3\xa9\n2\n"},
       {Word_Is("aaaaaaaaaaaaaa"), Number_Is(2)}},
      {"a character of three bytes cut", {"abcdefghijklm日\n"}, {Word_Is("abcdefghijklm")}},
      {"a character of four bytes cut, split across reads",
       {"abcdefghijkl\xf0\x9f", "\x98\x80x\n"},
       {Word_Is("abcdefghijkl")}},
      {"a word that ends in a cut character keeps it",
       {"aaaaaaaaaaaaa\xc3\n"},
       {Word_Is("aaaaaaaaaaaaa\xc3")}},
      {"control bytes show as ?", {"a\x1b[31m\x07\x7f\n"}, {Word_Is("a?[31m??")}},
      {"a C1 control shows as one ?",
       {"a\xc2\x9b"
        "31m\xc2\x85\xc2\x9f\n"},
       {Word_Is("a?31m??")}},
      {"characters next to the C1 controls stay",
       {"\xc2\xa0\xc3\xa9\xc2\xbf\n"},
       {Word_Is("\xc2\xa0\xc3\xa9\xc2\xbf")}},
      {"end of input", {}, {Word_Is("")}},
  };
  for (const Dialogue& d : cases) Play(d);
}

// The Enter that ended a typed answer is not a key; anything else after the answer is.
TEST(Console, KeyWaitDropsTheAnswersLineEnd) {
  const Dialogue cases[] = {
      {"LF after a number", {"1\nq"}, {Number_Is(1), Key_Is(Key_Q)}},
      {"CR LF after a number", {"1\r\nq"}, {Number_Is(1), Key_Is(Key_Q)}},
      {"blanks and tabs before the line end", {"1 \t \nq"}, {Number_Is(1), Key_Is(Key_Q)}},
      {"line end in its own read", {"1", "\n", "q"}, {Number_Is(1), Key_Is(Key_Q)}},
      {"LF after a word", {"Name\nq"}, {Word_Is("Name"), Key_Is(Key_Q)}},
      {"an empty line is a key", {"1\n\nq"}, {Number_Is(1), Key_Is(Other), Key_Is(Key_Q)}},
      {"a blank before more text stays",
       {"1 q\n"},
       {Number_Is(1), Key_Is(Key_Space), Key_Is(Key_Q)}},
      {"a letter after the number stays", {"1q\n"}, {Number_Is(1), Key_Is(Key_Q), Key_Is(Other)}},
      {"a lone CR stays", {"1\rq"}, {Number_Is(1), Key_Is(Other), Key_Is(Key_Q)}},
      {"arrow on the next line", {"1\n\x1b[A"}, {Number_Is(1), Key_Is(Key_Up)}},
      {"only the first wait drops it",
       {"1\nx\nq"},
       {Number_Is(1), Key_Is(Other), Key_Is(Other), Key_Is(Key_Q)}},
      {"without an answer a line end is a key", {"\nq"}, {Key_Is(Other), Key_Is(Key_Q)}},
      {"a non-number already took its line", {"abc\nq"}, {Number_Is(0), Key_Is(Key_Q)}},
      {"end of input after the answer", {"1\n"}, {Number_Is(1), Key_Is(End)}},
      {"end of input after blanks",
       {"1  "},
       {Number_Is(1), Key_Is(Key_Space), Key_Is(Key_Space), Key_Is(End)}},
  };
  for (const Dialogue& d : cases) Play(d);
}

// What is printed reaches the output as one write, before the program waits for input.
TEST(Console, OutputIsFlushedOnceBeforeEachRead) {
  console::testing::begin("5\nq");
  print("Health: ", 10, " of ", -3, "\n");
  clear_screen();
  print("Choose: ");
  EXPECT_EQ(console::testing::writes(), 0);
  EXPECT_EQ(read_int(), 5);
  EXPECT_EQ(console::testing::writes(), 1);
  print("frame");
  EXPECT_TRUE(wait_key());
  EXPECT_EQ(console::testing::writes(), 2);
  EXPECT_EQ(console::testing::output(), "Health: 10 of -3\n\x1b[H\x1b[2J\x1b[3JChoose: frame");
}

}  // namespace
