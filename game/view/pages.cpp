#include "game/view/pages.h"

#include <string>

#include "game/world/tiles.h"
#include "pager/pager.h"

namespace view {
namespace {

// The page shown, which the full screen lays out again (after a resize, say) until the game
// comes back.
Pager page;

constexpr std::string_view Keys_Text[] = {
    "Keys",
    "",
    "  Arrows, or h j k l   walk left, down, up, right; walk against a tile to act",
    "  >                    travel to the nearest way on (+) and through it",
    "  <                    travel to the nearest way back (-) and through it",
    "  a click on the map   travel there; to a tile that acts: next to it, then in",
    "                       (any key stops travel, and so does a question)",
    "  Q  W  E              show or hide the items, skills and location panels",
    "  Tab                  the actions: light a fire",
    "  Esc                  save and quit",
    "  ?                    this help",
    "  Ctrl-P               what the game has said: the message history",
    "",
    // One line, which the pager wraps to the window.
    "  Here: Up, Down, PgUp, PgDn, Space, Home, End and the wheel scroll; any other key goes "
    "back to the game.",
    "",
    "A one-digit answer is its key alone; others end with Enter. Esc answers 0.",
    "",
    "The map",
    "",
};

constexpr std::string_view Panels_Text[] = {
    "",
    "The panels",
    "",
    "  Your name and health stand beside the map, or below it in a small window.",
    "  Items (Q): the tools you have, what you carry, the inventory spaces free.",
    "  Skills (W): each skill's level and the experience till the next.",
    "  Location (E): the way you last walked, your position, the area's number.",
    "  The line under the map names the keys; it says so when travel finds no way.",
    "",
    "The save",
    "",
};

}  // namespace

void show_help(std::string_view save_place, std::string_view saves_itself) {
  page = {};
  page.leave_to = "game";
  for (std::string_view line : Keys_Text) page.add(line);
  std::string line;
  for (const tiles::Tile& tile : tiles::Table) {
    if (tile.legend.empty()) continue;
    line = "  ";
    line += tile.glyph;
    line += "  ";
    line += tile.legend;
    page.add(line, tile.ink, 3);
  }
  for (std::string_view text : Panels_Text) page.add(text);
  line = "  Esc offers to save the game, to ";
  line += save_place;
  line += "; Load Game at the start menu loads it.";
  page.add(line);
  if (!saves_itself.empty()) page.add("  " + std::string(saves_itself));
  page_through(page);
}

void show_history(const said::History& history) {
  page = {};
  page.leave_to = "game";
  if (history.count() == 0) page.add("The game has said nothing yet.");
  for (int i = 0; i < history.count(); ++i) page.add(history[i]);
  page.top = page.text.size();  // the newest at the bottom, in view
  page_through(page);
}

}  // namespace view
