/*
 * Fills a Frame from G and said::history(), clearing and refilling each Lines buffer in place so
 * that its storage is reused, and prints a built frame as plain text for a pipe.
 */
#include "game/view/frame.h"

#include <algorithm>
#include <cstring>

#include "console/console.h"
#include "game/state/said.h"

namespace view {

void build_frame(Frame& frame) {
  frame.map.clear();
  for (int row = 0; row < Map_Rows; ++row)
    frame.map.add(std::string_view(G.Map[row], strnlen(G.Map[row], Map_Size)));
  frame.player_row = G.y;
  frame.player_column = G.x;
  frame.status.clear();
  frame.status.add(std::string_view(G.Player_Name, strnlen(G.Player_Name, Name_Size)));
  frame.status.add("Health: ", G.Health);
  Items_List(frame.items);
  Skills_List(frame.skills);
  Location(frame.location);
  frame.items_shown = G.Show_Item == 1;
  frame.skills_shown = G.Show_Skill == 1;
  frame.location_shown = G.Show_Location == 1;

  const said::History& history = said::history();
  const long since = history.since_mark();
  // Carries the lines said since the mark, but no more than the history still holds nor than
  // Said_Lines_Kept. With 350 since the mark and 2000 held, kept is 200, the loop takes the newest
  // 200 oldest first, and said_left_out is 150.
  const int kept = static_cast<int>(std::min<long>({since, history.count(), Said_Lines_Kept}));
  frame.said.clear();
  // Room for the most it can carry: a fight's first pass allocates nothing either.
  frame.said.reserve(Said_Lines_Kept * (said::History::Line_Room + 1), Said_Lines_Kept);
  for (int i = history.count() - kept; i < history.count(); ++i) frame.said.add(history[i]);
  frame.said_left_out = since - kept;
}

void print_frame(const Frame& frame) {
  using console::print;
  print(frame.map.text(), frame.name(), "\n\n", frame.health(), "\n\n\n");
  print(frame.items.text(), frame.skills.text(), frame.location.text());
  print("\n", Frame::Tab_Line, "\n\n");
}

}  // namespace view
