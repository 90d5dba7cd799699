#include "game/world/travel.h"

#include <cstring>

#include "game/world/tiles.h"

namespace travel {
namespace {

using tiles::Walk;

bool same(Position a, Position b) {
  return a.x == b.x && a.y == b.y;
}

Walk walk_of(const AreaMap& cells, Position cell) {
  return tiles::of(cells[cell.y][cell.x]).walk;
}

bool open_ground(const AreaMap& cells, Position cell) {
  return on_map(cell.x, cell.y) && walk_of(cells, cell) == Walk::Onto;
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
std::optional<Leg> search_from(const AreaMap& cells, Position player, Ends ends) {
  if (!on_map(player.x, player.y)) return std::nullopt;
  std::memset(search.first, Unseen, sizeof search.first);
  int head = 0, tail = 0, level_end = 1, presses = 1;
  search.first[player.y][player.x] = 0;  // seen; its own first press is never read
  search.queue[tail++] = static_cast<unsigned short>(player.y * Map_Size + player.x);
  while (head < tail) {
    Position from = {search.queue[head] % Map_Size, search.queue[head] / Map_Size};
    for (const Way& way : Directions) {
      Position entered = {from.x + way.step_x, from.y + way.step_y};
      if (!on_map(entered.x, entered.y)) continue;
      Position landing = entered;
      const Position* lands = nullptr;
      Walk walk = walk_of(cells, entered);
      if (walk == Walk::Onto) {
        lands = &landing;
      } else if (walk == Walk::Through && way.step_x == 0) {  // a door: up or down only
        landing = {entered.x + way.step_x, entered.y + way.step_y};
        if (open_ground(cells, landing)) lands = &landing;
      }
      Direction first =
          head == 0 ? way.direction : static_cast<Direction>(search.first[from.y][from.x]);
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

std::optional<Leg> toward_nearest(const AreaMap& cells, Position player, Walk passage) {
  return search_from(cells, player, [&](Position entered, const Position*) {
    return walk_of(cells, entered) == passage;
  });
}

std::optional<Leg> toward_cell(const AreaMap& cells, Position player, Position goal) {
  if (!on_map(goal.x, goal.y)) return std::nullopt;
  if (same(player, goal)) return Leg{Direction::Up, 0};
  const Walk walk = walk_of(cells, goal);
  if (walk == Walk::Onto)
    return search_from(cells, player, [&](Position, const Position* lands) {
      return lands && same(*lands, goal);
    });
  if (walk == Walk::Blocks) return std::nullopt;
  // A door ends the route only when the press goes through it.
  return search_from(cells, player, [&](Position entered, const Position* lands) {
    return same(entered, goal) && (walk != Walk::Through || lands);
  });
}

}  // namespace travel
