#include <cstring>
#include <string>
#include <string_view>

#include "console/console.h"
#include "game/bank/bank.h"
#include "game/combat/combat.h"
#include "game/save/save.h"
#include "game/shell/commands.h"
#include "game/shell/shell.h"
#include "game/skills/skills.h"
#include "game/state/state.h"
#include "game/view/frame.h"
#include "game/view/layout.h"
#include "game/world/world.h"

using console::print;

namespace {

// The steps: the flag each sets for the location panel, and where it leads.
struct Step {
  Command command;
  int GameState::*flag;
  int step_x, step_y;
};

constexpr Step Steps[] = {
    {Command::Down, &GameState::Down, 0, 1},
    {Command::Up, &GameState::Up, 0, -1},
    {Command::Right, &GameState::Right, 1, 0},
    {Command::Left, &GameState::Left, -1, 0},
};

// The last frame drawn: the full screen lays it out until the next pass clears the screen.
view::Frame shown_frame;

void draw_screen() {
  console::clear_screen();
  build_frame(shown_frame);
  if (console::full_screen())
    console::hold_frame();
  else
    view::print_frame(shown_frame);
}

// Walks toward the cell one step away, or hands it to the routine that owns its tile. True when
// the step led into another area, which ends the pass.
bool act_on_cell(int step_x, int step_y) {
  int to_x = G.x + step_x, to_y = G.y + step_y;
  if (!on_map(to_x, to_y)) return false;
  switch (G.Map[to_y][to_x]) {
    case '+':
      change_area(1);
      return true;
    case '-':
      change_area(-1);
      return true;
    case ' ':
      move_player_to(to_x, to_y);
      break;
    case 'M':
      Start_Mining();
      break;
    case 'W':
      Start_Fishing();
      break;
    case 'T':
      Start_Chopping();
      break;
    case 'F':
      Fire_Action();
      break;
    case 'B':
      Bank_Action();
      break;
    case 'D':
      Door_Action();
      break;
    case 'f':
      Take_Fishingpole();
      break;
    case 'a':
      Take_Axe();
      break;
    case 'p':
      Take_Pickaxe();
      break;
    case '1':
      if (G.Level_Sel <= Last_Monster_Area) Monster_1();
      break;
    case '&':
      if (G.Level_Sel == 1) World1_NPC();
      if (G.Level_Sel == 4) World4_NPC();
      break;
    default:
      break;  // walls, the outside and everything without a routine block the way
  }
  return false;
}

// Told once below the first screen of the main loop, as a dialogue would be: what a failed load
// found.
std::string notice;

void escape_dialogue() {
  console::clear_screen();
  print(
      "Would you like to save the game? 1 Yes, save, 2 No, don't save and quit, 3 Don't save and "
      "keep playing\n");
  G.choice = console::read_int();
  if (G.choice == 1) {
    Save();
    print("Would you like to continue playing or quit? 1 Play, 2 Quit\n");
    G.choice = console::read_int();
    if (G.choice == 2) G.Game_Running = false;
  } else if (G.choice == 2) {
    G.Game_Running = false;
  }
}

}  // namespace

void build_frame(view::Frame& frame) {
  frame.map.clear();
  for (int row = 0; row < view::Map_Rows; ++row)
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
}

void lay_out_screen(const console::Page& page, screen::Grid& grid) {
  if (page.framed)
    view::lay_out_frame(shown_frame, page.text, page.answering, grid);
  else
    view::lay_out_page(page.text, page.answering, grid);
}

void Game_Mechanics() {
  while (G.Game_Running) {
    draw_screen();
    print(notice);
    notice.clear();
    console::Key key = console::wait_key();
    if (key.name == console::Key::None) {  // the input's end: as Escape, then "don't save, quit"
      G.Game_Running = false;
      break;
    }
    const Command command = command_for(key);
    G.Up = G.Down = G.Left = G.Right = 0;
    G.Move_X = G.Move_Y = 0;

    bool area_changed = false;
    for (const Step& step : Steps) {
      if (command != step.command) continue;
      G.*step.flag = 1;
      G.Move_X = step.step_x;
      G.Move_Y = step.step_y;
      area_changed = act_on_cell(step.step_x, step.step_y);
    }
    if (area_changed) continue;

    if (command == Command::Items) G.Show_Item = !G.Show_Item;
    if (command == Command::Skills) G.Show_Skill = !G.Show_Skill;
    if (command == Command::Location) G.Show_Location = !G.Show_Location;
    if (command == Command::Actions) Tab_Action();
    if (command == Command::Leave) escape_dialogue();
  }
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
  G.Menu = console::read_int();
  if (G.Menu == 1) {
    console::clear_screen();
    Player_Create();
    Game_Mechanics();
  } else if (G.Menu == 2) {
    Load();
    notice = load_message();
    G.x = 1;
    G.y = 1;
    Level_Select();
    Game_Mechanics();
  }
  return 0;
}
