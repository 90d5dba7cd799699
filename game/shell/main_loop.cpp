#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "game/save/save.h"
#include "game/shell/commands.h"
#include "game/shell/shell.h"
#include "game/skills/skills.h"
#include "game/state/said.h"
#include "game/state/state.h"
#include "game/view/facts.h"
#include "game/view/frame.h"
#include "game/view/layout.h"
#include "game/view/notes.h"
#include "game/view/pages.h"
#include "game/world/tiles.h"
#include "game/world/travel.h"
#include "game/world/world.h"

using said::print;

namespace {

// Travel on the full screen: where to, planned again before every press.
struct Travel {
  enum Kind { Off, To_Passage, To_Cell } kind = Off;
  tiles::Walk passage = tiles::Walk::Way_On;
  Position cell{};
  long stops = 0;  // the program's stops when it set out: a stop ends it, as a key does

  std::optional<travel::Leg> plan() const {
    const Position player{G.x, G.y};
    return kind == To_Passage ? travel::toward_nearest(G.Map, player, passage)
                              : travel::toward_cell(G.Map, player, cell);
  }
};

// 33 steps a second: quick, and the eye still follows the @.
constexpr int Travel_Step_Ms = 30;
constexpr std::string_view No_Route = "No way there from here: nothing moved.";

struct Screen {
  // The main loop's frame, which the full screen lays out again (after a resize, say) until the
  // next pass clears the screen.
  view::Frame frame;
  // Where the game runs: what the help and the notes say.
  cli::Where where = cli::Build_Folder;
  // The note after a save, kept while the frame shows it.
  std::string saved_note;
};
Screen shown;

// The travel a command asks for, or none: a way on or back, or the map cell clicked.
Travel travel_for(Command command, console::Key key, std::string_view dialogue) {
  Travel to;
  to.stops = console::stops();
  if (command == Command::Way_On || command == Command::Way_Back) {
    to.kind = Travel::To_Passage;
    to.passage = command == Command::Way_On ? tiles::Walk::Way_On : tiles::Walk::Way_Back;
  } else if (command == Command::Walk_To) {
    int columns = 0, rows = 0;
    console::window_size(columns, rows);
    std::optional<view::MapCell> cell =
        view::map_cell_at(shown.frame, {dialogue}, columns, rows, key.column, key.row);
    if (cell) {
      to.kind = Travel::To_Cell;
      to.cell = {cell->column, cell->row};
    }
  }
  return to;
}

void draw_screen(std::string_view note) {
  said::clear_screen();
  view::build_frame(shown.frame);
  shown.frame.note = note;
  if (console::full_screen())
    console::show<view::lay_out_frame>(shown.frame);
  else
    view::print_frame(shown.frame);
}

// Walks toward the cell one step away, or hands it to the routine of its tile. True when the
// step led into another area, which ends the pass.
bool act_on_cell(int step_x, int step_y) {
  int to_x = G.x + step_x, to_y = G.y + step_y;
  if (!on_map(to_x, to_y)) return false;
  const tiles::Tile& tile = tiles::of(G.Map[to_y][to_x]);
  switch (tile.walk) {
    case tiles::Walk::Way_On:
      change_area(1);
      return true;
    case tiles::Walk::Way_Back:
      change_area(-1);
      return true;
    case tiles::Walk::Onto:
      move_player_to(to_x, to_y);
      break;
    case tiles::Walk::Through:
    case tiles::Walk::Acts:
      if (tiles::Routine routine = tiles::routine(tile.glyph, G.Level_Sel)) routine();
      break;
    case tiles::Walk::Blocks:
      break;
  }
  return false;
}

// The Escape dialogue's answers are typed and ended with Enter, so that no stray key quits.
constexpr console::Offer Typed_Answer = {console::Offer::Number};

// True when the game was saved.
bool escape_dialogue() {
  said::clear_screen();
  print(
      "Would you like to save the game? 1 Yes, save, 2 No, don't save and quit, 3 Don't save and "
      "keep playing\n");
  G.choice = said::read_int(Typed_Answer);
  bool saved = false;
  if (G.choice == 1) {
    saved = Save();
    print("Would you like to continue playing or quit? 1 Play, 2 Quit\n");
    G.choice = said::read_int(Typed_Answer);
    if (G.choice == 2) G.Game_Running = false;
  } else if (G.choice == 2) {
    G.Game_Running = false;
  }
  return saved;
}

// Where the save went, said until the next key.
std::string_view saved_note() {
  const char* home = std::getenv("HOME");
  shown.saved_note = view::saved_note(save_file_path(), home ? home : "", shown.where);
  return shown.saved_note;
}

// What the main loop keeps from one pass to the next.
struct Pass {
  Travel going;
  std::string_view note;  // in place of the key-help line until the next key
};

// What one pass does: the command of a key, or travel's next step (the arrow it presses).
struct Move {
  Command command = Command::None;
  std::optional<Direction> walk;  // the way this pass walks, if it does
  bool last_step = false;         // travel's step into its goal
};

// Waits for the next move: travel's next step while it goes, else a key. None when the pass has
// nothing more to do: travel stopped or set out, or the input ended (which ends the game as
// Escape and then "don't save, quit" would).
std::optional<Move> next_move(Pass& pass, std::string_view dialogue) {
  Move move;
  if (pass.going.kind != Travel::Off) {
    // Any key pressed meanwhile stops travel, and does nothing else; so does a stop (Ctrl-Z).
    console::Key key = console::wait_key_within(Travel_Step_Ms);
    std::optional<travel::Leg> leg = pass.going.plan();
    if (key.name != console::Key::None || console::out_of_input() ||
        console::stops() != pass.going.stops || !leg || leg->steps == 0) {
      pass.going = {};
      return std::nullopt;
    }
    move.walk = leg->step;
    move.last_step = leg->steps == 1;
    return move;
  }
  console::Key key = console::wait_key();
  if (key.name == console::Key::None) {
    G.Game_Running = false;
    return std::nullopt;
  }
  said::history().mark();  // the player acted: what was said before it leaves the pane
  pass.note = {};
  move.command = command_for(key, console::full_screen());
  if (Travel to = travel_for(move.command, key, dialogue); to.kind != Travel::Off) {
    std::optional<travel::Leg> leg = to.plan();
    if (leg && leg->steps > 0)
      pass.going = to;
    else if (!leg)
      pass.note = No_Route;
    return std::nullopt;
  }
  move.walk = direction_of(move.command);
  return move;
}

// Walks, or does what the command asks.
void apply(const Move& move, Pass& pass) {
  const long said_before = said::history().total();
  for (const Way& way : Directions) G.*way.flag = 0;
  G.Move_X = G.Move_Y = 0;

  bool area_changed = false;
  if (move.walk) {
    const Way& way = way_of(*move.walk);
    G.*way.flag = 1;
    G.Move_X = way.step_x;
    G.Move_Y = way.step_y;
    area_changed = act_on_cell(way.step_x, way.step_y);
  }
  // The step into the goal, or one that asked a question, ends travel.
  if (move.last_step || area_changed || said::history().total() != said_before) pass.going = {};
  if (area_changed) return;

  switch (move.command) {
    case Command::Items:
      G.Show_Item = !G.Show_Item;
      break;
    case Command::Skills:
      G.Show_Skill = !G.Show_Skill;
      break;
    case Command::Location:
      G.Show_Location = !G.Show_Location;
      break;
    case Command::Actions:
      Tab_Action();
      break;
    case Command::Leave:
      if (escape_dialogue() && console::full_screen()) pass.note = saved_note();
      break;
    case Command::Help:
      view::show_help(shown.where);
      break;
    case Command::History:
      view::show_history(said::history());
      break;
    default:
      break;  // the walks, done above; travel, which sets out in next_move
  }
}

// The main loop, until the game ends.
void play(std::string_view notice) {
  Pass pass;
  while (G.Game_Running) {
    draw_screen(pass.note);
    print(notice);
    std::string_view dialogue = notice;
    notice = {};
    if (std::optional<Move> move = next_move(pass, dialogue)) apply(*move, pass);
  }
}

}  // namespace

void use_game_screen(bool clicks, cli::Where here) {
  console::use_palette(tiles::Palette);
  console::use_full_screen(view::lay_out_page, Name_Size - 1, console::CtrlD::Ignored, clicks);
  shown.where = here;
}

void Game_Mechanics(std::string_view notice) {
  // The character exists: should the terminal go away (or the system end the game), the game is
  // saved as it stands, as Escape then 1 would save it, and ends. What the action in progress had
  // not done yet stays undone, and a question open stays unanswered.
  console::hold_endings(true);
  try {
    play(notice);
  } catch (const console::Ended&) {
    Save();
  }
  console::hold_endings(false);
}

int Start_Menu() {
  print(
      " __________________\n"
      "|----Menu----------|\n"
      "|------------------|\n"
      "|-1.-Start-Game----|\n"
      "|-2.-Load-Game-----|\n"
      "|-3.-Options-------|\n"
      "|-4.-Credits-------|\n"
      "|-5.-Quit-Game-----|\n"
      "|------------------|\n"
      " Make your choice: ");
  // Any answer but 1 and 2 ends the program, Escape's too.
  G.Menu = said::read_int(console::Offer::answers({1, 2, 3, 4, 5}, said::Escape_Quits));
  if (G.Menu == 1) {
    said::clear_screen();
    Player_Create();
    said::history().mark();  // the menu and the name were pages of their own
    Game_Mechanics();
  } else if (G.Menu == 2) {
    Load();
    G.x = 1;
    G.y = 1;
    Level_Select();
    said::history().mark();  // the load's outcome is the notice under the first frame
    Game_Mechanics(load_message());
  }
  return 0;
}
