#include "game/world/travel.h"

#include <cstring>
#include <string_view>

namespace travel {
namespace {

// The tiles that walking against hands to a routine: the passages, the gathering tiles, the
// fire, the bank, the door, the tools, the monster and the characters.
constexpr std::string_view Acting_Tiles = "+-MWTFBDfap1&";

constexpr Step Steps[] = {Step::Up, Step::Down, Step::Left, Step::Right};

bool same(Cell a, Cell b) {
  return a.x == b.x && a.y == b.y;
}

bool open_ground(const Grid& cells, Cell cell) {
  return on_map(cell.x, cell.y) && cells[cell.y][cell.x] == ' ';
}

// A breadth-first search over the cells the player can stand on, one arrow press a level. Its
// 30 KB are kept outside the call, so that a press takes nothing from the heap nor from a small
// stack (a browser tab's); nothing in them is read before the search writes it.
constexpr unsigned char Unseen = 0xff;
static_assert(Map_Size * Map_Size <= 0xffff, "a cell's number fits the queue");
struct Search {
  unsigned char first[Map_Size][Map_Size];  // the first press toward each cell, or Unseen
  unsigned short queue[Map_Size * Map_Size];
};
Search search;

// `ends(entered, lands)` tells whether a press is the route's last: `entered` the cell the arrow
// points at, `lands` where the player then stands (nullptr when the press acts on the cell).
template <class Ends>
std::optional<Leg> search_from(const Grid& cells, Cell player, Ends ends) {
  if (!on_map(player.x, player.y)) return std::nullopt;
  std::memset(search.first, Unseen, sizeof search.first);
  int head = 0, tail = 0, level_end = 1, presses = 1;
  search.first[player.y][player.x] = 0;  // seen; its own first press is never read
  search.queue[tail++] = static_cast<unsigned short>(player.y * Map_Size + player.x);
  while (head < tail) {
    Cell from = {search.queue[head] % Map_Size, search.queue[head] / Map_Size};
    for (Step step : Steps) {
      Cell entered = {from.x + step_x(step), from.y + step_y(step)};
      if (!on_map(entered.x, entered.y)) continue;
      Cell landing = entered;
      const Cell* lands = nullptr;
      char tile = cells[entered.y][entered.x];
      if (tile == ' ') {
        lands = &landing;
      } else if (tile == 'D' && step_x(step) == 0) {
        landing = {entered.x + step_x(step), entered.y + step_y(step)};
        if (open_ground(cells, landing)) lands = &landing;
      }
      Step first = head == 0 ? step : static_cast<Step>(search.first[from.y][from.x]);
      if (ends(entered, lands)) return Leg{first, presses};
      if (!lands || search.first[landing.y][landing.x] != Unseen) continue;
      search.first[landing.y][landing.x] = static_cast<unsigned char>(first);
      search.queue[tail++] = static_cast<unsigned short>(landing.y * Map_Size + landing.x);
    }
    if (++head == level_end) {
      level_end = tail;
      ++presses;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Leg> toward_nearest(const Grid& cells, Cell player, char tile) {
  return search_from(cells, player, [&](Cell entered, const Cell*) {
    return cells[entered.y][entered.x] == tile;
  });
}

std::optional<Leg> toward_cell(const Grid& cells, Cell player, Cell goal) {
  if (!on_map(goal.x, goal.y)) return std::nullopt;
  if (same(player, goal)) return Leg{Step::Up, 0};
  char tile = cells[goal.y][goal.x];
  if (tile == ' ')
    return search_from(cells, player,
                       [&](Cell, const Cell* lands) { return lands && same(*lands, goal); });
  // A door ends the route only when the press goes through it.
  if (Acting_Tiles.find(tile) == std::string_view::npos) return std::nullopt;
  return search_from(cells, player, [&](Cell entered, const Cell* lands) {
    return same(entered, goal) && (tile != 'D' || lands);
  });
}

}  // namespace travel
