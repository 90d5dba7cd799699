// Questions on the full screen: one key for a question whose answers are each one digit,
// Escape at every kind of question, and what a question offers handed to the view (on a pipe,
// answers are lines as always).
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/testing.h"
#include "tests/full_screen_view.h"
#include "tests/support.h"

namespace {

using namespace console;
using namespace full_screen_view;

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

}  // namespace
