// The game on a terminal window: the frame and the pages laid out on grids of many sizes. What
// the player needs (the @, the name and health, the panels they asked for, the question) is in
// view wherever the window has room for it, and from 80x24 on all of it at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "game/shell/shell.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/view/frame.h"
#include "game/view/key_help.h"
#include "game/view/layout.h"
#include "game/world/tiles.h"
#include "screen/grid.h"
#include "screen/text.h"
#include "tests/support.h"

namespace {

using screen::Colour;
using screen::Grid;

// At the rock of area 2, with the pick axe, as the question is asked.
constexpr int At_X = 7, At_Y = 7;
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

std::string Screen_Of(const Grid& grid) {
  std::string screen;
  for (const std::string& row : Rows_Of(grid)) screen += row + "\n";
  return screen;
}

// The row that holds `text`, or -1.
int Row_Of(const Grid& grid, const std::string& text) {
  std::vector<std::string> rows = Rows_Of(grid);
  for (std::size_t r = 0; r < rows.size(); ++r)
    if (rows[r].find(text) != std::string::npos) return static_cast<int>(r);
  return -1;
}

bool Shows(const std::string& screen, const std::string& text) {
  return screen.find(text) != std::string::npos;
}
bool Shows(const Grid& grid, const std::string& text) {
  return Shows(Screen_Of(grid), text);
}

// The cells that hold the @.
std::vector<std::pair<int, int>> At_Cells(const Grid& grid) {
  std::vector<std::pair<int, int>> cells;
  for (int r = 0; r < grid.rows(); ++r)
    for (int c = 0; c < grid.columns(); ++c)
      if (grid.at(r, c).glyph == U'@') cells.emplace_back(r, c);
  return cells;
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
  EXPECT_FALSE(Shows(screen, "more line")) << screen;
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
// table: the @'s cell is the player's, and a cell that shows no map (the name, the key help, the
// question, past the window) is none.
TEST(ViewLayout, AWindowCellGivesTheMapCellDrawnThere) {
  for (const SizeCase& size : Size_Cases) {
    for (Panels panels : All_Panels) {
      for (bool question : {false, true}) {
        SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows) + " items " +
                     std::to_string(panels.items) + (question ? " at the question" : " walking"));
        view::Frame frame = Frame_At_Rock(panels);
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
        for (const std::string& text : {std::string("Bob"), Question_End}) {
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

// ---- The whole game on the memory backend's window, drawn by the game's own view.

// The screens drawn while an answer was asked for on the main loop's frame (its map shown).
std::vector<std::string> Framed_Questions() {
  std::vector<std::string> screens;
  for (const Grid& grid : console::testing::drawings())
    if (grid.cursor_visible() && Shows(grid, "@")) screens.push_back(Screen_Of(grid));
  return screens;
}

// The game on a window of this size, reading `input`, at the rock with the pick axe; with the
// mouse's clicks unless `clicks` is false (--no-mouse).
void Window_At_Rock(int columns, int rows, std::string_view input, bool clicks = true) {
  Fresh_Game(input);
  console::testing::use_window(columns, rows);
  use_game_screen(clicks);
  ASSERT_TRUE(console::full_screen());
  console::testing::keep_drawings();
  Place_Player(2, At_X - 1, At_Y);
  std::strcpy(G.Player_Name, "Bob");
  G.pickaxe_answer = 1;
}

TEST(ViewGame, AtARockAt80x24TheSkillsAndTheQuestionShowTogether) {
  Window_At_Rock(80, 24, "w" + std::string(keys::Right) + std::string(keys::Right));
  Game_Mechanics();
  std::vector<std::string> framed_questions = Framed_Questions();
  ASSERT_EQ(framed_questions.size(), 1u);
  const std::string& screen = framed_questions[0];
  EXPECT_TRUE(Shows(screen, "#      @M")) << screen;
  EXPECT_TRUE(Shows(screen, "Bob") && Shows(screen, "Health: 10")) << screen;
  for (const char* skill : {"Health", "Attack", "Defence", "Mining", "Fishing", "Woodcutting",
                            "Fire Making", "Cooking"})
    EXPECT_TRUE(Shows(screen, std::string(skill) + " Level: 1  Till next level: 0/8")) << screen;
  EXPECT_TRUE(Shows(screen, "\n1 2 answer  Esc none\n")) << "the key-help line" << screen;
  EXPECT_TRUE(Shows(screen, "Would you like to mine?\n1 yes, 2 no\n")) << screen;
}

// A resize while the question waits lays the same page out again for the new window.
TEST(ViewGame, AResizeLaysTheQuestionOutAgain) {
  Window_At_Rock(120, 40, "w" + std::string(keys::Right) + std::string(keys::Right));
  console::testing::use_window(40, 15);
  Game_Mechanics();
  std::vector<std::string> framed_questions = Framed_Questions();
  ASSERT_GE(framed_questions.size(), 2u);
  for (const std::string& screen : framed_questions) {
    EXPECT_TRUE(Shows(screen, "@")) << screen;
    EXPECT_TRUE(Shows(screen, "1 yes, 2 no")) << screen;
  }
  EXPECT_TRUE(Shows(framed_questions.front(), "Cooking Level"));
  EXPECT_EQ(console::testing::shown().columns(), 40);
}

// A read whose value is never used takes one key on the window, whatever the key; the pipe reads
// a number there (and the answer fields keep what the pipe tests expect).
TEST(ViewGame, AnyKeyTakesOneKeyOnTheWindow) {
  // The gamble's "Press any key to continue...": Space, then 2 stops the gamble.
  Fresh_Game("1\nBob\n1\n 2\n");
  console::testing::use_window(80, 24);
  use_game_screen();
  Start_Menu();
  EXPECT_EQ(G.money, 25);
  EXPECT_EQ(G.choice, 2);  // a number read there would have taken the 2
  // "You have been burned.": x goes on, then q shows the items.
  Window_At_Rock(80, 24, std::string(keys::Right) + "3\nxq");
  G.Map[At_Y][At_X] = 'F';
  Game_Mechanics();
  EXPECT_EQ(G.Show_Item, 1);
}

}  // namespace

namespace {

// The comforts of the full screen, played in the main loop.

// A new character at area 1's start, on a window.
void Window_At_Start(std::string_view input, int columns = 80, int rows = 24) {
  Fresh_Game(input);
  said::history().clear();
  console::testing::use_window(columns, rows);
  use_game_screen();
  console::testing::keep_drawings();
  Place_Player(1, 1, 1);
  std::strcpy(G.Player_Name, "Bob");
}

// `>` walks area 1's 18 steps to the way on and through it, a drawing each step, and asks
// nothing; at 20 to 40 steps a second: not there after the time 40 a second would take, there
// after the time of 20 a second.
TEST(Comforts, TravelReachesTheWayOnDrawnStepByStep) {
  Window_At_Start(">");
  console::testing::idle(10'000);  // the input's end would stop travel
  Game_Mechanics();
  EXPECT_EQ(G.Level_Sel, 2);
  EXPECT_EQ(said::history().total(), 0) << "no question";
  int steps = 0;
  std::pair<int, int> last{-1, -1};
  for (const Grid& grid : console::testing::drawings()) {
    auto at = At_Cells(grid);
    if (at.size() == 1 && at[0] != last) ++steps;
    if (at.size() == 1) last = at[0];
  }
  EXPECT_GE(steps, 18) << "each step drawn";

  for (auto [ms, arrived] : {std::pair{17 * 1000 / 40, false}, {18 * 1000 / 20, true}}) {
    SCOPED_TRACE(ms);
    Window_At_Start(">");
    console::testing::idle(ms);
    console::testing::feed("x");
    Game_Mechanics();
    EXPECT_EQ(G.Level_Sel == 2, arrived);
  }
}

// What is no key (a sequence the game names no key for, a reply of the terminal's, a mouse report
// it does not act on) does not stop travel.
TEST(Comforts, WhatIsNoKeyDoesNotStopTravel) {
  const std::pair<const char*, std::string> no_keys[] = {
      {"F1", "\x1bOP"},
      {"ctrl-right", "\x1b[1;5C"},
      {"a background colour reply", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
      {"a DA1 reply", "\x1b[?62;22c"},
      {"a button let go", "\x1b[<0;9;8m"},
      {"a click outside the window", "\x1b[M !\xff"},
  };
  for (const auto& [what, no_key] : no_keys) {
    SCOPED_TRACE(what);
    Window_At_Start(">");
    console::testing::idle(100);
    console::testing::feed(no_key);
    console::testing::idle(10'000);
    Game_Mechanics();
    EXPECT_EQ(G.Level_Sel, 2);
  }
}

// A key pressed during travel stops it and does nothing else: an arrow there leaves the @ where
// an ignored key would.
TEST(Comforts, AKeyStopsTravelAndDoesNothingElse) {
  std::pair<int, int> stopped[2];
  const std::string keys_pressed[] = {std::string(keys::Down), "x"};
  for (int i = 0; i < 2; ++i) {
    Window_At_Start(">");
    console::testing::idle(100);
    console::testing::feed(keys_pressed[i]);
    Game_Mechanics();
    EXPECT_EQ(G.Level_Sel, 1);
    stopped[i] = {G.x, G.y};
  }
  EXPECT_EQ(stopped[0], stopped[1]);
  EXPECT_NE(stopped[0], std::make_pair(1, 1)) << "travel had begun";
}

// No way back from area 1: the key-help line says so until the next key, and nothing moves.
TEST(Comforts, NoRouteIsSaidInPlaceOfTheKeyHelp) {
  Window_At_Start("<");
  Game_Mechanics();
  EXPECT_EQ(std::make_pair(G.x, G.y), std::make_pair(1, 1));
  EXPECT_TRUE(Shows(console::testing::screen(), "No way there")) << console::testing::screen();
  Window_At_Start("<x");
  Game_Mechanics();
  EXPECT_FALSE(Shows(console::testing::screen(), "No way there"));
  EXPECT_TRUE(Shows(console::testing::screen(), std::string(view::key_help(80))));
}

// A click on the rock walks next to it and into it: the mining question, from the SGR report or
// the old-style one. A click on a wall, on the panels, on the key help or outside the window does
// nothing, nor does any click without the mouse asked for; the button's release is no key.
TEST(Comforts, AClickOnARockBringsTheMiningQuestion) {
  // The rock two cells right of the @, at window cell (8, 7) with the whole map shown: 1-based.
  const std::pair<const char*, std::string> clicks[] = {
      {"SGR", "\x1b[<0;9;8M\x1b[<0;9;8m"},
      {"old-style: 32 + button, column, row", "\x1b[M )(\x1b[M#)("},
  };
  for (const auto& [what, click] : clicks) {
    SCOPED_TRACE(what);
    Window_At_Rock(80, 24, click);
    console::testing::idle(1000);
    console::testing::feed("2\n");
    Game_Mechanics();
    std::vector<std::string> framed_questions = Framed_Questions();
    EXPECT_EQ(framed_questions.size(), 1u);
    if (framed_questions.size() != 1) continue;
    EXPECT_TRUE(Shows(framed_questions[0], "#      @M")) << framed_questions[0];
    EXPECT_TRUE(Shows(framed_questions[0], "Would you like to mine?")) << framed_questions[0];
  }

  struct Nowhere {
    const char* what;
    std::string bytes;
    bool clicks = true;  // the mouse asked for
  };
  const Nowhere nowhere[] = {
      {"a wall", "\x1b[<0;1;1M"},
      {"the panels", "\x1b[<0;60;2M"},
      {"the key help", "\x1b[<0;3;22M"},
      {"the right button", "\x1b[<2;9;8M"},
      {"a column past the window that wraps to the rock's", "\x1b[<0;65545;8M"},
      {"a row past the window that wraps to the rock's", "\x1b[<0;9;65544M"},
      {"the rock, without the mouse", clicks[0].second, false},
      {"the rock, old-style, without the mouse", clicks[1].second, false},
  };
  for (const Nowhere& click : nowhere) {
    SCOPED_TRACE(click.what);
    Window_At_Rock(80, 24, click.bytes, click.clicks);
    console::testing::idle(1000);
    Game_Mechanics();
    EXPECT_EQ(std::make_pair(G.x, G.y), std::make_pair(At_X - 1, At_Y));
    EXPECT_TRUE(Framed_Questions().empty());
  }
}

// On a pipe none of it: the same bytes walk nowhere and ask nothing.
TEST(Comforts, NotOnAPipe) {
  Fresh_Game(">hjkl?\x10\x1b[<0;9;8M");
  Place_Player(1, 1, 1);
  Game_Mechanics();
  EXPECT_EQ(std::make_pair(G.x, G.y), std::make_pair(1, 1));
  EXPECT_EQ(G.Level_Sel, 1);
}

// `?` shows the help with the legend's tiles in their colours; another key brings the map back as
// it was. The wheel scrolls it.
TEST(Comforts, HelpShowsTheLegendAndAnyKeyReturns) {
  Window_At_Start("?\x1b[F\x1b[<64;1;1Mx");
  Game_Mechanics();
  const auto& drawings = console::testing::drawings();
  ASSERT_GE(drawings.size(), 5u);
  const Grid& top = drawings[drawings.size() - 4];
  const Grid& end = drawings[drawings.size() - 3];
  const Grid& scrolled = drawings[drawings.size() - 2];
  EXPECT_TRUE(Shows(top, "Keys")) << Screen_Of(top);
  EXPECT_TRUE(Shows(top, "other keys: game"));
  EXPECT_TRUE(Shows(end, "Save.txt in the working directory")) << Screen_Of(end);
  int rock = Row_Of(end, "M  a rock");
  ASSERT_GE(rock, 0) << Screen_Of(end);
  // In the colour the console chose for rocks on its terminal, as on the map.
  Colour inks[screen::Max_Inks];
  screen::choose_inks(tiles::Palette, {screen::Depth::Colours_16}, inks);
  EXPECT_EQ(end.at(rock, 2).colour, inks[tiles::Rock]);
  EXPECT_NE(end.at(rock, 2).colour, Colour::Default);
  EXPECT_EQ(end.at(rock, 5).colour, Colour::Default);
  EXPECT_EQ(Row_Of(scrolled, "M  a rock"), rock + 3) << "the wheel scrolls three lines";
  EXPECT_EQ(Rows_Of(drawings.back()), Rows_Of(drawings.front())) << "the game as it was";
}

// The help wraps to the window: from 40 columns up every word of it shows whole, in order, as on
// a window wide enough for its longest line.
TEST(Comforts, HelpWrapsWithNothingCut) {
  auto words_of_help = [](int columns) {
    Window_At_Start("?x", columns, 200);
    Game_Mechanics();
    std::vector<std::string> words;
    for (const Grid& drawing : console::testing::drawings()) {
      if (!Shows(drawing, "other keys: game")) continue;
      std::vector<std::string> rows = Rows_Of(drawing);
      rows.pop_back();  // the status line
      for (const std::string& row : rows) {
        std::istringstream in(row);
        for (std::string word; in >> word;) words.push_back(word);
      }
      break;
    }
    return words;
  };
  const std::vector<std::string> whole = words_of_help(300);
  ASSERT_FALSE(whole.empty());
  for (int columns : {40, 47, 59, 80, 120}) {
    SCOPED_TRACE(columns);
    EXPECT_EQ(words_of_help(columns), whole);
  }
}

// Ctrl-P shows what the game said, the newest at the bottom, opened at the end.
TEST(Comforts, HistoryShowsWhatWasSaid) {
  Window_At_Rock(80, 24, std::string(keys::Right) + "3\nx\x10");
  said::history().clear();
  G.Map[At_Y][At_X] = 'F';
  Game_Mechanics();
  auto shown =
      std::find_if(console::testing::drawings().begin(), console::testing::drawings().end(),
                   [](const Grid& grid) { return Shows(grid, "other keys: game"); });
  ASSERT_NE(shown, console::testing::drawings().end());
  const Grid& history = *shown;
  int burned = Row_Of(history, "You have been burned.");
  ASSERT_GE(burned, 0) << Screen_Of(history);
  EXPECT_LT(Row_Of(history, "1 extinguish, 2 cook"), burned) << Screen_Of(history);
}

// The record keeps the last 2000 lines, oldest first, and answers after their questions.
TEST(Comforts, HistoryKeepsTheLastLines) {
  said::History& kept = said::history();
  kept.clear();
  kept.add("Make your choice: ");
  kept.add("");
  kept.add("\n\n");
  for (int i = 0; i < 2100; ++i) kept.add("line " + std::to_string(i) + "\n");
  EXPECT_EQ(kept.count(), 2000);
  EXPECT_EQ(kept.total(), 2101);
  EXPECT_EQ(kept[0], "line 100");
  EXPECT_EQ(kept[1999], "line 2099");
  kept.clear();
  console::testing::begin("7\n");
  kept.add("How many? ");
  EXPECT_EQ(said::read_int({console::Offer::Number}), 7);
  ASSERT_EQ(kept.count(), 1);
  EXPECT_EQ(kept[0], "How many? 7");
  // A line past its room is cut, never inside a character.
  kept.clear();
  kept.add(std::string(said::History::Line_Room - 1, 'a') + "\xc3\xa9 and more\n");
  EXPECT_EQ(kept[0], std::string(said::History::Line_Room - 1, 'a'));
}

}  // namespace
