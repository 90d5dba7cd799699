#include "game/view/pages.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/view/facts.h"
#include "game/world/tiles.h"
#include "pager/pager.h"

namespace view {
namespace {

// The page shown, which the full screen lays out again (after a resize, say) until the game
// comes back.
Pager page;

constexpr std::string_view Panels_Text[] = {
    "",
    "The panels",
    "",
    "  Your name and health stand beside the map, or below it in a small window.",
    "  Items (Q): the tools you have, what you carry, the inventory spaces free.",
    "  Skills (W): each skill's level and the experience till the next.",
    "  Location (E): the way you last walked, your position, the area's number.",
    "  The line under the map names the keys; it says so when travel finds no way, and where a "
    "save went.",
    "  What the game said since your last key stands under the map or beside it; Ctrl-P shows "
    "the rest.",
};

bool holds(unsigned facts_where, cli::Where where) {
  return (facts_where & where) != 0;
}

// The sentences that hold `where`, as one paragraph: the pager wraps it.
void add_sentences(const std::vector<cli::Sentence>& sentences, cli::Where where) {
  std::string paragraph;
  for (const cli::Sentence& sentence : sentences) {
    if (!holds(sentence.where, where)) continue;
    paragraph += paragraph.empty() ? "" : " ";
    paragraph += cli::without_marks(sentence.text);
  }
  if (paragraph.empty()) return;
  page.add(paragraph);
  page.add("");
}

// The facts of `sections` that hold `where`, a term and its text a line, the texts in one column
// (the pager wraps a text under itself); each section's sentences before and after its facts.
template <std::size_t N>
void add_facts(const cli::Section (&sections)[N], cli::Where where) {
  std::size_t column = 0;
  for (const cli::Section& section : sections)
    for (const cli::Fact& fact : section.facts)
      if (holds(fact.where, where)) column = std::max(column, cli::without_marks(fact.term).size());
  for (const cli::Section& section : sections) {
    add_sentences(section.before, where);
    bool listed = false;
    for (const cli::Fact& fact : section.facts) {
      if (!holds(fact.where, where)) continue;
      std::string line = "  " + cli::without_marks(fact.term);
      line.resize(column + 5, ' ');
      line += cli::without_marks(fact.text);
      page.add(line);
      listed = true;
    }
    if (listed) page.add("");
    add_sentences(section.after, where);
  }
}

}  // namespace

void show_help(cli::Where where) {
  page = {};
  page.leave_to = "game";
  page.add("Keys");
  page.add("");
  const cli::Section keys[] = {game_facts::keys(), game_facts::screen_keys()};
  add_facts(keys, where);
  page.add("The map");
  page.add("");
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
  page.add("");
  page.add("The save");
  page.add("");
  add_sentences(game_facts::saving().after, where);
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
