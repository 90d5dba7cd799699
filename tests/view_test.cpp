// The game on a terminal window: the frame and the pages laid out on grids of many sizes. What
// the player needs (the @, the name and health, the panels they asked for, the question) is in
// view wherever the window has room for it, and from 80x24 on all of it at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/view/frame.h"
#include "game/view/key_help.h"
#include "game/view/layout.h"
#include "game/view/notes.h"
#include "game/world/tiles.h"
#include "screen/grid.h"
#include "screen/text.h"
#include "tests/support.h"
#include "tests/view_grids.h"

namespace {

using namespace view_grids;
using screen::Colour;

const std::string Question = "Would you like to mine? \n1 yes, 2 no\n";
const std::string Question_End = "1 yes, 2 no";

struct Panels {
  bool items = false, skills = false, location = false;
};

// The frame of a player named Bob at the rock, with the panels `shown` and `kinds` kinds of
// goods carried besides the pick axe.
view::Frame Frame_At_Rock(Panels shown, int kinds = 2) {
  Fresh_Game();
  Place_Player(2, At_X, At_Y);
  std::strcpy(G.Player_Name, "Bob");
  G.pickaxe_answer = 1;
  G.Show_Item = shown.items;
  G.Show_Skill = shown.skills;
  G.Show_Location = shown.location;
  for (int kind = 0; kind < kinds; ++kind) {
    G.Carried[kind] = 1;
    --G.free_spaces;
  }
  view::Frame frame;
  view::build_frame(frame);
  return frame;
}

// An ink's colour in the layouts below: each its own.
constexpr Colour Test_Inks[screen::Max_Inks] = {
    Colour::Default,       Colour::numbered(101), Colour::numbered(102), Colour::numbered(103),
    Colour::numbered(104), Colour::numbered(105), Colour::numbered(106), Colour::numbered(107),
    Colour::numbered(108), Colour::numbered(109), Colour::numbered(110), Colour::numbered(111),
    Colour::numbered(112), Colour::numbered(113), Colour::numbered(114), Colour::numbered(115),
};

Colour Colour_Of(char tile) {
  return Test_Inks[tiles::of(tile).ink];
}

// The frame at the rock with `said` lines said since the player's last key, the fight's
// rounds, say.
view::Frame Frame_With_Said(Panels shown, int said_lines, int kinds = 2) {
  view::Frame frame = Frame_At_Rock(shown, kinds);
  said::History& kept = said::history();
  kept.clear();
  kept.add("Said before the key\n");
  kept.mark();
  for (int i = 1; i <= said_lines; ++i) kept.add("Round " + std::to_string(i) + " of the fight\n");
  view::build_frame(frame);
  return frame;
}

Grid Lay_Out(const view::Frame& frame, int columns, int rows, const std::string& dialogue,
             bool answering) {
  Grid grid;
  grid.reset(columns, rows);
  view::lay_out_frame(frame, console::Page{dialogue, answering, nullptr, Test_Inks}, grid);
  EXPECT_EQ(grid.columns(), columns);
  EXPECT_EQ(grid.rows(), rows);
  return grid;
}

// Every line of each panel that is shown, and the hints of those that are not.
void Expect_Everything(const Grid& grid, const view::Frame& frame, bool question) {
  std::string screen = Screen_Of(grid);
  auto cells = At_Cells(grid);
  ASSERT_EQ(cells.size(), 1u) << screen;
  EXPECT_EQ(grid.at(cells[0].first, cells[0].second).colour, Colour_Of('@'));
  // The @'s neighbour to the right is the rock.
  ASSERT_LT(cells[0].second + 1, grid.columns());
  EXPECT_EQ(grid.at(cells[0].first, cells[0].second + 1).glyph, U'M') << screen;
  EXPECT_TRUE(Shows(screen, "Bob")) << screen;
  EXPECT_TRUE(Shows(screen, "Health: 10")) << screen;
  for (const view::Lines* panel : {&frame.items, &frame.skills, &frame.location})
    for (int i = 0; i < panel->count(); ++i)
      if (!(*panel)[i].empty()) {
        EXPECT_TRUE(Shows(screen, std::string((*panel)[i]))) << (*panel)[i] << "\n" << screen;
      }
  for (const std::string& row : Rows_Of(grid))
    if (row.find("Ctrl-P") == std::string::npos) {
      EXPECT_EQ(row.find("more line"), std::string::npos) << screen;  // a panel holds none back
    }
  if (question) {
    int row = Row_Of(grid, Question_End);
    ASSERT_GE(row, 0) << screen;
    EXPECT_TRUE(Shows(screen, "Would you like to mine?")) << screen;
    // The cursor waits for the answer on the row below.
    EXPECT_TRUE(grid.cursor_visible());
    EXPECT_EQ(grid.cursor_row(), row + 1);
    EXPECT_EQ(grid.cursor_column(), 0);
  }
}

const Panels All_Panels[] = {
    {false, false, false}, {true, false, false}, {false, true, false}, {false, false, true},
    {true, true, false},   {true, false, true},  {false, true, true},  {true, true, true},
};

// Each window size, with and without each panel, walking and at the question.
struct SizeCase {
  int columns, rows;
  // At the question: what the window has room for.
  bool at, question, status, everything;
};

const SizeCase Size_Cases[] = {
    {1, 1, false, false, false, false},  {1, 30, true, false, false, false},
    {80, 1, false, false, false, false}, {30, 1, false, false, false, false},
    {80, 2, false, true, false, false},  {80, 3, true, true, false, false},
    {40, 15, true, true, true, false},   {60, 15, true, true, true, false},
    {80, 24, true, true, true, true},    {120, 40, true, true, true, true},
    {300, 100, true, true, true, true},
};

TEST(ViewLayout, EachWindowSizeShowsWhatItHasRoomFor) {
  for (const SizeCase& size : Size_Cases) {
    for (Panels panels : All_Panels) {
      for (bool question : {false, true}) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows) + " items " +
                     std::to_string(panels.items) + " skills " + std::to_string(panels.skills) +
                     " location " + std::to_string(panels.location) +
                     (question ? " at the question" : " walking"));
        view::Frame frame = Frame_At_Rock(panels);
        Grid grid = Lay_Out(frame, size.columns, size.rows, question ? Question : "", question);
        std::string screen = Screen_Of(grid);
        if (size.everything) {
          Expect_Everything(grid, frame, question);
          continue;
        }
        // Walking, the @ shows in every window; at the question where there is room besides.
        if (size.at || !question) {
          EXPECT_EQ(At_Cells(grid).size(), 1u) << screen;
        }
        if (size.status) {
          EXPECT_TRUE(Shows(screen, "Bob") && Shows(screen, "Health: 10")) << screen;
        }
        EXPECT_EQ(grid.cursor_visible(), question);
        if (question) {
          EXPECT_EQ(Shows(screen, Question_End), size.question) << screen;
        }
      }
    }
  }
}

// The promise of the README: from 80x24 on, all of it at once, whatever the window's shape.
// A click's window cell gives the map cell drawn there, on every window size of the layout's
// table, with the pane empty and full: the @'s cell is the player's, and a cell that shows no map
// (the name, the key help, the pane, the question, past the window) is none.
TEST(ViewLayout, AWindowCellGivesTheMapCellDrawnThere) {
  for (const SizeCase& size : Size_Cases) {
    for (Panels panels : All_Panels) {
      for (auto [question, said_lines] :
           {std::pair{false, 0}, {true, 0}, {false, 12}, {true, 12}}) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows) + " items " +
                     std::to_string(panels.items) + (question ? " at the question" : " walking") +
                     ", " + std::to_string(said_lines) + " lines said");
        view::Frame frame = Frame_With_Said(panels, said_lines);
        const std::string dialogue = question ? Question : "";
        Grid grid = Lay_Out(frame, size.columns, size.rows, dialogue, question);
        const std::vector<std::string> rows = Rows_Of(grid);
        int mapped = 0;
        for (int r = -1; r <= size.rows; ++r)
          for (int c = -1; c <= size.columns; ++c) {
            auto cell = view::map_cell_at(frame, console::Page{dialogue, question}, size.columns,
                                          size.rows, c, r);
            if (!cell) continue;
            ++mapped;
            ASSERT_TRUE(r >= 0 && r < size.rows && c >= 0 && c < size.columns) << r << "," << c;
            EXPECT_EQ(grid.at(r, c).glyph,
                      static_cast<char32_t>(frame.map[cell->row][cell->column]))
                << "window " << r << "," << c << " map " << cell->row << "," << cell->column;
            bool at = grid.at(r, c).glyph == U'@';
            EXPECT_EQ(at, cell->row == frame.player_row && cell->column == frame.player_column);
          }
        for (auto [r, c] : At_Cells(grid)) {
          auto cell = view::map_cell_at(frame, console::Page{dialogue, question}, size.columns,
                                        size.rows, c, r);
          EXPECT_TRUE(cell.has_value()) << "the @ at " << r << "," << c;
        }
        for (const std::string& text :
             {std::string("Bob"), Question_End, std::string("Round 12 of the fight")}) {
          int r = Row_Of(grid, text);
          if (r < 0) continue;
          int c = static_cast<int>(rows[r].find(text));
          EXPECT_FALSE(view::map_cell_at(frame, console::Page{dialogue, question}, size.columns,
                                         size.rows, c, r))
              << text;
        }
        if (size.rows >= 40) {
          EXPECT_EQ(mapped, 21 * 47) << "the whole map";
        }
      }
    }
  }
}

TEST(ViewLayout, EverythingIsInViewFrom80x24Up) {
  view::Frame frame = Frame_At_Rock({true, true, true}, 3);
  for (int columns = 80; columns <= 240; columns += 5)
    for (int rows = 24; rows <= 80; rows += 4) {
      SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
      Expect_Everything(Lay_Out(frame, columns, rows, Question, true), frame, true);
    }
}

// A dialogue longer than the room below the frame keeps its end in view.
TEST(ViewLayout, ALongDialogueKeepsItsEnd) {
  view::Frame frame = Frame_At_Rock({true, true, true});
  std::string dialogue;
  for (int i = 1; i <= 30; ++i) dialogue += "Line " + std::to_string(i) + " of the dialogue\n";
  dialogue += Question;
  Grid grid = Lay_Out(frame, 80, 24, dialogue, true);
  Expect_Everything(grid, frame, true);
  EXPECT_FALSE(Shows(grid, "Line 1 ")) << Screen_Of(grid);
  // Empty lines before it take no room.
  for (auto [columns, rows] : {std::pair{80, 24}, {300, 100}, {40, 15}}) {
    Grid plain = Lay_Out(frame, columns, rows, Question, true);
    Grid after_empty_lines = Lay_Out(frame, columns, rows, "\n\n\n" + Question, true);
    EXPECT_EQ(Screen_Of(after_empty_lines), Screen_Of(plain));
  }
}

// The items panel grows with what is carried: what does not fit is counted, and the free
// spaces, its last line, stay in view.
TEST(ViewLayout, TheItemsPanelSaysHowManyLinesItHoldsBack) {
  struct Case {
    int columns, rows, kinds;
    Panels panels;
    bool holds_back;
  };
  const Case cases[] = {
      {80, 24, 3, {true, true, true}, false},    {80, 24, 20, {true, true, true}, true},
      {80, 24, 28, {true, true, true}, true},    {60, 15, 10, {true, false, false}, true},
      {120, 40, 20, {true, true, true}, false},  {120, 40, 28, {true, true, true}, true},
      {300, 100, 28, {true, true, true}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " with " +
                 std::to_string(c.kinds) + " kinds");
    view::Frame frame = Frame_At_Rock(c.panels, c.kinds);
    Grid grid = Lay_Out(frame, c.columns, c.rows, Question, true);
    std::string screen = Screen_Of(grid);
    int lines = 0, shown = 0;
    for (int i = 0; i < frame.items.count(); ++i) {
      std::string line(frame.items[i]);
      if (line.empty()) continue;
      ++lines;
      shown += Shows(screen, line);
    }
    EXPECT_TRUE(Shows(screen, std::to_string(28 - c.kinds) + " inventory spaces free")) << screen;
    EXPECT_TRUE(Shows(screen, Question_End)) << screen;
    EXPECT_EQ(At_Cells(grid).size(), 1u) << screen;
    if (!c.holds_back) {
      EXPECT_EQ(shown, lines) << screen;
      EXPECT_FALSE(Shows(screen, "more line")) << screen;
      continue;
    }
    int row = Row_Of(grid, " more lines");
    ASSERT_GE(row, 0) << screen;
    std::string held = Rows_Of(grid)[row].substr(Rows_Of(grid)[row].find("... ") + 4);
    EXPECT_EQ(std::stoi(held), lines - shown) << screen;
    EXPECT_GT(shown, 1) << screen;
  }
}

// On a window too small for the map, the map shows the cells around the @ as they are.
TEST(ViewLayout, TheMapShowsTheCellsAroundThePlayer) {
  const int places[][2] = {{1, 1}, {45, 1}, {1, 19}, {45, 19}, {23, 10}, {7, 7}};
  for (auto [columns, rows] : {std::pair{40, 15}, {20, 8}, {47, 21}, {10, 30}, {80, 12}}) {
    for (auto [x, y] : places) {
      SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows) + " at " +
                   std::to_string(x) + "," + std::to_string(y));
      Fresh_Game();
      Place_Player(2, x, y);
      view::Frame frame;
      view::build_frame(frame);
      Grid grid = Lay_Out(frame, columns, rows, "", false);
      auto cells = At_Cells(grid);
      ASSERT_EQ(cells.size(), 1u) << Screen_Of(grid);
      auto [at_row, at_column] = cells[0];
      // The @'s row and column of the grid, as far as the map reaches, hold the map's cells.
      for (int c = 0; c < std::min(columns, 47); ++c) {
        char tile = G.Map[y][x - at_column + c];
        EXPECT_EQ(grid.at(at_row, c).glyph, static_cast<char32_t>(tile)) << "column " << c;
      }
      for (int r = 0; r <= at_row; ++r) {
        char tile = G.Map[y - at_row + r][x];
        EXPECT_EQ(grid.at(r, at_column).glyph, static_cast<char32_t>(tile)) << "row " << r;
      }
    }
  }
}

// Where there is room, the panels keep the empty lines that part their lines.
TEST(ViewLayout, EmptyLinesPartThePanelsWhereThereIsRoom) {
  view::Frame frame = Frame_At_Rock({true, true, true});
  Grid roomy = Lay_Out(frame, 300, 100, Question, true);
  EXPECT_EQ(Row_Of(roomy, "Attack Level"), Row_Of(roomy, "Health Level") + 2) << Screen_Of(roomy);
  Grid tight = Lay_Out(frame, 80, 24, Question, true);
  EXPECT_EQ(Row_Of(tight, "Attack Level"), Row_Of(tight, "Health Level") + 1) << Screen_Of(tight);
}

// Map tiles are drawn in their colours; the texts keep the terminal's own.
TEST(ViewLayout, MapTilesAreColouredByKind) {
  view::Frame frame = Frame_At_Rock({true, true, true});
  Grid grid = Lay_Out(frame, 120, 40, Question, true);
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.columns(); ++c) {
      const screen::Cell& cell = grid.at(r, c);
      bool map = r < 21 && c < 47;
      Colour expected =
          map && cell.glyph < 0x80 ? Colour_Of(static_cast<char>(cell.glyph)) : Colour::Default;
      ASSERT_EQ(cell.colour, expected) << "row " << r << ", column " << c;
    }
  EXPECT_NE(grid.at(At_Y, At_X + 1).colour, Colour::Default);  // the rock
}

// The key-help line names every key where the width allows, else fewer words, never half a one.
TEST(ViewLayout, TheKeyHelpLineFitsTheWidth) {
  const std::string longest(view::key_help(1000));
  EXPECT_LE(longest.size(), 80u) << "the whole line at 80 columns";
  // Each key by the name on its keycap, a word of its own.
  std::vector<std::string> words;
  for (std::size_t from = 0, end; from < longest.size(); from = end + 1) {
    end = std::min(longest.find(' ', from), longest.size());
    words.push_back(longest.substr(from, end - from));
  }
  for (const char* key : {"?", "Arrows", ">", "<", "Q", "W", "E", "Tab", "Esc"})
    EXPECT_NE(std::find(words.begin(), words.end(), key), words.end()) << key << " in " << longest;
  for (int columns = 0; columns <= 100; ++columns) {
    SCOPED_TRACE(columns);
    std::string_view help = view::key_help(columns);
    EXPECT_LE(static_cast<int>(help.size()), columns);
    if (columns >= 1) {
      EXPECT_EQ(help.substr(0, 1), "?") << "the help named first, on every width";
      EXPECT_NE(help.back(), ' ');
    }
    if (columns >= 31) {
      EXPECT_NE(help.find("> <"), std::string_view::npos) << help;
    }
    if (columns >= static_cast<int>(longest.size())) {
      EXPECT_EQ(help, longest);
    }
  }
  // Under the map, on every window that has a row for it.
  view::Frame frame = Frame_At_Rock({});
  for (auto [columns, rows] : {std::pair{80, 24}, {40, 15}, {120, 40}}) {
    Grid grid = Lay_Out(frame, columns, rows, Question, true);
    int row = Row_Of(grid, std::string(view::key_help(columns)));
    EXPECT_GT(row, At_Cells(grid)[0].first) << Screen_Of(grid);
    EXPECT_LT(row, Row_Of(grid, Question_End)) << Screen_Of(grid);
  }
}

// A note in place of the key-help line: too wide for the window, it loses its middle, so that a
// path keeps its start and its file's name; a control character in it shows as '?'.
TEST(ViewLayout, ANoteTooWideLosesItsMiddle) {
  view::Frame frame = Frame_At_Rock({});
  const std::string long_path =
      "Saved to ~/.local/share/ferrowmoor/with/a/very/long/folder/name/that/goes/on/Save.txt";
  struct Case {
    std::string note;
    int columns;
    std::string shown;
  };
  const Case cases[] = {
      {long_path, 120, long_path},
      {long_path, 47, "Saved to ~/.local/shar.../that/goes/on/Save.txt"},
      {long_path, 40, "Saved to ~/.local/s...t/goes/on/Save.txt"},
      {"Saved to ~/a\x1b[2Jb/Save.txt", 80, "Saved to ~/a?[2Jb/Save.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.columns) + " columns: " + c.note);
    frame.note = c.note;
    Grid grid = Lay_Out(frame, c.columns, 30, "", false);
    const std::vector<std::string> rows = Rows_Of(grid);
    EXPECT_NE(std::find(rows.begin(), rows.end(), c.shown), rows.end()) << Screen_Of(grid);
    EXPECT_LE(static_cast<int>(c.shown.size()), c.columns);
  }
}

// Where a save went, as the note says it: the home folder as ~ only where the path is inside it.
TEST(ViewNotes, TheSavedNoteNamesWhereTheSaveWent) {
  struct Case {
    const char* path;
    const char* home;
    cli::Where where;
    const char* note;
  };
  const Case cases[] = {
      {"Save.txt", "/home/bob", cli::Build_Folder, "Saved to Save.txt"},
      {"Save.txt", "", cli::Windows, "Saved to Save.txt"},
      {"/home/bob/.local/share/ferrowmoor/Save.txt", "/home/bob", cli::Installed,
       "Saved to ~/.local/share/ferrowmoor/Save.txt"},
      {"/home/bob/.local/share/ferrowmoor/Save.txt", "/home/bob/", cli::Installed,
       "Saved to ~/.local/share/ferrowmoor/Save.txt"},
      {"/home/bobby/.local/share/ferrowmoor/Save.txt", "/home/bob", cli::Installed,
       "Saved to /home/bobby/.local/share/ferrowmoor/Save.txt"},
      {"/data/ferrowmoor/Save.txt", "/home/bob", cli::Installed,
       "Saved to /data/ferrowmoor/Save.txt"},
      {"/srv/ferrowmoor/Save.txt", "/", cli::Installed, "Saved to /srv/ferrowmoor/Save.txt"},
      {"/srv/ferrowmoor/Save.txt", "", cli::Installed, "Saved to /srv/ferrowmoor/Save.txt"},
      {"Save.txt", "/home/web_user", cli::Browser, "Saved in this browser"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " with the home folder " + c.home);
    EXPECT_EQ(view::saved_note(c.path, c.home, c.where), c.note);
  }
}

// While a question is open the key-help line names what answers it, shorter where the window
// is narrow, whole entries only, and never wider than the window.
TEST(ViewLayout, TheKeyHelpLineAtAQuestion) {
  using console::Offer;
  struct Case {
    const char* what;
    Offer offer;
    int columns;
    std::string help;
  };
  const Case cases[] = {
      {"one key", Offer::answers({1, 2}), 80, "1 2 answer  Esc none"},
      {"one key, narrow", Offer::answers({1, 2}), 12, "1 2  Esc"},
      {"one key, narrower", Offer::answers({1, 2}), 5, "1 2"},
      {"the start menu", Offer::answers({1, 2, 3, 4, 5}, said::Escape_Quits), 80,
       "1 2 3 4 5 answer  Esc quit"},
      {"no answer offered", Offer::answers({}), 80, "Esc none"},
      {"a row of 10: typed", Offer::answers({1, 10}), 80, "type a number, Enter  Esc none"},
      {"typed, narrow", Offer{Offer::Number}, 20, "number, Enter  Esc"},
      {"the name", Offer{Offer::Word}, 80, "type a name, Enter"},
      {"the name, narrow", Offer{Offer::Word}, 12, "name, Enter"},
      {"any key", Offer{Offer::Any_Key}, 80, "any key goes on"},
      {"a window of one column", Offer::answers({1, 2}), 1, "1"},
      {"none", Offer::answers({1, 2}), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(view::QuestionHelp(c.offer, c.columns).view(), c.help);
  }
}

// Menus and dialogues after a clear: the end of the text stays in view, the cursor after it
// while an answer is typed.
TEST(ViewPage, TheEndOfThePageStaysInView) {
  struct Case {
    const char* text;
    int columns, rows;
    bool answering;
    std::vector<std::string> shown;
    int cursor_row, cursor_column;
  };
  const Case cases[] = {
      {"Menu\n Make your choice: ", 20, 5, true, {"Menu", " Make your choice:"}, 1, 19},
      {"a\nb\nc\nd\ne\nf\n", 10, 3, true, {"e", "f", ""}, 2, 0},
      {"one two three four", 9, 2, false, {"three", "four"}, 0, 0},
      {"What is your name?\n名前", 10, 3, true, {"What is", "your name?", "名前"}, 2, 4},
      {"x", 1, 1, true, {"x"}, 0, 0},
      {"abc\n", 1, 1, true, {""}, 0, 0},
      {"", 5, 2, false, {"", ""}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Grid grid;
    grid.reset(c.columns, c.rows);
    view::lay_out_page(console::Page{c.text, c.answering}, grid);
    std::vector<std::string> rows = Rows_Of(grid);
    rows.resize(c.shown.size());
    EXPECT_EQ(rows, c.shown) << Screen_Of(grid);
    EXPECT_EQ(grid.cursor_visible(), c.answering);
    if (c.answering) {
      EXPECT_EQ(grid.cursor_row(), c.cursor_row);
      EXPECT_EQ(grid.cursor_column(), c.cursor_column);
    }
  }
}

// What was said since the player's last key stands in a pane under or beside the map: its newest
// lines where room is short, at least two of them on the windows players use, with a last line
// that counts the others; the line said before the key never shows, nor does anything the pane
// leaves out of its order (the @, the question, at 80x24 and up every panel).
TEST(ViewPane, ThePaneShowsTheNewestLinesAndCountsTheRest) {
  struct Case {
    int columns, rows;
    int least;        // the fewest of the said lines shown
    bool everything;  // every panel's lines besides
  };
  const Case cases[] = {
      {80, 24, 2, true},  {120, 40, 2, true}, {300, 100, 30, true},
      {47, 39, 2, false}, {40, 20, 2, false}, {20, 8, 0, false},
  };
  for (const Case& c : cases)
    for (int said_lines : {1, 3, 12, 30})
      for (bool question : {false, true}) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + ", " +
                     std::to_string(said_lines) + " lines said" +
                     (question ? ", at the question" : ", walking"));
        view::Frame frame = Frame_With_Said({true, true, true}, said_lines);
        Grid grid = Lay_Out(frame, c.columns, c.rows, question ? Question : "", question);
        const std::string screen = Screen_Of(grid);
        const std::vector<std::string> rows = Rows_Of(grid);
        EXPECT_FALSE(Shows(screen, "Said before the key")) << screen;
        // The shown lines: the newest, in order, one a row.
        int first_row = -1, shown = 0;
        for (int i = 1; i <= said_lines; ++i) {
          int row = Row_Of(grid, "Round " + std::to_string(i) + " of the fight");
          if (row < 0) {
            EXPECT_EQ(shown, 0) << "an older line shown, a newer not: " << i << "\n" << screen;
            continue;
          }
          if (shown == 0) first_row = row;
          EXPECT_EQ(row, first_row + shown) << i << "\n" << screen;
          ++shown;
        }
        EXPECT_GE(shown, std::min(said_lines, c.least)) << screen;
        const int count_row = Row_Of(grid, "Ctrl-P");
        if (shown < said_lines && shown > 0) {
          const std::string counted = "... " + std::to_string(said_lines - shown) +
                                      (said_lines - shown == 1 ? " more line" : " more lines") +
                                      ": Ctrl-P";
          ASSERT_GE(count_row, 0) << screen;
          EXPECT_EQ(count_row, first_row + shown) << screen;
          EXPECT_NE(rows[count_row].find(counted), std::string::npos) << screen;
        } else if (shown == said_lines) {
          EXPECT_LT(count_row, 0) << screen;
        }
        EXPECT_EQ(At_Cells(grid).size(), 1u) << screen;
        if (question) {
          EXPECT_TRUE(Shows(screen, Question_End)) << screen;
        }
        if (c.everything) Expect_Everything(grid, frame, question);
      }
}

// Lines wider than the pane wrap; where a wrapped line does not fit whole beside the count of
// the others, the newer lines show and it is counted.
TEST(ViewPane, LongLinesWrapInThePane) {
  view::Frame frame = Frame_At_Rock({});
  said::History& kept = said::history();
  kept.add(
      "The goblin attacks you and misses, then you strike back, and the goblin strikes again: it "
      "deals 4 damage\n");
  view::build_frame(frame);
  Grid grid = Lay_Out(frame, 40, 30, "", false);
  for (const char* part : {"The goblin attacks you and misses, then", "it deals 4 damage"})
    EXPECT_TRUE(Shows(grid, part)) << Screen_Of(grid);
  kept.add("A last word\n");
  view::build_frame(frame);
  Grid short_of_room = Lay_Out(frame, 40, 12, "", false);
  EXPECT_FALSE(Shows(short_of_room, "The goblin")) << Screen_Of(short_of_room);
  EXPECT_EQ(Row_Of(short_of_room, "... 1 more line: Ctrl-P"),
            Row_Of(short_of_room, "A last word") + 1)
      << Screen_Of(short_of_room);
}

// No window, however small or odd, breaks the layout (the sanitizers watch it).
TEST(ViewLayout, AnyWindowSizeIsSafe) {
  view::Frame frame = Frame_At_Rock({true, true, true}, 28);
  const std::string dialogue = Question + "名前 with a wide answer";
  for (int columns = 1; columns <= 100; columns += (columns < 10 ? 1 : 9))
    for (int rows = 1; rows <= 60; rows += (rows < 10 ? 1 : 7))
      for (bool answering : {false, true}) {
        Grid grid = Lay_Out(frame, columns, rows, dialogue, answering);
        EXPECT_LT(grid.cursor_row(), rows);
        EXPECT_LT(grid.cursor_column(), columns);
      }
  Grid none;
  view::lay_out_frame(frame, console::Page{dialogue, true}, none);
  view::lay_out_page(console::Page{dialogue, true}, none);
  EXPECT_EQ(none.columns(), 0);
}

}  // namespace
