#include "screen/palette.h"

namespace screen {
namespace {

// Steps from a true colour to white or black, where it must be made lighter or darker.
constexpr int Blend_Steps = 16;

// How far apart two colours look, roughly: squared distance in RGB.
int distance(Rgb a, Rgb b) {
  int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
  return red * red + green * green + blue * blue;
}

// `from` moved `step` steps of Blend_Steps towards `to`.
Rgb blend(Rgb from, Rgb to, int step) {
  auto mix = [&](int a, int b) {
    return static_cast<std::uint8_t>(a + (b - a) * step / Blend_Steps);
  };
  return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

class Chooser {
 public:
  Chooser(const TerminalColours& terminal, Colour (&inks)[Max_Inks])
      : terminal_(terminal), floor_(contrast_floor(terminal.depth)), inks_(inks) {}

  bool readable(Colour colour) const {
    return colour != Colour::Default &&
           contrast(shown_as(colour, terminal_), terminal_.background) >= floor_;
  }

  // Whether a kind has the colour already, or the plain text has (the terminal's own). The keys'
  // lines are text, no kind on the map: they may share a kind's colour.
  bool taken(Colour colour) const {
    if (terminal_.own >= 0 && colour == Colour::numbered(terminal_.own)) return true;
    for (int ink = 0; ink < Max_Inks; ++ink)
      if (ink != Keys_Ink && inks_[ink] == colour) return true;
    return false;
  }

  // The nearest readable colour to `wanted`, another ink's or none when `free_only`.
  Colour nearest(Colour wanted, bool free_only) const {
    Rgb want = shown_as(wanted, terminal_);
    Colour best = Colour::Default;
    int best_distance = 0;
    auto consider = [&](Colour candidate) {
      if (!readable(candidate) || (free_only && taken(candidate))) return;
      int d = distance(shown_as(candidate, terminal_), want);
      if (best == Colour::Default || d < best_distance) best = candidate, best_distance = d;
    };
    if (terminal_.depth == Depth::True_Colour) {
      // Away from the background: towards white on a dark one, black on a light one.
      Rgb away = background_of(terminal_.background) == Background::Dark ? Rgb{255, 255, 255}
                                                                         : Rgb{0, 0, 0};
      for (int step = 1; step <= Blend_Steps && best == Colour::Default; ++step)
        consider(Colour::true_colour(blend(want, away, step)));
      return best;
    }
    int first = terminal_.depth == Depth::Colours_256 ? 16 : 0;
    int end = terminal_.depth == Depth::Colours_8    ? 8
              : terminal_.depth == Depth::Colours_16 ? 16
                                                     : 256;
    for (int n = first; n < end; ++n) consider(Colour::numbered(n));
    return best;
  }

 private:
  const TerminalColours& terminal_;
  double floor_;
  Colour (&inks_)[Max_Inks];
};

}  // namespace

double contrast_floor(Depth depth) {
  return depth == Depth::Colours_256 || depth == Depth::True_Colour ? 4.5 : 3.0;
}

Background background_of(Rgb background) {
  return contrast(background, {0, 0, 0}) > contrast(background, {255, 255, 255}) ? Background::Light
                                                                                 : Background::Dark;
}

void choose_inks(const Shade* palette, std::size_t rows, const TerminalColours& terminal,
                 Colour (&inks)[Max_Inks]) {
  for (Colour& ink : inks) ink = Colour::Default;
  if (terminal.depth == Depth::None) return;
  const Background background = background_of(terminal.background);
  Colour wanted[Max_Inks] = {};
  for (std::size_t row = 0; row < rows; ++row)
    if (palette[row].background == background && palette[row].ink < Max_Inks)
      wanted[palette[row].ink] = palette[row].at(terminal.depth);
  Chooser chooser(terminal, inks);
  // First each ink that the palette's colour serves and no ink before it took, so that no other
  // takes that colour; then the others, each the nearest free colour, or the nearest.
  for (int ink = 0; ink < Max_Inks; ++ink)
    if (chooser.readable(wanted[ink]) && (ink == Keys_Ink || !chooser.taken(wanted[ink])))
      inks[ink] = wanted[ink];
  for (int ink = 0; ink < Max_Inks; ++ink) {
    if (wanted[ink] == Colour::Default || inks[ink] != Colour::Default) continue;
    Colour free = chooser.nearest(wanted[ink], ink != Keys_Ink);
    inks[ink] = free != Colour::Default ? free : chooser.nearest(wanted[ink], false);
  }
}

}  // namespace screen
