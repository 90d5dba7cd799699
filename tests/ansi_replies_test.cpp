// The terminal's replies to the questions the full screen asks it (its background, its
// attributes), read off the bytes that come.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screen/ansi.h"

namespace {

using namespace screen;

// The terminal's replies to the question of its background: read whole with their colour, told
// apart from keys, and waited for while their end has not come.
TEST(Ansi, RepliesToTheBackgroundsQuestion) {
  using Kind = ansi::Reply::Kind;
  struct Case {
    std::string_view bytes;
    Kind kind;
    std::size_t size;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {"\x1b]11;rgb:ffff/ffff/ffff\x1b\\", Kind::Background, 25, 0xffffff},
      {"\x1b]11;rgb:0000/0000/0000\x07", Kind::Background, 24, 0x000000},
      {"\x1b]11;rgb:1e1e/1e1e/1e1e\x1b\\later keys", Kind::Background, 25, 0x1e1e1e},
      {"\x1b]11;rgb:FDF6/E3E3/0000\x07", Kind::Background, 24, 0xfde300},
      {"\x1b]11;rgb:f/8/0\x07", Kind::Background, 15, 0xff8800},
      {"\x1b]11;rgb:ff/80/00\x07", Kind::Background, 18, 0xff8000},
      {"\x1b]11;#fdf6e3\x07", Kind::Background, 13, 0xfdf6e3},
      {"\x1b]11;#f80\x07", Kind::Background, 10, 0xf08000},
      {"\x1b]11;#ffff00000000\x1b\\", Kind::Background, 20, 0xff0000},
      // Whole, but no colour read from them.
      {"\x1b]11;?\x1b\\", Kind::Other, 8, 0},
      {"\x1b]10;rgb:ffff/ffff/ffff\x1b\\", Kind::Other, 25, 0},
      {"\x1b]11;rgb:ffff/ffff\x07", Kind::Other, 19, 0},
      {"\x1b]11;rgb:fffff/0/0\x07", Kind::Other, 19, 0},
      {"\x1b]11;#ff00\x07", Kind::Other, 11, 0},
      {"\x1b[?62;22c", Kind::Attributes, 9, 0},
      {"\x1b[?1;2c1\n", Kind::Attributes, 7, 0},
      // Their end still to come.
      {"\x1b", Kind::Unfinished, 0, 0},
      {"\x1b]", Kind::Unfinished, 0, 0},
      {"\x1b]11;rgb:ffff/ff", Kind::Unfinished, 0, 0},
      {"\x1b]11;rgb:ffff/ffff/ffff\x1b", Kind::Unfinished, 0, 0},
      {"\x1b[", Kind::Unfinished, 0, 0},
      {"\x1b[?62;", Kind::Unfinished, 0, 0},
      // No reply: keys, other sequences, a line end inside.
      {"\x1b[A", Kind::None, 0, 0},
      {"\x1bx", Kind::None, 0, 0},
      {"\x1b[?1049h", Kind::None, 0, 0},
      {"\x1b]11;rgb:ff\nff/ff/ff\x07", Kind::None, 0, 0},
      {"\x1b]11;rgb:ffff/ffff/ffff\x1bx", Kind::None, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
    ansi::Reply reply = ansi::read_reply(c.bytes);
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.size, c.size);
    if (c.kind == Kind::Background) {
      EXPECT_EQ(reply.colour, rgb(c.colour));
    }
  }
  // A flood with no end is no reply.
  EXPECT_EQ(ansi::read_reply("\x1b]11;" + std::string(1000, 'a')).kind, Kind::None);
}

}  // namespace
