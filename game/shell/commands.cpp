/*
 * Turns a key into a Command through two fixed tables, and a walking command into its Direction
 * through a third. command_for searches the table used on every screen first. Only on a full
 * screen does it then take a click as Walk_To and search the table of full-screen keys.
 */
#include "game/shell/commands.h"

namespace {

using console::Key;

struct KeyCommand {
  Key key;
  Command command;
};

// Searched first on any screen, so a key listed here gives the same command whether or not the
// screen is full.
constexpr KeyCommand Key_Commands[] = {
    {{Key::Up}, Command::Up},          {{Key::Down}, Command::Down},
    {{Key::Right}, Command::Right},    {{Key::Left}, Command::Left},
    {Key::of('q'), Command::Items},    {Key::of('Q'), Command::Items},
    {Key::of('w'), Command::Skills},   {Key::of('W'), Command::Skills},
    {Key::of('e'), Command::Location}, {Key::of('E'), Command::Location},
    {{Key::Tab}, Command::Actions},    {{Key::Escape}, Command::Leave},
};

constexpr KeyCommand Full_Screen_Commands[] = {
    {Key::of('h'), Command::Left},   {Key::of('j'), Command::Down},
    {Key::of('k'), Command::Up},     {Key::of('l'), Command::Right},
    {Key::of('>'), Command::Way_On}, {Key::of('<'), Command::Way_Back},
    {Key::of('?'), Command::Help},   {Key::of('\x10'), Command::History},  // Ctrl-P
};

struct WalkCommand {
  Command command;
  Direction direction;
};

// Only the four arrow commands walk; direction_of gives nullopt for every other command, Items and
// Leave included.
constexpr WalkCommand Walk_Commands[] = {
    {Command::Up, Direction::Up},
    {Command::Down, Direction::Down},
    {Command::Right, Direction::Right},
    {Command::Left, Direction::Left},
};

}  // namespace

Command command_for(Key key, bool full_screen) {
  for (const KeyCommand& k : Key_Commands)
    if (k.key == key) return k.command;
  // On a pipe the search ends here, so a click or h, j, k or l gives None.
  if (!full_screen) return Command::None;
  if (key.name == Key::Click) return Command::Walk_To;
  for (const KeyCommand& k : Full_Screen_Commands)
    if (k.key == key) return k.command;
  return Command::None;
}

std::optional<Direction> direction_of(Command command) {
  for (const WalkCommand& walk : Walk_Commands)
    if (walk.command == command) return walk.direction;
  return std::nullopt;
}
