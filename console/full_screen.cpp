// The full screen: the one place that turns it on, and the drawing of its pages. Each drawing lays
// the page out on a grid of the window's size through the program's view and shows what changed
// since the grid drawn before: as a terminal's sequences in one write, or through the platform's
// own cell calls where it draws its window itself.
#include <cstdlib>

#include "console/core.h"
#include "screen/ansi.h"

namespace console {
namespace {

// For a window that tells no size.
constexpr int Fallback_Columns = 80, Fallback_Rows = 24;
// Room for a drawing of the largest window, so that a drawing allocates nothing.
constexpr std::size_t Drawing_Size = 64 * 1024;
// How long the terminal's replies to the question of its background are waited for.
constexpr int Reply_Wait_Ms = 100;

void take_window_size() {
  FullScreen& full = core.full;
  if (!backend::window_size(full.columns, full.rows)) {
    full.columns = Fallback_Columns;
    full.rows = Fallback_Rows;
  }
}

bool show(const screen::Grid& after, const screen::Grid* before) {
  FullScreen& full = core.full;
  if (full.output.draw) return full.output.draw(after, before, full.colour);
  screen::ansi::encode_drawing(after, before, full.colour, full.drawing);
  return backend::write_all(full.drawing.data(), full.drawing.size());
}

// Each ink's colour for the terminal's colours as the console knows them.
void choose_inks() {
  FullScreen& full = core.full;
  screen::choose_inks(full.palette, full.palette_rows, full.colours, full.inks);
}

// Takes the terminal's replies out of what came and is not read yet, learning its background
// from them; every other byte stays, and so does a reply whose end has not come. Gives whether
// the reply to the attributes' question, which a terminal sends last, was among them.
bool take_replies() {
  bool attributes = false;
  std::string_view bytes = unread();
  for (std::size_t at = 0; at < bytes.size();) {
    screen::ansi::Reply reply;
    if (bytes[at] == '\x1b') reply = screen::ansi::read_reply(bytes.substr(at));
    if (reply.kind == screen::ansi::Reply::Unfinished) break;
    if (reply.kind == screen::ansi::Reply::None) {
      ++at;
      continue;
    }
    if (reply.kind == screen::ansi::Reply::Background) core.full.colours.background = reply.colour;
    attributes = attributes || reply.kind == screen::ansi::Reply::Attributes;
    cut_unread(at, reply.size);
    bytes = unread();
  }
  return attributes;
}

// Asks the terminal for its background, and waits for its replies at most Reply_Wait_Ms: one
// that does not know the question answers the second alone, at once. Keys typed meanwhile stay.
void ask_background() {
  write_out(screen::ansi::Ask_Background.data(), screen::ansi::Ask_Background.size());
  const long long end = backend::steady_ms() + Reply_Wait_Ms;
  while (!take_replies()) {
    long long left = end - backend::steady_ms();
    if (left <= 0 || !backend::byte_within(static_cast<int>(left)) || !take_arrived()) return;
  }
}

}  // namespace

void use_palette(const screen::Shade* palette, std::size_t rows) {
  core.full.palette = palette;
  core.full.palette_rows = rows;
}

void finish_full_screen() {
  if (!core.full.on) return;
  if (!core.endings.thrown) draw_page();  // else what is left of a page no one answers
  core.full.on = false;
  core.out.text.clear();
  backend::leave_screen();
}

void use_full_screen(PageView view, int answer_columns, CtrlD ctrl_d, bool clicks) {
  FullScreen& full = core.full;
  if (full.on || !view || core.out.line_mode || !backend::enter_screen(clicks)) return;
  full.on = true;
  full.page_view = view;
  full.answer_columns = answer_columns;
  full.ctrl_d = ctrl_d;
  full.mouse = clicks;
  full.output = backend::output();
  full.colours = full.output.colours;
  full.colours.depth = colours_wanted(std::getenv("NO_COLOR"), full.colours.depth);
  full.colour = full.colours.depth != screen::Depth::None;
  if (full.colour && full.output.asks_background) ask_background();
  choose_inks();
  full.drawing.reserve(Drawing_Size);
  full.changed = full.whole = true;
  take_window_size();
}

bool full_screen() {
  return core.full.on;
}

bool window_size(int& columns, int& rows) {
  if (!core.full.on) return false;
  columns = core.full.columns;
  rows = core.full.rows;
  return true;
}

void show_model(const void* model, ModelView view) {
  if (!core.full.on) return;
  core.out.text.clear();  // the page's text starts after the model
  core.full.model = model;
  core.full.model_view = view;
  core.full.changed = true;
}

void clear_page() {
  core.out.text.clear();
  core.full.model = nullptr;
  core.full.changed = true;
}

void draw_page() {
  FullScreen& full = core.full;
  if (backend::window_changed()) {
    take_window_size();
    full.whole = true;
  }
  if (!full.changed && !full.whole) return;
  full.changed = false;
  const screen::Grid& before = full.grids[full.shown];
  screen::Grid& after = full.grids[1 - full.shown];
  after.reset(full.columns, full.rows);
  const Page page{core.out.text, full.answering, full.asking ? &full.asked : nullptr, full.inks};
  if (full.model)
    full.model_view(full.model, page, after);
  else
    full.page_view(page, after);
  if (!full.whole && after == before) return;  // nothing to write
  ++core.out.writes;
  if (!core.out.closed && !show(after, full.whole ? nullptr : &before)) output_failed();
  full.shown = 1 - full.shown;
  full.whole = false;
  if (full.keep_drawings) full.drawings.push_back(after);
}

void heard_reply(std::string_view body) {
  FullScreen& full = core.full;
  screen::Rgb background;
  if (!full.colour || !full.output.asks_background ||
      !screen::ansi::background_reply(body, background) || background == full.colours.background)
    return;
  full.colours.background = background;
  choose_inks();
  full.changed = true;
}

screen::Depth colours_wanted(const char* no_color, screen::Depth terminal) {
  return no_color && *no_color ? screen::Depth::None : terminal;
}

void hold_endings(bool held) {
  if (!core.full.on) return;
  core.endings.held = held;
  backend::hold_endings(held);
}

void end_if_ended() {
  if (!core.endings.held || (!core.out.closed && !backend::ending_noted())) return;
  core.endings = {false, true};
  // The page's model may belong to what the throw leaves.
  clear_page();
  core.full.answering = false;
  throw Ended{};
}

const screen::Grid& shown_grid() {
  return core.full.grids[core.full.shown];
}
}  // namespace console
