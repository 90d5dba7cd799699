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

// The main loop's frame, which the full screen lays out again (after a resize, say) until the next
// pass clears the screen.
view::Frame frame;

void draw_screen() {
  console::clear_screen();
  view::build_frame(frame);
  if (console::full_screen())
    console::show<view::lay_out_frame>(frame);
  else
    view::print_frame(frame);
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

void use_game_screen() {
  console::use_full_screen(view::lay_out_page, Name_Size - 1);
}

void Game_Mechanics(std::string_view notice) {
  while (G.Game_Running) {
    draw_screen();
    print(notice);
    notice = {};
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
    G.x = 1;
    G.y = 1;
    Level_Select();
    Game_Mechanics(load_message());
  }
  return 0;
}
