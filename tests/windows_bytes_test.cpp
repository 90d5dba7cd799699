// The Windows console's keys, output and save file, turned into and from the byte protocol. The
// translations are portable code, so these run on every platform's build.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "platform/memory/memory.h"
#include "platform/windows/bytes.h"
#include "tests/support.h"

using console::windows::KeyBytes;
using console::windows::KeyRecord;

namespace {

KeyRecord Key(unsigned short virtual_key, char16_t character = 0) {
  KeyRecord key;
  key.virtual_key = virtual_key;
  key.character = character;
  return key;
}

KeyRecord With(KeyRecord key, bool shift, bool alt, bool ctrl) {
  key.shift = shift;
  key.alt = alt;
  key.ctrl = ctrl;
  return key;
}

// What the core's key wait makes of these bytes.
console::Key Decoded(const std::string& bytes) {
  console::testing::begin(bytes);
  return console::wait_key();
}

}  // namespace

// Each key record gives the bytes a POSIX terminal sends, and the core decodes them back to the
// record's own key: the game sees the same key on both platforms.
TEST(WindowsKeys, EachKeyGivesATerminalsBytesAndDecodesToItsKey) {
  using Named = console::Key;
  const Named Other{Named::Other};
  const struct {
    const char* what;
    KeyRecord key;
    std::string bytes;
    Named decoded;  // what the core decodes
  } cases[] = {
      {"Up", Key(38), "\x1b[A", {Named::Up}},
      {"Down", Key(40), "\x1b[B", {Named::Down}},
      {"Right", Key(39), "\x1b[C", {Named::Right}},
      {"Left", Key(37), "\x1b[D", {Named::Left}},
      {"Tab", Key(9, u'\t'), "\t", {Named::Tab}},
      {"Escape", Key(27, 0x1b), "\x1b", {Named::Escape}},
      {"Escape without its character", Key(27), "\x1b", {Named::Escape}},
      {"Tab without its character", Key(9), "\t", {Named::Tab}},
      {"q", Key(81, u'q'), "q", Named::of('q')},
      {"W", With(Key(87, u'W'), true, false, false), "W", Named::of('W')},
      {"e", Key(69, u'e'), "e", Named::of('e')},
      {"a digit", Key(50, u'2'), "2", Named::of('2')},
      {"Enter", Key(13, u'\r'), "\n", Named::of('\n')},
      {"Backspace", Key(8, 8), "\x7f", Named::of('\x7f')},
      {"Shift+Tab", With(Key(9, u'\t'), true, false, false), "\x1b[Z", Other},
      {"Ctrl+Right", With(Key(39), false, false, true), "\x1b[1;5C", Other},
      {"Shift+Up", With(Key(38), true, false, false), "\x1b[1;2A", Other},
      {"Home", Key(36), "\x1b[H", {Named::Home}},
      {"End", Key(35), "\x1b[F", {Named::End}},
      {"Delete", Key(46), "\x1b[3~", Other},
      {"Page Down", Key(34), "\x1b[6~", {Named::Page_Down}},
      {"F1", Key(112), "\x1bOP", Other},
      {"F4", Key(115), "\x1bOS", Other},
      {"F5", Key(116), "\x1b[15~", Other},
      {"F12", Key(123), "\x1b[24~", Other},
      {"Alt+F4", With(Key(115), false, true, false), "\x1b[1;3S", Other},
      {"an accented letter", Key(0, u'\u00e9'), "\xc3\xa9", Named::of('\xc3')},
      {"Ctrl+A", With(Key(65, 1), false, false, true), "\x01", Named::of('\x01')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KeyBytes bytes;
    EXPECT_EQ(bytes(c.key), c.bytes);
    // Followed by a letter, so that an Escape alone is told from a sequence as on a pipe.
    EXPECT_TRUE(Decoded(c.bytes + "x") == c.decoded);
  }
}

TEST(WindowsKeys, ReleasesAndModifierKeysAloneGiveNothing) {
  KeyBytes bytes;
  KeyRecord released = Key(38);
  released.down = false;
  EXPECT_EQ(bytes(released), "");
  for (unsigned short modifier : {16, 17, 18, 20, 91, 144, 160, 165})
    EXPECT_EQ(bytes(Key(modifier)), "") << modifier;
}

TEST(WindowsKeys, HeldKeysRepeatAndPairedHalvesMakeOneCharacter) {
  KeyBytes bytes;
  KeyRecord held = Key(39);
  held.repeat = 3;
  EXPECT_EQ(bytes(held), "\x1b[C\x1b[C\x1b[C");
  // U+1F600 comes as two records.
  EXPECT_EQ(bytes(Key(0, 0xd83d)), "");
  EXPECT_EQ(bytes(Key(0, 0xde00)), "\xf0\x9f\x98\x80");
  // A second half without a first gives nothing.
  EXPECT_EQ(bytes(Key(0, 0xde00)), "");
}

// Alt and a number on the keypad types a character, as does pasting one the keyboard has no key
// for: the console brings it with the release of Alt, after keypad keys that type nothing.
TEST(WindowsKeys, ACharacterTypedByItsNumberComesWithAltsRelease) {
  KeyBytes bytes;
  std::string typed;
  KeyRecord alt = With(Key(18), false, true, false);
  typed += bytes(alt);
  for (unsigned short digit : {96, 98, 99, 99}) {  // 0 2 3 3 on the keypad
    KeyRecord pressed = With(Key(digit), false, true, false);
    typed += bytes(pressed);
    pressed.down = false;
    typed += bytes(pressed);
  }
  alt.down = false;
  alt.character = u'\u00e9';
  typed += bytes(alt);
  EXPECT_EQ(typed, "\xc3\xa9");
}

// The console's line input ends a line with CR LF; the core gets LF, as from a POSIX terminal.
// The console's mouse records give the SGR reports a terminal sends, which the full screen's
// decoder turns into a click or a turn of the wheel.
TEST(WindowsMouse, RecordsGiveATerminalsReports) {
  using console::windows::MouseRecord;
  console::windows::MouseBytes mouse;
  struct Case {
    const char* what;
    MouseRecord record;
    std::string bytes;
  };
  const Case cases[] = {
      {"left press", {8, 7, 1, 0}, "\x1b[<0;9;8M"},
      {"moved while held", {9, 7, 1, 1}, ""},
      {"let go", {9, 7, 0, 0}, "\x1b[<0;10;8m"},
      {"right press", {9, 7, 2, 0}, ""},
      {"wheel forward", {0, 0, 120ul << 16, 4}, "\x1b[<64;1;1M"},
      {"wheel back", {0, 0, 0xff88ul << 16, 4}, "\x1b[<65;1;1M"},
      {"double click", {3, 4, 1, 2}, "\x1b[<0;4;5M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(mouse(c.record), c.bytes);
  }
  console::testing::begin("\x1b[<0;9;8M");
  console::testing::use_window(80, 24);
  console::use_full_screen([](const console::Page&, screen::Grid&) {}, 10, console::CtrlD::Ignored,
                           true);
  console::Key key = console::wait_key();
  EXPECT_EQ(key.name, console::Key::Click);
  EXPECT_EQ(key.column, 8);
  EXPECT_EQ(key.row, 7);
}

TEST(WindowsLines, LineInputEndsWithLineFeedAndIsUtf8) {
  EXPECT_EQ(console::windows::line_bytes(u"12\r\n"), "12\n");
  EXPECT_EQ(console::windows::line_bytes(u"Zo\u00eb\r\n"), "Zo\xc3\xab\n");
  EXPECT_EQ(console::windows::line_bytes(u"partial"), "partial");
  EXPECT_EQ(console::windows::utf8(u"\xd800x"), "\xef\xbf\xbdx");
}

// A console cleared through a call of its own (a Windows console): each clear reaches it as that
// call, what is printed as plain text, and not one escape sequence (no synchronized-output marks
// either). What is printed before a clear and not yet shown is cleared with it.
TEST(WindowsScreen, AConsoleIsClearedByItsOwnCallAndGetsNoSequence) {
  const std::string Clear(console::Console_Clear);
  console::testing::begin("7\n");
  console::testing::use_console();
  console::print("Health: 10\n");
  console::flush();
  console::clear_screen();
  console::print("#@ #\n");
  EXPECT_EQ(console::read_int(), 7);
  console::print("never shown");
  console::clear_screen();
  console::print("b\n");
  EXPECT_EQ(console::testing::output(), "Health: 10\n" + Clear + "#@ #\n" + Clear + "b\n");
}

TEST(WindowsSaveFile, LineEndsBecomeCarriageReturnLineFeed) {
  EXPECT_EQ(console::windows::with_crlf("Alice\n1\n"), "Alice\r\n1\r\n");
  EXPECT_EQ(console::windows::with_crlf("a\r\nb"), "a\r\nb");
  EXPECT_EQ(console::windows::with_crlf("\n\n"), "\r\n\r\n");
}
