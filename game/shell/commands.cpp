#include "game/shell/commands.h"

#include <iterator>

namespace {

using console::Key;

struct KeyCommand {
  Key key;
  Command command;
};

constexpr KeyCommand Key_Commands[] = {
    {{Key::Up}, Command::Up},          {{Key::Down}, Command::Down},
    {{Key::Right}, Command::Right},    {{Key::Left}, Command::Left},
    {Key::of('q'), Command::Items},    {Key::of('Q'), Command::Items},
    {Key::of('w'), Command::Skills},   {Key::of('W'), Command::Skills},
    {Key::of('e'), Command::Location}, {Key::of('E'), Command::Location},
    {{Key::Tab}, Command::Actions},    {{Key::Escape}, Command::Leave},
};

}  // namespace

Command command_for(Key key) {
  for (const KeyCommand& k : Key_Commands)
    if (k.key == key) return k.command;
  return Command::None;
}
