// The full screen on the memory backend's window: answers typed with the console's own line
// editing, any key for a read whose value is not used, keys that end an answer, redrawing on a
// resize, and one write of only what changed, when something changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "screen/ansi.h"
#include "screen/grid.h"
#include "screen/text.h"
#include "tests/full_screen_view.h"
#include "tests/support.h"

namespace {

using namespace console;
using namespace full_screen_view;

// A program's model: a title it shows on the first row, its text in the rest.
struct Titled {
  std::string_view title;
};
void Titled_View(const Titled& model, const Page& page, screen::Grid& grid) {
  seen = {std::string(page.text), page.answering, &model, false, {}, {}};
  grid.put(0, 0, model.title);
  grid.put(1, 0, page.text);
}

std::string Repeat(std::string_view text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// Typed after "Name? " in a window 30 wide, without Enter: the window shows the answer as it
// stands, and the input's end gives it.
TEST(FullScreen, LineEditing) {
  struct Case {
    const char* what;
    std::string typed;
    std::string shown;  // after the question
  };
  const Case cases[] = {
      {"letters echo", "Bob", "Bob"},
      {"Backspace erases one", "Bo\x7f", "B"},
      {"Ctrl-H erases one", "Bo\b", "B"},
      {"Backspace erases a whole wide character", "日本\x7f", "日"},
      {"Backspace erases a whole two-byte character",
       "é\x7f"
       "a",
       "a"},
      {"Backspace with nothing typed",
       "\x7f\x7f"
       "a",
       "a"},
      {"Ctrl-U erases the answer",
       "ab\x15"
       "cd",
       "cd"},
      {"arrows do not enter the answer", "a\x1b[Ab\x1bOD\x1b[1;5Cc", "abc"},
      {"other keys neither", "a\x1b[5~\x1b[Hb", "ab"},
      {"the terminal's replies neither",
       "a\x1b]11;rgb:0000/0000/0000\ab\x1b[?62;22c"
       "c",
       "abc"},
      {"nor an old-style mouse report", "a\x1b[M 1!b", "ab"},
      {"Tab and control bytes neither",
       "a\tb\x01\x13\x11"
       "c",
       "abc"},
      {"a C1 control is not typed", "\xc2\x85x", "x"},
      {"malformed bytes are not typed", "\xff\x80x\xc0\xafy", "xy"},
      {"a combining mark is not typed", "e\xcc\x81", "e"},
      {"Ctrl-D after a character is ignored",
       "ab\x04"
       "c",
       "abc"},
      {"blanks stay", " a b", " a b"},
      {"the answer stops at the row's end", Repeat("a", 40), Repeat("a", 23)},
      {"double-width characters count two columns", Repeat("日", 20), Repeat("日", 11)},
      {"a narrow one still fits after them", Repeat("日", 11) + "ab", Repeat("日", 11) + "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window(30, 4, c.typed);
    print("Name? ");
    char word[256];
    read_word(word, sizeof word);
    std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "Name? " + c.shown);
    EXPECT_EQ(rows[1], "") << "the answer never goes past its row";
    const screen::Grid& shown = console::testing::shown();
    EXPECT_TRUE(shown.cursor_visible());
    EXPECT_EQ(shown.cursor_row(), 0);
    EXPECT_EQ(shown.cursor_column(), screen::text_width("Name? " + c.shown));
    std::string answer = c.shown.substr(c.shown.find_first_not_of(' '));
    EXPECT_EQ(std::string(word), answer.substr(0, answer.find(' ')));
  }
}

TEST(FullScreen, EnterEndsAnAnswerThatIsNotBlank) {
  struct Case {
    const char* what;
    std::string typed;
    int number, next;  // the answer, and that of a second read_int
  };
  const Case cases[] = {
      {"a number", "12\n7\n", 12, 7},
      {"CR ends it too", "12\r7\r", 12, 7},
      {"Enter on nothing is ignored", "\n\n12\n", 12, 0},
      {"Enter on blanks is ignored", "  \n 5 \n", 5, 0},
      {"a sign", "-5\n+3\n", -5, 3},
      {"the rest of the answer goes with it", "12abc 4\n7\n", 12, 7},
      {"not a number", "abc\n7\n", 0, 7},
      {"too large", "2147483648\n7\n", 0, 7},
      {"Ctrl-D on nothing is a key like any other", "\x04\x04\n7\n", 7, 0},
      {"the input's end", "", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window(30, 5, c.typed);
    print("How many? ");
    EXPECT_EQ(read_int(), c.number);
    EXPECT_EQ(read_int(), c.next);
  }
  // A program that takes Ctrl-D on nothing for the end of the input, as a terminal's line does.
  Window(30, 5, "\x04\n7\n", CtrlD::Ends_Input);
  EXPECT_EQ(read_int(), 0);
  EXPECT_TRUE(out_of_input());
  Window(30, 5, "3\x04\n7\n", CtrlD::Ends_Input);
  EXPECT_EQ(read_int(), 3) << "after a character it is ignored";
  EXPECT_EQ(read_int(), 7);
  // The answer stays on the page, the cursor hidden once it is given.
  Window(30, 5, "42\n");
  print("How many? ");
  EXPECT_EQ(read_int(), 42);
  console::testing::output();
  EXPECT_FALSE(seen.answering);
  EXPECT_EQ(Rows()[0], "How many? 42");
  EXPECT_EQ(seen.text, "How many? 42\n");
  EXPECT_FALSE(console::testing::shown().cursor_visible());
}

TEST(FullScreen, ANameKeepsWholeCharacters) {
  struct Case {
    std::string typed, name;
  };
  const Case cases[] = {
      {"Bob Alice\n", "Bob"},
      {"  Bob\n", "Bob"},
      {"ABCDEFGHIJKLMNOPQ\n", "ABCDEFGHIJKLMNO"},
      {"日本語日本語\n", "日本語日本"},  // 15 bytes: five characters of three
      {"abcdefghijklmn日\n", "abcdefghijklmn"},
  };
  for (const Case& c : cases) {
    Window(40, 5, c.typed);
    char name[16];
    read_word(name, sizeof name);
    EXPECT_EQ(std::string(name), c.name) << c.typed;
  }
}

// A read whose value is never used takes one key, whatever it is, and leaves what follows it. What
// is no key on the full screen (a sequence it names no key for, a reply, a mouse report it does
// not act on) does not end it.
TEST(FullScreen, AnyKeyIsOneKey) {
  const std::string keys[] = {" ",  "\n", "x",  "q",    "\x1b[A",  "\x1bOH",
                              "日", "é",  "\t", "\x7f", "\x1b[5~", "\x1b\x1b[B"};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    Window(30, 5, key + "w");
    print("Press any key to continue...");
    EXPECT_EQ(read_any_key(), 0);
    EXPECT_FALSE(console::testing::shown().cursor_visible());
    if (key == "\x1b\x1b[B") {  // Escape, then an arrow: two keys
      EXPECT_TRUE(wait_key() == Key{Key::Down});
    }
    EXPECT_TRUE(wait_key() == Key::of('w')) << "the key after it";
  }
  const std::string no_keys[] = {"\x1b[1;5C", "\x1b]11;rgb:0/0/0\a", "\x1b[M l!", "\x1b[<0;1;1m"};
  for (const std::string& no_key : no_keys) {
    Window(30, 5, no_key + "xw");
    EXPECT_EQ(read_any_key(), 0);
    EXPECT_TRUE(wait_key() == Key::of('w')) << "x ended the read";
  }
  // At the end of input it gives 0 too.
  Window(30, 5);
  EXPECT_EQ(read_any_key(), 0);
  // On a pipe it reads a number, as before.
  console::testing::begin("7\n");
  use_full_screen(Test_View, Answer_Columns);
  EXPECT_FALSE(full_screen());
  EXPECT_EQ(read_any_key(), 7);
}

bool Q_Or_Escape(Key key) {
  return key == Key::of('q') || key == Key::of('Q') || key.name == Key::Escape;
}

// A number read that keys may end: one of them, typed anywhere in the answer, ends it with 0
// and is the last key; what follows it stays. Other keys are edited as in any answer. On a pipe
// it is read_int.
TEST(FullScreen, KeysThatEndAnAnswer) {
  struct Case {
    const char* what;
    std::string typed;
    int number;
    Key key;   // the key that ended it (None for none)
    int next;  // the answer of a read_int after it
  };
  const Case cases[] = {
      {"q", "q7\n", 0, Key::of('q'), 7},
      {"Q after digits", "12Q7\n", 0, Key::of('Q'), 7},
      {"a lone Escape", "\x1b", 0, {Key::Escape}, 0},
      {"Escape before more",
       "\x1b"
       "7\n",
       0,
       {Key::Escape},
       7},
      {"an arrow is no Escape", "\x1b[A5\n7\n", 5, {}, 7},
      {"nor is another letter a key", "w5\n7\n", 0, {}, 7},
      {"a plain answer", "42\n7\n", 42, {}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window(30, 5, c.typed);
    print("Which? ");
    Answer answer = read_int_or_key({}, Q_Or_Escape);
    EXPECT_EQ(answer.number, c.number);
    EXPECT_TRUE(answer.key == c.key);
    EXPECT_EQ(read_int(), c.next);
  }
  // The window's size, as last drawn.
  int columns = 0, rows = 0;
  EXPECT_TRUE(window_size(columns, rows));
  EXPECT_EQ(columns, 30);
  EXPECT_EQ(rows, 5);
  // On a pipe: q is a byte of an answer that is not a number, and no key is told, not even the
  // one an earlier key wait read.
  console::testing::begin("qq5\n7\n");
  use_full_screen(Test_View, Answer_Columns);
  ASSERT_TRUE(wait_key() == Key::of('q'));
  Answer answer = read_int_or_key({}, Q_Or_Escape);
  EXPECT_EQ(answer.number, 0);
  EXPECT_TRUE(answer.key == Key{}) << "no key";
  EXPECT_EQ(read_int_or_key({}, Q_Or_Escape).number, 7);
  EXPECT_FALSE(window_size(columns, rows));
}

// The window dragged larger and smaller while an answer is typed: each size drawn whole at
// once, the answer kept.
TEST(FullScreen, AResizeDuringAnAnswerRedrawsAtTheNewSize) {
  Window(30, 6);
  print("Number? ");
  console::testing::feed("12");
  console::testing::use_window(20, 3);
  console::testing::feed("3");
  console::testing::use_window(50, 8);
  console::testing::feed("\n");
  EXPECT_EQ(read_int(), 123);
  std::string drawn = console::testing::output();
  std::vector<std::size_t> clears;
  for (std::size_t at = drawn.find("\x1b[2J"); at != std::string::npos;
       at = drawn.find("\x1b[2J", at + 1))
    clears.push_back(at);
  ASSERT_EQ(clears.size(), 3u) << "the first drawing and two resizes";
  // Each whole drawing shows what was typed by then.
  EXPECT_NE(drawn.find("12", clears[1]), std::string::npos);
  EXPECT_NE(drawn.find("123", clears[2]), std::string::npos);
  EXPECT_EQ(console::testing::shown().columns(), 50);
  EXPECT_EQ(console::testing::shown().rows(), 8);
  EXPECT_EQ(Rows()[0], "Number? 123");
}

TEST(FullScreen, OneWriteAPassAndNoneWhenNothingChanged) {
  Window(20, 4, "abc");
  long writes = console::testing::writes();
  for (int pass = 0; pass < 3; ++pass) {
    clear_screen();
    print("Step ", pass, "\n");
    ASSERT_NE(wait_key().name, Key::None);
    EXPECT_EQ(console::testing::writes(), ++writes) << "pass " << pass;
  }
  console::testing::output();
  // The same page again, a flush, a wait: the window already shows it.
  clear_screen();
  print("Step 2\n");
  flush();
  pause(1);
  EXPECT_EQ(wait_key().name, Key::None);
  EXPECT_EQ(console::testing::writes(), writes);
  EXPECT_EQ(console::testing::output(), "");
  // One more character: a few bytes, between the synchronized-output brackets.
  print("!");
  flush();
  EXPECT_EQ(console::testing::writes(), writes + 1);
  EXPECT_EQ(console::testing::output(), "\x1b[?2026h\x1b[2H!\x1b[?2026l");
}

TEST(FullScreen, KeysTypedDuringAWaitAreDropped) {
  Window(20, 4, "\x1b[C\x1b[C");
  pause(2);
  EXPECT_EQ(wait_key().name, Key::None);
  // A resize during the wait still redraws.
  Window(20, 4, "x");
  print("Mining...");
  console::testing::use_window(30, 5);
  pause(2);
  EXPECT_EQ(console::testing::shown().columns(), 30);
  EXPECT_EQ(wait_key().name, Key::None);
}

// A model the program shows is laid out by its own view, with what is printed after it, until the
// screen is cleared.
TEST(FullScreen, TheModelShownByTheProgram) {
  Window(30, 4, "ab");
  print("Welcome\n");
  ASSERT_NE(wait_key().name, Key::None);
  EXPECT_EQ(seen.model, nullptr);
  EXPECT_EQ(seen.text, "Welcome\n");
  clear_screen();
  print("the model's text on a pipe");
  const Titled map{"Map"};
  show<Titled_View>(map);
  print("Would you like to mine?");
  ASSERT_NE(wait_key().name, Key::None);
  EXPECT_EQ(seen.model, &map);
  EXPECT_EQ(seen.text, "Would you like to mine?");
  EXPECT_EQ(Rows()[0], "Map");
  EXPECT_EQ(Rows()[1], "Would you like to mine?");
  clear_screen();
  EXPECT_EQ(wait_key().name, Key::None);
  EXPECT_EQ(seen.model, nullptr);
  EXPECT_EQ(seen.text, "");
}

// On a pipe nothing of the full screen shows: not one byte differs.
TEST(FullScreen, NotOnAPipe) {
  console::testing::begin("5\nx");
  use_full_screen(Test_View, Answer_Columns);
  EXPECT_FALSE(full_screen());
  clear_screen();
  print("How many? ");
  const Titled map{"Map"};
  show<Titled_View>(map);
  EXPECT_EQ(read_int(), 5);
  EXPECT_NE(wait_key().name, Key::None);
  EXPECT_EQ(console::testing::output(), "\x1b[H\x1b[2J\x1b[3JHow many? ");
}

// Line mode, asked for on a terminal window or a Windows console: no full screen and not one
// escape sequence or clear, answers read a line at a time, as a terminal named dumb gets them.
TEST(FullScreen, LineModeOnAnyTerminal) {
  for (bool console_window : {false, true}) {
    SCOPED_TRACE(console_window ? "a Windows console" : "a terminal window");
    console::testing::begin("12\n\x1b\nx");
    if (console_window)
      console::testing::use_console();
    else
      console::testing::use_window(80, 24);
    use_line_mode();
    use_full_screen(Test_View, Answer_Columns);
    EXPECT_FALSE(full_screen());
    print("Before\n");
    clear_screen();
    print("How many? ");
    EXPECT_EQ(read_int(Offer::answers({1, 2})), 12) << "a line, though one key would answer";
    EXPECT_EQ(read_int(Offer::answers({1, 2})), 0) << "Escape's byte";
    EXPECT_TRUE(wait_key() == Key::of('x'));
    EXPECT_EQ(console::testing::output(), "Before\nHow many? ");
  }
}

// The smallest windows: a long dialogue in wide characters, an answer and a key wait, and the
// grid always the window's size. The sanitizer build checks that nothing is written outside.
TEST(FullScreen, TheSmallestWindowsNeverBreak) {
  const int sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {2, 2}, {3, 1}, {1, 2}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
    Window(size[0], size[1], "日本語 abcdefghijklmnopqrstuvwxyz\x7f\n");
    print("What is your name? 日本語の名前\n");
    char name[16];
    read_word(name, sizeof name);
    EXPECT_EQ(std::string(name), "日本語");
    print("Press any key");
    console::testing::use_window(size[1], size[0]);
    EXPECT_EQ(wait_key().name, Key::None);
    console::testing::output();
    EXPECT_EQ(console::testing::shown().columns(), size[1]);
    EXPECT_EQ(console::testing::shown().rows(), size[0]);
  }
}

}  // namespace
