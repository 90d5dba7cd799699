// The full screen on the memory backend's window: answers typed with the console's own line
// editing, one key for a question whose answers are one digit, Escape at every kind of question,
// any key for a read whose value is not used, redrawing on a resize, and one write of
// only what changed, when something changed.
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
#include "tests/support.h"

namespace {

using namespace console;

// What the view was last handed.
struct Seen {
  std::string text;
  bool answering = false;
  const void* model = nullptr;
  bool asking = false;  // a question was open, offering `asked`
  Offer asked;
  screen::Colour inks[4];  // the first inks' colours, as drawn
};
Seen seen;

// An answer keeps room for a name of 15 characters.
constexpr int Answer_Columns = 15;

// The page's last rows, as many as fit, with the cursor after the text while an answer is typed.
void Test_View(const Page& page, screen::Grid& grid) {
  seen = {std::string(page.text),
          page.answering,
          nullptr,
          page.asked != nullptr,
          page.asked ? *page.asked : Offer{},
          {}};
  std::copy(page.inks, page.inks + 4, seen.inks);
  screen::Wrap rows(page.text, grid.columns());
  for (int skip = rows.count() - grid.rows(); skip > 0; --skip) {
    std::string_view row;
    rows.next(row);
  }
  int row = 0, column = 0;
  for (std::string_view text; rows.next(text); ++row) column = grid.put(row, 0, text);
  grid.place_cursor(row - 1, column, page.answering);
}

// A program's model: a title it shows on the first row, its text in the rest.
struct Titled {
  std::string_view title;
};
void Titled_View(const Titled& model, const Page& page, screen::Grid& grid) {
  seen = {std::string(page.text), page.answering, &model, false, {}, {}};
  grid.put(0, 0, model.title);
  grid.put(1, 0, page.text);
}

// A window of this size on which the full screen is on, reading `input`.
void Window(int columns, int rows, std::string_view input = {}, CtrlD ctrl_d = CtrlD::Ignored) {
  console::testing::begin(input);
  console::testing::use_window(columns, rows);
  use_full_screen(Test_View, Answer_Columns, ctrl_d);
  ASSERT_TRUE(full_screen());
}

// The rows the window shows, without their trailing blanks.
std::vector<std::string> Rows() {
  std::vector<std::string> rows;
  std::string screen = console::testing::screen();
  for (std::size_t from = 0, end; (end = screen.find('\n', from)) != std::string::npos;
       from = end + 1) {
    std::string row = screen.substr(from, end - from);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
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

constexpr Offer One_Or_Two = Offer::answers({1, 2});

// A question whose answers are each one digit: a digit key answers at once, as it would typed (an
// answer not offered too), echoed after the question; Escape answers 0; other keys do nothing.
// The Enter typed after the key by habit is no key, wherever it comes next: at the next question of
// any kind or at a key wait; a key between them ends that.
TEST(FullScreen, OneKeyAnswers) {
  struct Case {
    const char* what;
    std::string typed;
    int answer;
    std::string shown;  // the question's row once answered
    Key next;           // the key a key wait then reads
  };
  const Case cases[] = {
      {"a digit offered", "1w", 1, "Which? 1", Key::of('w')},
      {"the Enter after it at the key wait", "2\nw", 2, "Which? 2", Key::of('w')},
      {"CR, as a terminal sends Enter", "2\rw", 2, "Which? 2", Key::of('w')},
      {"only the first Enter after it", "2\n\n", 2, "Which? 2", Key::of('\n')},
      {"a key between: the Enter is one", "2x\n", 2, "Which? 2", Key::of('x')},
      {"a digit not offered", "7w", 7, "Which? 7", Key::of('w')},
      {"0", "0w", 0, "Which? 0", Key::of('w')},
      {"letters, arrows, Tab, Backspace, blanks and Enter do nothing", "x\x1b[A\t\x7f \n1w", 1,
       "Which? 1", Key::of('w')},
      {"Escape answers 0, echoing nothing", "\x1bw", 0, "Which?", Key::of('w')},
      {"the input's end", "", 0, "Which?", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window(30, 5, c.typed);
    print("Which? ");
    EXPECT_EQ(read_int(One_Or_Two), c.answer);
    EXPECT_TRUE(wait_key() == c.next);
    EXPECT_EQ(Rows()[0], c.shown);
  }
  // The Enter after it at the next read of every kind.
  Window(30, 5, "1\n2\n34\n5\nBob\n6\nw");
  EXPECT_EQ(read_int(One_Or_Two), 1);
  EXPECT_EQ(read_int(One_Or_Two), 2) << "a one-key question";
  EXPECT_EQ(read_int({Offer::Number}), 34) << "a typed one";
  EXPECT_EQ(read_int(One_Or_Two), 5);
  char name[16];
  read_word(name, sizeof name);
  EXPECT_EQ(std::string(name), "Bob") << "a name";
  EXPECT_EQ(read_int(One_Or_Two), 6);
  EXPECT_EQ(wait_key_within(1000).byte, 'w') << "a timed key wait";
  Window(30, 5, "1\nw");
  EXPECT_EQ(read_int(One_Or_Two), 1);
  EXPECT_EQ(read_any_key(), 0);
  EXPECT_EQ(wait_key().name, Key::None) << "w was the any key";
  // An Enter typed during a timed wait after the key went with the wait: the next is a key.
  Window(30, 5, "1\n");
  EXPECT_EQ(read_int(One_Or_Two), 1);
  console::testing::idle(2000);  // the next Enter comes once the wait is over
  console::testing::feed("\n");
  pause(1);
  EXPECT_TRUE(wait_key() == Key::of('\n'));
  // A question with an answer of two digits is typed, and a one-digit key does not end it.
  Window(30, 5, "12\n");
  EXPECT_EQ(read_int(Offer::answers({1, 12})), 12);
}

// Escape at every kind of question: a number's answers 0, what was typed taken back; a name's
// does nothing; a one-key question's answers 0; any key takes it as any other.
TEST(FullScreen, EscapeAtEveryKindOfQuestion) {
  struct Case {
    const char* what;
    Offer offer;
    std::string typed;
    int answer;
  };
  const Case cases[] = {
      {"a typed number",
       {Offer::Number},
       "12\x1b"
       "7\n",
       0},
      {"a typed number, nothing typed", {Offer::Number}, "\x1b", 0},
      {"one key", One_Or_Two,
       "\x1b"
       "1",
       0},
      {"the guide's menu", Offer::answers({1, 2, 3, 4}), "\x1b", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Window(30, 5, c.typed);
    print("Which? ");
    EXPECT_EQ(read_int(c.offer), c.answer);
    EXPECT_EQ(Rows()[0], "Which?") << "nothing of the answer stays";
  }
  Window(30, 5,
         "\x1b"
         "Bob\n");
  char name[16];
  read_word(name, sizeof name);
  EXPECT_EQ(std::string(name), "Bob") << "at the name Escape does nothing";
  Window(30, 5,
         "\x1b"
         "w");
  EXPECT_EQ(read_any_key(), 0);
  EXPECT_TRUE(wait_key() == Key::of('w')) << "Escape is any key";
}

// While a question is read, the view is handed what it offers, to name what answers it; once it is
// answered, nothing.
TEST(FullScreen, TheViewIsToldWhatTheQuestionOffers) {
  const Offer menu = Offer::answers({1, 2, 3}, 7);
  Window(30, 5, "1");
  print("Which? ");
  EXPECT_EQ(read_int(menu), 1);
  flush();
  EXPECT_FALSE(seen.asking) << "answered";
  // Each read at the input's end: the page was drawn while it waited.
  for (Offer offer : {menu, Offer{Offer::Number}, Offer{Offer::Word}}) {
    Window(30, 5, "");
    print("Which? ");
    if (offer.kind == Offer::Word) {
      char word[4];
      read_word(word, sizeof word);
    } else {
      read_int(offer);
    }
    EXPECT_TRUE(seen.asking);
    EXPECT_EQ(seen.asked.kind, offer.kind);
    EXPECT_EQ(seen.asked.digits, offer.digits);
    EXPECT_EQ(seen.asked.note, offer.note);
  }
}

// On a pipe what a question offers changes nothing: answers are lines, as always.
TEST(FullScreen, OnAPipeAQuestionIsTypedAsAlways) {
  console::testing::begin("1\n12\n\x1b\n7\n");
  use_full_screen(Test_View, Answer_Columns);
  ASSERT_FALSE(full_screen());
  print("Which? ");
  EXPECT_EQ(read_int(One_Or_Two), 1);
  EXPECT_EQ(read_int(One_Or_Two), 12);
  EXPECT_EQ(read_int(One_Or_Two), 0) << "Escape's byte";
  EXPECT_EQ(read_int(One_Or_Two), 7);
  EXPECT_EQ(console::testing::output(), "Which? ");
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

// A palette of one ink (2), red: 203 on a dark background with 256 colours, 88 on a light one.
const screen::Shade Red_Palette[] = {
    {2, screen::Background::Dark, screen::Colour::Red, screen::Colour::Bright_Red,
     screen::Colour::numbered(203), screen::Colour::true_colour(screen::rgb(0xff6060))},
    {2, screen::Background::Light, screen::Colour::Red, screen::Colour::Red,
     screen::Colour::numbered(88), screen::Colour::true_colour(screen::rgb(0x800000))},
};

// The terminal's replies to the question of its background.
const std::string White_Reply = "\x1b]11;rgb:ffff/ffff/ffff\x1b\\",
                  Attributes_Reply = "\x1b[?62;22c";

// The full screen on a terminal of 256 colours that tells its background only when asked, with
// Red_Palette, after `silent_ms` without a byte, then `typed` (chunks; "" for a pause of the
// player's of `pause_ms`). Gives how long the full screen took to start: its wait for the replies.
long long Asked_Window(const std::vector<std::string>& typed, long long pause_ms,
                       long long silent_ms = 0) {
  Set_Environment("NO_COLOR", nullptr);
  console::testing::begin();
  if (silent_ms > 0) console::testing::idle(silent_ms);
  for (const std::string& chunk : typed)
    if (chunk.empty())
      console::testing::idle(pause_ms);
    else
      console::testing::feed(chunk);
  console::testing::use_window(20, 5);
  console::testing::use_colours({screen::Depth::Colours_256}, true);
  use_palette(Red_Palette);
  long long start = console::testing::steady_ms();
  use_full_screen(Test_View, Answer_Columns);
  return console::testing::steady_ms() - start;
}

// The view is handed each ink's colour as the program's palette gives it for the terminal's
// colours: none where the terminal shows none or NO_COLOR is set and not empty.
TEST(FullScreen, TheViewGetsTheInksColoursForTheTerminal) {
  using screen::Colour;
  using screen::Depth;
  struct Case {
    screen::TerminalColours terminal;
    const char* no_color;
    Colour ink;
  };
  const Case cases[] = {
      {{Depth::Colours_16}, nullptr, Colour::Bright_Red},
      {{Depth::Colours_8}, nullptr, Colour::Red},
      {{Depth::Colours_256, screen::rgb(0xffffff)}, nullptr, Colour::numbered(88)},
      {{Depth::True_Colour, screen::rgb(0x101010)},
       nullptr,
       Colour::true_colour(screen::rgb(0xff6060))},
      {{Depth::Colours_256, screen::rgb(0xffffff)}, "1", Colour::Default},
      {{Depth::Colours_256, screen::rgb(0xffffff)}, "", Colour::numbered(88)},
      {{Depth::None}, nullptr, Colour::Default},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.no_color ? std::string("NO_COLOR=") + c.no_color : std::string("in colour"));
    Set_Environment("NO_COLOR", c.no_color);
    console::testing::begin("x");
    console::testing::use_window(20, 5);
    console::testing::use_colours(c.terminal);
    use_palette(Red_Palette);
    use_full_screen(Test_View, Answer_Columns);
    EXPECT_TRUE(wait_key() == Key::of('x'));
    EXPECT_EQ(seen.inks[2], c.ink);
    EXPECT_EQ(seen.inks[screen::Plain_Ink], Colour::Default);
    EXPECT_EQ(seen.inks[3], Colour::Default) << "no row, the terminal's own";
  }
  Set_Environment("NO_COLOR", nullptr);
}

// Where the terminal tells its background only when asked, the full screen asks (OSC 11, then
// DA1) and waits at most 100 ms for the replies: the colours are chosen for the background told,
// a dark one without an answer. The second reply ends the wait at once; replies are no keys, and
// the keys typed around them all stay, in order.
TEST(FullScreen, TheTerminalIsAskedForItsBackground) {
  using screen::Colour;
  const std::string White = White_Reply, Black = "\x1b]11;rgb:0/0/0\x07",
                    Attributes = Attributes_Reply;
  struct Case {
    const char* what;
    std::vector<std::string> typed;  // chunks; "" for a pause of the player's of a second
    Colour ink;
    long long waited_ms;
  };
  const Case cases[] = {
      {"white", {White + Attributes, "ab"}, Colour::numbered(88), 0},
      {"black, with BEL", {Black + Attributes + "ab"}, Colour::numbered(203), 0},
      {"keys typed before and between", {"a" + White, "b", Attributes}, Colour::numbered(88), 0},
      {"a reply in pieces",
       {"\x1b]11;rgb:ffff/", "ffff/ffff\x1b\\\x1b[?6", "2c", "ab"},
       Colour::numbered(88),
       0},
      {"the attributes alone", {Attributes, "ab"}, Colour::numbered(203), 0},
      {"no answer", {"", "ab"}, Colour::numbered(203), 100},
      {"keys, then no answer", {"a", "", "b"}, Colour::numbered(203), 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Asked_Window(c.typed, 1000), c.waited_ms);
    EXPECT_EQ(console::testing::output().find(screen::ansi::Ask_Background), 0u);
    EXPECT_TRUE(wait_key() == Key::of('a'));
    EXPECT_EQ(seen.inks[2], c.ink);
    EXPECT_TRUE(wait_key() == Key::of('b'));
    EXPECT_EQ(wait_key().name, Key::None);
  }
  // Not asked where the terminal tells it, nor where no colour is drawn.
  for (const char* no_color : {"", "1"}) {
    Set_Environment("NO_COLOR", no_color);
    console::testing::begin("a");
    console::testing::use_window(20, 5);
    console::testing::use_colours({screen::Depth::Colours_256}, *no_color != '\0');
    use_palette(Red_Palette);
    use_full_screen(Test_View, Answer_Columns);
    EXPECT_TRUE(wait_key() == Key::of('a'));
    EXPECT_EQ(console::testing::output().find("\x1b]11"), std::string::npos) << no_color;
  }
  Set_Environment("NO_COLOR", nullptr);
}

// A reply that comes after the wait, in a key wait, in an answer or in a timed wait's keys, is no
// key and never typed: its colour recolours the screen.
TEST(FullScreen, ALateReplyIsNoKeyAndRecolours) {
  using screen::Colour;
  const std::string White = White_Reply, Attributes = Attributes_Reply;
  // `chunks` (each "" a pause of 10 ms) after the terminal's answer to the attributes alone, or
  // after none in time.
  auto start = [&](bool attributes, std::vector<std::string> chunks) {
    if (attributes) chunks.insert(chunks.begin(), Attributes);
    Asked_Window(chunks, 10, attributes ? 0 : 1000);
  };
  {
    SCOPED_TRACE("in a key wait");
    start(false, {White + Attributes + "x"});
    EXPECT_TRUE(wait_key() == Key::of('x'));
    flush();
    EXPECT_EQ(seen.inks[2], Colour::numbered(88));
  }
  {
    SCOPED_TRACE("in an answer");
    start(false, {"1", White, "2", Attributes, "\n"});
    print("How many? ");
    EXPECT_EQ(read_int(), 12);
    EXPECT_EQ(seen.inks[2], Colour::numbered(88));
  }
  {
    SCOPED_TRACE("cut in two by the end of a timed wait");
    start(true, {"\x1b]11;rgb:ffff/ff", "", "ff/ffff\x1b\\"});
    console::testing::idle(5000);  // the wait is over, then the answer is typed
    console::testing::feed("12\n");
    flush();
    EXPECT_EQ(seen.inks[2], Colour::numbered(203));
    pause(1);
    flush();
    EXPECT_EQ(seen.inks[2], Colour::numbered(88)) << "drawn in the new colours";
    EXPECT_EQ(read_int(), 12);
    EXPECT_EQ(seen.inks[2], Colour::numbered(88));
  }
}

}  // namespace
