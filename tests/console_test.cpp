// The console's input: keys, numbers and words read from one byte stream, and the output buffer.
#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/core.h"
#include "console/testing.h"

namespace {

using namespace console;

// The keys the console names, and the end of the input.
constexpr Key Up{Key::Up}, Down{Key::Down}, Right{Key::Right}, Left{Key::Left}, Home{Key::Home},
    End{Key::End}, Page_Up{Key::Page_Up}, Page_Down{Key::Page_Down}, Tab{Key::Tab},
    Escape{Key::Escape}, Other{Key::Other}, Ended{};

// One read of a dialogue and what it must give.
struct Step {
  // Which read to make; only the matching field below is checked.
  enum Kind { Key_Read, Number, Word } kind;
  Key key{};           // for a key wait
  int value = 0;       // for a number read
  std::string word{};  // for a word read
};
// A step that waits for a key and expects the given one.
Step Key_Is(Key key) {
  return {Step::Key_Read, key};
}
// A step whose key is a typed byte, made with Key::of.
Step Key_Is(char byte) {
  return {Step::Key_Read, Key::of(byte)};
}
// A step that reads a number and expects the given value.
Step Number_Is(int value) {
  return {Step::Number, {}, value};
}
// A step that reads a word and expects the given text.
Step Word_Is(std::string word) {
  return {Step::Word, {}, 0, std::move(word)};
}

// Makes the one read its step calls for and checks the result; the trace names the step's index
// among the dialogue's steps.
void Run_Step(const Step& step, std::size_t index) {
  SCOPED_TRACE("step " + std::to_string(index));
  switch (step.kind) {
    case Step::Key_Read: {
      Key key = wait_key();
      // Key is compared with ==, and on a mismatch its name and byte are printed as numbers.
      EXPECT_TRUE(key == step.key) << "name " << int{key.name} << ", byte " << int{key.byte};
      break;
    }
    case Step::Number:
      EXPECT_EQ(read_int(), step.value);
      break;
    case Step::Word: {
      // A 16-byte buffer holds words of at most 15 bytes plus the terminator, which is the limit
      // the word tests check.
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

// Every chunk is fed before the first step runs, so a split case checks that a read joins bytes
// that arrived across separate reads.
void Play(const Dialogue& d) {
  SCOPED_TRACE(d.what);
  console::testing::begin();
  for (const std::string& chunk : d.chunks) console::testing::feed(chunk);
  for (std::size_t i = 0; i < d.steps.size(); ++i) Run_Step(d.steps[i], i);
}

// What the player types: chunks of bytes, each after a wait of `after_ms` (a terminal sends a
// sequence at once; a person presses the next key later).
struct Typed {
  // Bytes that arrive together, as one read.
  std::string bytes;
  // Milliseconds of the test clock to let pass before these bytes arrive.
  long long after_ms = 0;
};

// Expected keys, written as named keys and runs of typed bytes: Keys({Escape, "]11", Up}).
struct KeyRun {
  // The constructors are implicit, so a braced list can mix named keys and runs of bytes.
  KeyRun(Key key) : keys{key} {}
  // Each byte becomes Key::of(byte); taking a string_view keeps embedded NUL bytes, so
  // std::string_view("", 1) gives one key of byte 0.
  KeyRun(std::string_view bytes) {
    for (char c : bytes) keys.push_back(Key::of(c));
  }
  KeyRun(const char* bytes) : KeyRun(std::string_view(bytes)) {}
  KeyRun(const std::string& bytes) : KeyRun(std::string_view(bytes)) {}
  std::vector<Key> keys;
};
// Joins the runs in order into one list of keys.
std::vector<Key> Keys(std::initializer_list<KeyRun> runs) {
  std::vector<Key> keys;
  for (const KeyRun& run : runs) keys.insert(keys.end(), run.keys.begin(), run.keys.end());
  return keys;
}

// Writes bytes as their quoted value, named keys as their enum number, and clicks with their
// (column,row), so a failure shows what was read.
std::string Describe(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    text += key.name == Key::Byte ? "'" + std::to_string(key.byte) + "'" : std::to_string(key.name);
    if (key.name == Key::Click)
      text += "(" + std::to_string(key.column) + "," + std::to_string(key.row) + ")";
    text += ' ';
  }
  return text;
}

// The window of the full screen in the table below: wide enough for every cell an old-style
// report can name (223), not as tall.
constexpr int Window_Columns = 240, Window_Rows = 100;

// Every key read from `typed` up to the end of the input: on a pipe, or on the full screen of a
// program that asked for the mouse (or not).
std::vector<Key> Read_Keys(const std::vector<Typed>& typed, bool screen, bool mouse = true) {
  // begin starts the console anew for each call. On the full screen the window is set before
  // use_full_screen, and each chunk is fed only after its wait on the test clock.
  console::testing::begin();
  if (screen) {
    console::testing::use_window(Window_Columns, Window_Rows);
    use_full_screen([](const Page&, screen::Grid&) {}, 10, CtrlD::Ignored, mouse);
  }
  for (const Typed& chunk : typed) {
    console::testing::idle(chunk.after_ms);
    console::testing::feed(chunk.bytes);
  }
  std::vector<Key> keys;
  // Reads until the first key named None, which the reader gives once the input has ended.
  for (Key key; (key = wait_key()).name != Key::None;) keys.push_back(key);
  return keys;
}

// Column and row count from 0: an SGR report at 1;1 gives Click(0, 0).
Key Click(short column, short row) {
  Key key{Key::Click};
  key.column = column;
  key.row = row;
  return key;
}
// What the wheel gives on the full screen: button 64 is up and 65 is down.
constexpr Key Wheel_Up{Key::Scroll_Up}, Wheel_Down{Key::Scroll_Down};

// The key reader: each string of bytes and the keys it gives, read to the end of the input. A
// pipe reads them by the byte protocol, which never changes; the full screen reads every control
// sequence whole (whatever bytes it ends with), and one it names no key for, a reply of the
// terminal's and a mouse report it does not act on are no key at all.
TEST(Console, KeysOnAPipeAndOnTheFullScreen) {
  // The chunks typed, then the keys expected on a pipe and on the full screen.
  struct Case {
    const char* what;
    std::vector<Typed> typed;
    std::vector<Key> on_pipe, on_screen;
  };
  // 603 bytes. A pipe reads all of them as one Other. The full screen drops the first 513 as one
  // sequence and reads the remaining 89 ones and the A as typed bytes.
  const std::string Flood = "\x1b[" + std::string(600, '1') + "A";
  const Case cases[] = {
      // The keys the console names.
      {"CSI up", {{"\x1b[A"}}, {Up}, {Up}},
      {"CSI down", {{"\x1b[B"}}, {Down}, {Down}},
      {"CSI right", {{"\x1b[C"}}, {Right}, {Right}},
      {"CSI left", {{"\x1b[D"}}, {Left}, {Left}},
      {"SS3 up", {{"\x1bOA"}}, {Up}, {Up}},
      {"SS3 down", {{"\x1bOB"}}, {Down}, {Down}},
      {"SS3 right", {{"\x1bOC"}}, {Right}, {Right}},
      {"SS3 left", {{"\x1bOD"}}, {Left}, {Left}},
      {"CSI home", {{"\x1b[H"}}, {Home}, {Home}},
      {"SS3 home", {{"\x1bOH"}}, {Home}, {Home}},
      {"home, one", {{"\x1b[1~"}}, {Home}, {Home}},
      {"home, seven", {{"\x1b[7~"}}, {Home}, {Home}},
      {"CSI end", {{"\x1b[F"}}, {End}, {End}},
      {"SS3 end", {{"\x1bOF"}}, {End}, {End}},
      {"end, four", {{"\x1b[4~"}}, {End}, {End}},
      {"end, eight", {{"\x1b[8~"}}, {End}, {End}},
      {"page up", {{"\x1b[5~"}}, {Page_Up}, {Page_Up}},
      {"page down", {{"\x1b[6~"}}, {Page_Down}, {Page_Down}},
      {"a leading zero", {{"\x1b[05~"}}, {Page_Up}, {Page_Up}},
      {"tab", {{"\t"}}, {Tab}, {Tab}},
      {"Escape at the end of the input", {{"\x1b"}}, {Escape}, {Escape}},
      {"Escape, a letter later", {{"\x1b"}, {"x", 100}}, Keys({Escape, "x"}), Keys({Escape, "x"})},
      {"Escape before a letter (Alt-x)", {{"\x1bx"}}, Keys({Escape, "x"}), Keys({Escape, "x"})},
      {"Escape before an arrow", {{"\x1b\x1b[A"}}, {Escape, Up}, {Escape, Up}},
      {"an arrow split after its bracket, at once", {{"\x1b["}, {"C", 20}}, {Right}, {Right}},
      // The bytes that type.
      {"q Q w W e E", {{"qQwWeE"}}, Keys({"qQwWeE"}), Keys({"qQwWeE"})},
      {"space, a letter, a line end", {{" x\n"}}, Keys({" x\n"}), Keys({" x\n"})},
      {"NUL",
       {{std::string(1, '\0')}},
       Keys({std::string_view("", 1)}),
       Keys({std::string_view("", 1)})},
      {"delete, a high byte", {{"\x7f\xff"}}, Keys({"\x7f\xff"}), Keys({"\x7f\xff"})},
      {"left bracket alone", {{"["}}, Keys({"["}), Keys({"["})},
      // Sequences the console names no key for.
      {"F1", {{"\x1bOP"}}, {Other}, {}},
      {"F5", {{"\x1b[15~"}}, {Other}, {}},
      {"insert", {{"\x1b[2~"}}, {Other}, {}},
      {"ctrl-right", {{"\x1b[1;5C"}}, {Other}, {}},
      {"home with a modifier", {{"\x1b[1;2H"}}, {Other}, {}},
      {"page up with a modifier", {{"\x1b[5;5~"}}, {Other}, {}},
      {"a number before an arrow's letter", {{"\x1b[2A"}}, {Other}, {}},
      {"private mode sequence", {{"\x1b[?25h"}}, {Other}, {}},
      {"the Linux console's F5", {{"\x1b[[E"}}, Keys({Other, "E"}), {}},
      {"rxvt's shift-insert, then q", {{"\x1b[2$q"}}, {Other}, Keys({"q"})},
      {"a reply with $ read by the plain rule",
       {{"\x1b[?2026;2$yq"}},
       Keys({Other, "q"}),
       Keys({"q"})},
      {"the final byte ends it: e is no E",
       {{"\x1b[<0;1e1;10M"}},
       Keys({Other, "1;10M"}),
       Keys({"1;10M"})},
      {"a parameter after an intermediate byte ends it, and goes with it",
       {{"\x1b[?1$2q"}},
       {Other},
       Keys({"q"})},
      {"DEL ends it, and goes with it", {{"\x1b[1\x7fq"}}, Keys({Other, "\x7fq"}), Keys({"q"})},
      {"a line end ends it, and stays", {{"\x1b[1\nq"}}, Keys({Other, "\nq"}), Keys({"\nq"})},
      {"an Escape ends it, and stays", {{"\x1b[1\x1b[B"}}, {Other, Down}, {Down}},
      {"SS3 cut by a line end", {{"\x1bO\n"}}, Keys({Other, "\n"}), Keys({"\n"})},
      {"a flood of parameters ends at 512 bytes",
       {{Flood}},
       {Other},
       Keys({std::string(89, '1') + "A"})},
      // Cut short: what comes more than 50 ms after the ESC is read anew.
      {"Alt-[, then q", {{"\x1b["}, {"q", 100}}, {Other}, Keys({"q"})},
      {"Alt-O, then q", {{"\x1bO"}, {"q", 100}}, {Other}, Keys({"q"})},
      {"a sequence cut short", {{"\x1b[1;"}, {"5C", 100}}, {Other}, Keys({"5C"})},
      {"50 ms counted from the ESC", {{"\x1b["}, {"1", 30}, {"A", 30}}, {Other}, Keys({"A"})},
      {"a sequence cut by the end of the input", {{"\x1b[1;5"}}, {Other}, {}},
      // The terminal's replies.
      {"OSC reply ended by BEL",
       {{"\x1b]11;rgb:0000/0000/0000\aq"}},
       Keys({Escape, "]11;rgb:0000/0000/0000\aq"}),
       Keys({"q"})},
      {"OSC reply ended by ESC \\",
       {{"\x1b]11;rgb:ffff/ffff/ffff\x1b\\q"}},
       Keys({Escape, "]11;rgb:ffff/ffff/ffff", Escape, "\\q"}),
       Keys({"q"})},
      {"OSC reply cut by another sequence", {{"\x1b]11\x1b[A"}}, Keys({Escape, "]11", Up}), {Up}},
      {"OSC reply cut by a line end", {{"\x1b]11;\nq"}}, Keys({Escape, "]11;\nq"}), Keys({"\nq"})},
      {"OSC reply's ESC \\ split",
       {{"\x1b]11;x\x1b"}, {"\\q", 10}},
       Keys({Escape, "]11;x", Escape, "\\q"}),
       Keys({"q"})},
      {"DA1 reply", {{"\x1b[?62;22c"}}, {Other}, {}},
      // Mouse reports, SGR form: button ; column ; row, then M (press) or m (release).
      {"left press", {{"\x1b[<0;1;1M"}}, {Other}, {Click(0, 0)}},
      {"left press at the window's far corner", {{"\x1b[<0;240;100M"}}, {Other}, {Click(239, 99)}},
      {"wheel up", {{"\x1b[<64;3;4M"}}, {Other}, {Wheel_Up}},
      {"wheel down", {{"\x1b[<65;3;4M"}}, {Other}, {Wheel_Down}},
      {"left release", {{"\x1b[<0;3;4m"}}, {Other}, {}},
      {"right press", {{"\x1b[<2;3;4M"}}, {Other}, {}},
      {"middle press", {{"\x1b[<1;3;4M"}}, {Other}, {}},
      {"left press with Ctrl", {{"\x1b[<16;3;4M"}}, {Other}, {}},
      {"drag", {{"\x1b[<32;3;4M"}}, {Other}, {}},
      {"column beyond the window", {{"\x1b[<0;241;1M"}}, {Other}, {}},
      {"row beyond the window", {{"\x1b[<0;1;101M"}}, {Other}, {}},
      {"wheel beyond the window", {{"\x1b[<64;1;101M"}}, {Other}, {}},
      {"a column that wraps through 16 bits", {{"\x1b[<0;65540;17M"}}, {Other}, {}},
      {"a row that wraps through 16 bits", {{"\x1b[<0;5;65538M"}}, {Other}, {}},
      {"a button that wraps through 32 bits", {{"\x1b[<4294967360;1;1M"}}, {Other}, {}},
      {"a column of 0", {{"\x1b[<0;0;4M"}}, {Other}, {}},
      {"a row of 0", {{"\x1b[<0;3;0M"}}, {Other}, {}},
      {"a negative column: its minus ends the sequence",
       {{"\x1b[<0;-5;3M"}},
       {Other},
       Keys({";3M"})},
      {"no row", {{"\x1b[<0;3M"}}, {Other}, {}},
      {"an empty column", {{"\x1b[<0;;3M"}}, {Other}, {}},
      {"four fields", {{"\x1b[<0;3;4;5M"}}, {Other}, {}},
      // Old-style reports: ESC [ M, then button + 32, column + 32, row + 32, raw.
      {"X10 click walks nowhere", {{"\x1b[M l!"}}, Keys({Other, " l!"}), {Click(75, 0)}},
      {"X10 click types nothing", {{"\x1b[M 1!"}}, Keys({Other, " 1!"}), {Click(16, 0)}},
      {"X10 click low down", {{"\x1b[M jj"}}, Keys({Other, " jj"}), {Click(73, 73)}},
      {"X10 column 0", {{"\x1b[M  !"}}, Keys({Other, "  !"}), {}},
      {"X10 column of byte 0x7f", {{"\x1b[M \x7f!"}}, Keys({Other, " \x7f!"}), {Click(94, 0)}},
      {"X10 column of byte 0x80", {{"\x1b[M \x80!"}}, Keys({Other, " \x80!"}), {Click(95, 0)}},
      {"X10 column of byte 0xff", {{"\x1b[M \xff!"}}, Keys({Other, " \xff!"}), {Click(222, 0)}},
      {"X10 row beyond the window", {{"\x1b[M !\xff"}}, Keys({Other, " !\xff"}), {}},
      {"X10 wheel up", {{"\x1b[M`!!"}}, Keys({Other, "`!!"}), {Wheel_Up}},
      {"X10 wheel down", {{"\x1b[Ma!!"}}, Keys({Other, "a!!"}), {Wheel_Down}},
      {"X10 release", {{"\x1b[M#!!"}}, Keys({Other, "#!!"}), {}},
      {"X10 right press", {{"\x1b[M\"!!"}}, Keys({Other, "\"!!"}), {}},
      {"X10 cut short", {{"\x1b[M !"}, {"q", 100}}, Keys({Other, " !q"}), Keys({"q"})},
      {"X10 cut by a line end", {{"\x1b[M \n!!"}}, Keys({Other, " \n!!"}), Keys({"\n!!"})},
  };
  // Each case is read twice from a fresh start, once on a pipe and once on the full screen.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pipe's reading; the full-screen one follows from a fresh start.
    std::vector<Key> keys = Read_Keys(c.typed, false);
    EXPECT_TRUE(keys == c.on_pipe) << "on a pipe: " << Describe(keys);
    keys = Read_Keys(c.typed, true);
    EXPECT_TRUE(keys == c.on_screen) << "on the full screen: " << Describe(keys);
  }
}

// Without the mouse asked for (the game's --no-mouse), a report is read whole and does nothing.
TEST(Console, MouseReportsWithoutTheMouseAreNoKey) {
  // The mouse is not asked for here, so the full screen reads each report whole and gives no key
  // for it.
  const std::pair<const char*, std::string> reports[] = {
      {"SGR left press", "\x1b[<0;1;1M"},
      {"SGR wheel", "\x1b[<64;3;4M"},
      {"X10 left press", "\x1b[M !!"},
      {"X10 wheel", "\x1b[M`!!"},
  };
  for (const auto& [what, report] : reports) {
    SCOPED_TRACE(what);
    // Only the q typed after the report comes through.
    std::vector<Key> keys = Read_Keys({{report + "q"}}, true, false);
    EXPECT_TRUE(keys == Keys({"q"})) << Describe(keys);
  }
}

// A key wait within a time gives no key when the time runs out, and drops nothing typed.
TEST(Console, TheWaitWithinATimeKeepsWhatWasTyped) {
  // The test clock starts at 0 and the three chunks arrive at 100 ms. The first two waits of 30 ms
  // each run out (0 to 30, then 30 to 60), and the third, of 50 ms, gets the arrow that arrives at
  // 100.
  console::testing::begin();
  console::testing::use_window(80, 24);
  use_full_screen([](const Page&, screen::Grid&) {}, 10, CtrlD::Ignored, true);
  console::testing::idle(100);
  console::testing::feed("\x1b[A");
  console::testing::feed("\x1b[<0;1;1m");
  console::testing::feed("x");
  long long start = console::testing::steady_ms();
  EXPECT_EQ(wait_key_within(30), Ended) << "nothing typed yet";
  // A wait that runs out takes exactly its time on the test clock.
  EXPECT_EQ(console::testing::steady_ms() - start, 30);
  EXPECT_EQ(wait_key_within(30), Ended);
  EXPECT_EQ(wait_key_within(50), Up) << "typed within the wait";
  // The mouse release between the arrow and x gives no key, so the next wait gets x.
  EXPECT_EQ(wait_key_within(30), Key::of('x')) << "a release is no key";
  EXPECT_EQ(wait_key_within(30), Ended) << "the input's end";
  // After the last byte is read, the console reports that the input is out.
  EXPECT_TRUE(out_of_input());
}

// Wait sequences across split reads: a sequence split after its Escape, its bracket or its O still
// makes one key. At the end of the input every wait gives Ended and a number read gives 0.
TEST(Console, KeyDialogues) {
  const Dialogue cases[] = {
      {"lone Escape at the end of input", {"\x1b"}, {Key_Is(Escape), Key_Is(Ended)}},
      {"Escape before a number",
       {"\x1b"
        "2\n"},
       {Key_Is(Escape), Number_Is(2)}},
      {"Escape before an arrow", {"\x1b\x1b[A"}, {Key_Is(Escape), Key_Is(Up)}},
      {"keys typed ahead, one per wait",
       {"\x1b[Aq\t\x1bOD"},
       {Key_Is(Up), Key_Is('q'), Key_Is(Tab), Key_Is(Left), Key_Is(Ended)}},
      {"arrow split after Escape", {"\x1b", "[B", "5\n"}, {Key_Is(Down), Number_Is(5)}},
      {"arrow split after the bracket", {"\x1b[", "C"}, {Key_Is(Right), Key_Is(Ended)}},
      {"SS3 arrow split", {"\x1bO", "A"}, {Key_Is(Up), Key_Is(Ended)}},
      {"long sequence split", {"\x1b[1", ";5", "C", "q"}, {Key_Is(Other), Key_Is('q')}},
      {"sequence cut by the end of input", {"\x1b["}, {Key_Is(Other), Key_Is(Ended)}},
      {"sequence cut by a line end", {"\x1b[\nq"}, {Key_Is(Other), Key_Is('\n'), Key_Is('q')}},
      {"SS3 cut by a line end", {"\x1bO\n3\n"}, {Key_Is(Other), Number_Is(3)}},
      {"end of input", {}, {Key_Is(Ended), Key_Is(Ended), Number_Is(0)}},
  };
  for (const Dialogue& d : cases) Play(d);
}

// A sign must touch its digits. Blanks and empty lines are skipped first. A line that starts with
// anything else gives 0 and is dropped whole. A number outside int gives 0 and drops the rest of
// its line, so "2147483648 5\n7" reads 0 then 7. Letters right after digits stay for the next
// read, so "12abc\n9" reads 12, then 0, then 9.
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

// A word ends at a blank, tab or line end and keeps at most 15 bytes; the rest up to the blank is
// dropped. A multibyte character that would cross the fifteenth byte is left out whole: 日本語日本語 is
// 18 bytes, so five characters (15 bytes) stay. C0 controls and DEL show as ?, a UTF-8 C1 control
// as one ?, and the end of the input gives an empty word.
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
  // After a number or word, the first key wait skips the blanks, tabs and one LF or CR LF that end
  // the answer's line. Anything else there, including a second line end or a lone CR, is read as
  // keys.
  const Dialogue cases[] = {
      {"LF after a number", {"1\nq"}, {Number_Is(1), Key_Is('q')}},
      {"CR LF after a number", {"1\r\nq"}, {Number_Is(1), Key_Is('q')}},
      {"blanks and tabs before the line end", {"1 \t \nq"}, {Number_Is(1), Key_Is('q')}},
      {"line end in its own read", {"1", "\n", "q"}, {Number_Is(1), Key_Is('q')}},
      {"LF after a word", {"Name\nq"}, {Word_Is("Name"), Key_Is('q')}},
      {"an empty line is a key", {"1\n\nq"}, {Number_Is(1), Key_Is('\n'), Key_Is('q')}},
      {"a blank before more text stays", {"1 q\n"}, {Number_Is(1), Key_Is(' '), Key_Is('q')}},
      {"a letter after the number stays", {"1q\n"}, {Number_Is(1), Key_Is('q'), Key_Is('\n')}},
      {"a lone CR stays", {"1\rq"}, {Number_Is(1), Key_Is('\r'), Key_Is('q')}},
      {"arrow on the next line", {"1\n\x1b[A"}, {Number_Is(1), Key_Is(Up)}},
      {"only the first wait drops it",
       {"1\nx\nq"},
       {Number_Is(1), Key_Is('x'), Key_Is('\n'), Key_Is('q')}},
      {"without an answer a line end is a key", {"\nq"}, {Key_Is('\n'), Key_Is('q')}},
      {"a non-number already took its line", {"abc\nq"}, {Number_Is(0), Key_Is('q')}},
      {"end of input after the answer", {"1\n"}, {Number_Is(1), Key_Is(Ended)}},
      {"end of input after blanks",
       {"1  "},
       {Number_Is(1), Key_Is(' '), Key_Is(' '), Key_Is(Ended)}},
  };
  for (const Dialogue& d : cases) Play(d);
}

// What is printed reaches the output as one write, before the program waits for input.
TEST(Console, OutputIsFlushedOnceBeforeEachRead) {
  // print only buffers. writes() counts the writes made to the output, and each read first flushes
  // everything printed so far in one write.
  console::testing::begin("5\nq");
  print("Health: ", 10, " of ", -3, "\n");
  clear_screen();
  print("Choose: ");
  EXPECT_EQ(console::testing::writes(), 0);
  EXPECT_EQ(read_int(), 5);
  // The read of 5 caused the first write, holding everything printed before it.
  EXPECT_EQ(console::testing::writes(), 1);
  print("frame");
  EXPECT_TRUE(wait_key() == Key::of('q'));
  EXPECT_EQ(console::testing::writes(), 2);
  // clear_screen adds ESC [H, ESC [2J and ESC [3J to the buffer; the numbers are printed as
  // decimal text.
  EXPECT_EQ(console::testing::output(), "Health: 10 of -3\n\x1b[H\x1b[2J\x1b[3JChoose: frame");
}

}  // namespace
