// Colours as a terminal shows them: the colour a cell is drawn in (the terminal's own, one of its
// 256 numbered colours, or a true colour), the values a terminal shows them in, and how well one
// stands out on another. Pure: no terminal here.
#pragma once

#include <array>
#include <cstdint>

namespace screen {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;

  constexpr bool operator==(const Rgb& other) const {
    return red == other.red && green == other.green && blue == other.blue;
  }
  constexpr bool operator!=(const Rgb& other) const { return !(*this == other); }
};

// 0xRRGGBB.
constexpr Rgb rgb(std::uint32_t hex) {
  return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
          static_cast<std::uint8_t>(hex)};
}

// The colour a character is drawn in. Four bytes, each of a known value, so that cells compare as
// bytes; all zero is the terminal's own foreground.
class Colour {
 public:
  enum Kind : std::uint8_t {
    Own,       // the terminal's foreground
    Numbered,  // one of its 256: 0 to 15 the 16 standard ones (SGR 30-37 and 90-97), which a
               // theme may change; 16 to 255 xterm's cube of 6x6x6 and its 24 greys
    True,      // exactly these red, green and blue
  };

  constexpr Colour() = default;
  static constexpr Colour numbered(int number) {
    return Colour(Numbered, static_cast<std::uint8_t>(number), 0, 0);
  }
  static constexpr Colour true_colour(Rgb value) {
    return Colour(True, value.red, value.green, value.blue);
  }

  constexpr Kind kind() const { return kind_; }
  // Of a numbered colour.
  constexpr int number() const { return value_[0]; }
  // Of a true colour.
  constexpr Rgb rgb() const { return {value_[0], value_[1], value_[2]}; }

  constexpr bool operator==(const Colour& other) const {
    return kind_ == other.kind_ && value_[0] == other.value_[0] && value_[1] == other.value_[1] &&
           value_[2] == other.value_[2];
  }
  constexpr bool operator!=(const Colour& other) const { return !(*this == other); }

  // The terminal's own, and the 16 standard colours.
  static const Colour Default, Black, Red, Green, Yellow, Blue, Magenta, Cyan, White, Bright_Black,
      Bright_Red, Bright_Green, Bright_Yellow, Bright_Blue, Bright_Magenta, Bright_Cyan,
      Bright_White;

 private:
  constexpr Colour(Kind kind, std::uint8_t a, std::uint8_t b, std::uint8_t c)
      : kind_(kind), value_{a, b, c} {}

  Kind kind_ = Own;
  std::uint8_t value_[3] = {};
};
static_assert(sizeof(Colour) == 4, "no padding in a cell");

inline constexpr Colour Colour::Default{};
inline constexpr Colour Colour::Black = numbered(0);
inline constexpr Colour Colour::Red = numbered(1);
inline constexpr Colour Colour::Green = numbered(2);
inline constexpr Colour Colour::Yellow = numbered(3);
inline constexpr Colour Colour::Blue = numbered(4);
inline constexpr Colour Colour::Magenta = numbered(5);
inline constexpr Colour Colour::Cyan = numbered(6);
inline constexpr Colour Colour::White = numbered(7);
inline constexpr Colour Colour::Bright_Black = numbered(8);
inline constexpr Colour Colour::Bright_Red = numbered(9);
inline constexpr Colour Colour::Bright_Green = numbered(10);
inline constexpr Colour Colour::Bright_Yellow = numbered(11);
inline constexpr Colour Colour::Bright_Blue = numbered(12);
inline constexpr Colour Colour::Bright_Magenta = numbered(13);
inline constexpr Colour Colour::Bright_Cyan = numbered(14);
inline constexpr Colour Colour::Bright_White = numbered(15);

// How many colours a terminal shows.
enum class Depth : std::uint8_t {
  None,         // none: every cell in the terminal's own
  Colours_8,    // the first 8 standard colours
  Colours_16,   // the 16 standard colours
  Colours_256,  // the 256 numbered colours
  True_Colour,  // any red, green and blue, and the 256
};

using StandardColours = std::array<Rgb, 16>;

// The 16 standard colours as xterm shows them unless told otherwise.
constexpr StandardColours Xterm_Colours = {
    rgb(0x000000), rgb(0xcd0000), rgb(0x00cd00), rgb(0xcdcd00), rgb(0x0000ee), rgb(0xcd00cd),
    rgb(0x00cdcd), rgb(0xe5e5e5), rgb(0x7f7f7f), rgb(0xff0000), rgb(0x00ff00), rgb(0xffff00),
    rgb(0x5c5cff), rgb(0xff00ff), rgb(0x00ffff), rgb(0xffffff)};

// What a terminal's colours look like: how many it has, the background they stand on (dark
// until the terminal tells another), the values of its 16 standard ones, and which of those its
// own foreground is where that is known (a console's attributes name it), else -1.
struct TerminalColours {
  Depth depth = Depth::None;
  Rgb background = {};
  StandardColours standard = Xterm_Colours;
  int own = -1;
};

// The value the terminal shows a numbered or true colour in.
Rgb shown_as(Colour colour, const TerminalColours& terminal);

// WCAG 2's relative luminance (0 for black to 1 for white), and the contrast ratio of two colours
// (1:1 to 21:1, given as the first number).
double luminance(Rgb colour);
double contrast(Rgb a, Rgb b);

}  // namespace screen
