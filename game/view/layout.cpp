// The frame's layout. The map stands at the top left, its rows and columns around the @ when the
// window is too small for all of it. Blocks of lines (the name and health, the three panels, the
// line about Tab) stand beside the map where they fit in width, the others below it: in two
// columns where the window is wide enough (skills and location | name, health, items, Tab), else
// one under the other. The key-help line follows, then the end of the dialogue.
//
// What the game said since the player's last key stands in a pane: under the map, before the
// key-help line, or at the foot of the blocks beside the map when every block stands there. It
// shows its newest lines, and under them how many more the message history holds.
//
// When the window is too short, room is made in this order: the empty lines inside the panels go,
// then the one before the dialogue; the pane keeps its newest rows; the map shrinks to a few rows;
// the empty lines between blocks go; the dialogue keeps only its last rows; the items panel holds
// back lines (saying how many); the hints of hidden panels and the line about Tab go (the key-help
// line names those keys); the skills and location panels hold back lines; the pane keeps what
// fits; the map shrinks to the @'s row; the key-help line goes; the dialogue keeps only its
// question. What still does not fit is cut at the bottom of the frame; the dialogue keeps the
// window's last rows.
#include "game/view/layout.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "game/view/key_help.h"
#include "game/world/tiles.h"
#include "pager/pager.h"
#include "screen/text.h"

namespace view {
namespace {

using screen::Colour;
using screen::Grid;

constexpr int Gap = 2;                // columns between the map and the blocks, and between columns
constexpr int Map_Min_Rows = 5;       // the map's rows kept while the rest can make room
constexpr int Dialogue_Min_Rows = 4;  // the dialogue's last rows kept while the rest can make room
constexpr int Panel_Min_Rows = 2;     // a panel holding back lines: the count, and its last line
constexpr int Pane_Min_Rows = 3;      // the pane's two newest lines and the count of the others

// Lines shown together: the name and health, a panel, the line about Tab.
struct Block {
  const Lines* lines = nullptr;  // else the one line `line`
  std::string_view line;
  bool holds_back = false;  // a panel: shows what fits, and how many lines it holds back
  bool hint = false;        // names a key, as the key-help line does

  int count() const { return lines ? lines->count() : 1; }
  std::string_view operator[](int i) const { return lines ? (*lines)[i] : line; }
};

// Calls `visit` with each line of `block` as shown: with `inner` separators, a run of empty lines
// as one and none at either end; without them, no empty line at all.
template <class Visit>
void each_shown(const Block& block, bool inner, Visit visit) {
  bool blank = false, started = false;
  for (int i = 0; i < block.count(); ++i) {
    std::string_view line = block[i];
    if (line.empty()) {
      blank = started && inner;
      continue;
    }
    if (blank) visit(std::string_view());
    blank = false;
    started = true;
    visit(line);
  }
}

// What the layout needs to know of a block.
struct Measure {
  int rows[2] = {};  // shown, without and with inner separators
  int width = 0;     // its widest line
  int filled = 0;    // lines that are not empty
};

// The columns a line takes: its bytes when they are all ASCII, as the game's own texts are.
int columns_of(std::string_view line) {
  unsigned char high = 0;
  for (char c : line) high |= static_cast<unsigned char>(c);  // no early exit: checked in blocks
  return high >= 0x80 ? screen::text_width(line) : static_cast<int>(line.size());
}

// Counts as each_shown shows.
Measure measure(const Block& block) {
  Measure m;
  bool blank = false;
  for (int i = 0; i < block.count(); ++i) {
    std::string_view line = block[i];
    if (line.empty()) {
      blank = m.filled > 0;
      continue;
    }
    m.rows[1] += blank ? 2 : 1;
    blank = false;
    ++m.filled;
    m.width = std::max(m.width, columns_of(line));
  }
  m.rows[0] = m.filled;
  return m;
}

// The rows a line of the pane takes in a column `width` wide.
int rows_of_line(std::string_view line, int width) {
  if (line.empty()) return 1;
  return static_cast<int>(line.size()) <= width ? 1 : screen::Wrap(line, width).count();
}

enum BlockId { Name_And_Health, Items_Panel, Skills_Panel, Location_Panel, Tab_Hint, Block_Count };

// Where the blocks and the pane stand.
struct Arrangement {
  bool beside[Block_Count] = {};  // beside the map, else below it
  int beside_x = 0;
  // Below the map: in two columns (the second at column2_x), or one under the other.
  bool two_columns = false;
  int column2_x = 0;
  // The pane: under the blocks beside the map, else under the map, as wide as the window.
  bool pane_beside = false;
  int pane_x = 0, pane_width = 0;
};

// The blocks of each place, in order.
constexpr BlockId Beside_Order[] = {Name_And_Health, Items_Panel, Skills_Panel, Location_Panel,
                                    Tab_Hint};
constexpr BlockId Column1_Order[] = {Skills_Panel, Location_Panel};
constexpr BlockId Column2_Order[] = {Name_And_Health, Items_Panel, Tab_Hint};
constexpr BlockId Stacked_Order[] = {Name_And_Health, Skills_Panel, Location_Panel, Items_Panel,
                                     Tab_Hint};

// How much of everything shows.
struct Plan {
  // Empty lines inside the blocks, between them, and before the dialogue.
  bool inner = true, outer = true, gap = true;
  int map_rows = 0;
  int panel_rows[Block_Count];  // the rows each panel may take
  int pane_rows = 0;
  bool hints = true, key_help = true;
  int dialogue_rows = 0;

  Plan() { std::fill(std::begin(panel_rows), std::end(panel_rows), 1 << 30); }
};

// The part of the map in view: its first row and column, and how many of each.
struct MapShown {
  int first_row = 0, first_column = 0, rows = 0, columns = 0;
};

class Layout {
 public:
  Layout(const Frame& frame, const console::Page& dialogue, int columns, int rows);
  void draw(Grid& grid);
  MapShown map_shown();

 private:
  template <std::size_t N>
  bool in_place(const BlockId (&order)[N], bool beside) const {
    for (BlockId id : order)
      if (arrangement_.beside[id] == beside) return true;
    return false;
  }
  int rows_of(BlockId id, const Plan& plan) const;
  template <std::size_t N>
  int height(const BlockId (&order)[N], bool beside, const Plan& plan) const;
  template <std::size_t N>
  int width(const BlockId (&order)[N]) const;
  // The pane's rows in its place, with the empty line parting it from the blocks above it.
  int pane_beside(const Plan& plan) const;
  int pane_below(const Plan& plan) const { return arrangement_.pane_beside ? 0 : plan.pane_rows; }
  int side_height(const Plan& plan) const {
    return height(Beside_Order, true, plan) + pane_beside(plan);
  }
  int below_height(const Plan& plan) const;
  int top_height(const Plan& plan) const {
    return std::max(std::min(plan.map_rows, map_height_), side_height(plan));
  }
  // The empty row between the frame and the dialogue.
  int dialogue_gap(const Plan& plan) const { return plan.gap && plan.dialogue_rows > 0; }
  int total(const Plan& plan) const {
    return top_height(plan) + pane_below(plan) + plan.key_help + below_height(plan) +
           dialogue_gap(plan) + plan.dialogue_rows;
  }
  void arrange();
  void make_room();
  // Takes rows from `rows`, down to `least`, while the window is short of them and each row
  // taken makes the frame shorter: the most that fit, or the fewest that still help.
  void give_way(int& rows, int least);
  // The rows where the frame ends and the dialogue begins.
  int frame_bottom() const;
  int dialogue_top() const;
  MapShown map_rows(int rows) const;
  void draw_map(int rows);
  template <std::size_t N>
  void draw_column(const BlockId (&order)[N], bool beside, int top, int x, int bottom);
  int draw_block(BlockId id, int top, int x, int bottom);
  void draw_pane(int top, int bottom);
  void draw_note(int row, std::string_view note);
  void draw_dialogue(int top);

  const Frame& frame_;
  Grid* grid_ = nullptr;  // while drawing
  const int columns_, rows_;
  Block blocks_[Block_Count];
  Measure measures_[Block_Count];
  int map_height_ = 0, map_width_ = 0;
  int pane_rows_ = 0;  // the pane's rows, all of it shown
  screen::Wrap dialogue_;
  // Rows of the dialogue: skipped at its start, then shown at most, and the last that ask.
  int dialogue_skip_ = 0, dialogue_count_ = 0, question_rows_ = 0;
  bool answering_;
  const console::Offer* asked_;  // the question open, if any
  const Colour* inks_;           // each ink's colour on the terminal
  Arrangement arrangement_;
  Plan plan_;
};

Layout::Layout(const Frame& frame, const console::Page& dialogue, int columns, int rows)
    : frame_(frame),
      columns_(columns),
      rows_(rows),
      dialogue_(dialogue.text, columns),
      answering_(dialogue.answering),
      asked_(dialogue.asked),
      inks_(dialogue.inks) {
  blocks_[Name_And_Health].lines = &frame.status;
  blocks_[Items_Panel].lines = &frame.items;
  blocks_[Items_Panel].hint = !frame.items_shown;
  blocks_[Skills_Panel].lines = &frame.skills;
  blocks_[Skills_Panel].hint = !frame.skills_shown;
  blocks_[Location_Panel].lines = &frame.location;
  blocks_[Location_Panel].hint = !frame.location_shown;
  for (BlockId panel : {Items_Panel, Skills_Panel, Location_Panel})
    blocks_[panel].holds_back = true;
  blocks_[Tab_Hint].line = Frame::Tab_Line;
  blocks_[Tab_Hint].hint = true;
  for (int id = 0; id < Block_Count; ++id) measures_[id] = measure(blocks_[id]);

  for (int row = 0; row < frame.map.count(); ++row) {
    int length = static_cast<int>(frame.map[row].size());
    if (length > 0) map_height_ = row + 1;
    map_width_ = std::max(map_width_, length);
  }

  // The dialogue's rows from its first that is not empty, and the question: its last row that
  // is not empty, with the row of the answer being typed after it.
  int count = dialogue_.count(), first = -1, last = -1;
  screen::Wrap wrapped = dialogue_;
  std::string_view row;
  for (int r = 0; wrapped.next(row); ++r) {
    if (row.empty() || r >= count - answering_) continue;
    if (first < 0) first = r;
    last = r;
  }
  if (first < 0) first = last = count - answering_;  // nothing but the answer, if any
  dialogue_skip_ = first;
  dialogue_count_ = count - first;
  question_rows_ = count - last;
}

int Layout::rows_of(BlockId id, const Plan& plan) const {
  if (blocks_[id].hint && !plan.hints) return 0;
  int rows = measures_[id].rows[plan.inner];
  return blocks_[id].holds_back ? std::min(rows, plan.panel_rows[id]) : rows;
}

template <std::size_t N>
int Layout::height(const BlockId (&order)[N], bool beside, const Plan& plan) const {
  int rows = 0, blocks = 0;
  for (BlockId id : order) {
    if (arrangement_.beside[id] != beside || rows_of(id, plan) == 0) continue;
    rows += rows_of(id, plan);
    ++blocks;
  }
  return blocks > 0 && plan.outer ? rows + blocks - 1 : rows;
}

template <std::size_t N>
int Layout::width(const BlockId (&order)[N]) const {
  int columns = 0;
  for (BlockId id : order)
    if (!arrangement_.beside[id]) columns = std::max(columns, measures_[id].width);
  return columns;
}

int Layout::pane_beside(const Plan& plan) const {
  if (!arrangement_.pane_beside || plan.pane_rows == 0) return 0;
  bool under_blocks = plan.outer && height(Beside_Order, true, plan) > 0;
  return plan.pane_rows + under_blocks;
}

int Layout::below_height(const Plan& plan) const {
  if (arrangement_.two_columns)
    return std::max(height(Column1_Order, false, plan), height(Column2_Order, false, plan));
  return height(Stacked_Order, false, plan);
}

void Layout::arrange() {
  Arrangement& a = arrangement_;
  if (map_width_ + Gap < columns_) {
    a.beside_x = map_width_ + Gap;
    for (BlockId id : Beside_Order) a.beside[id] = measures_[id].width <= columns_ - a.beside_x;
  }
  int first = width(Column1_Order), second = width(Column2_Order);
  a.two_columns = in_place(Column1_Order, false) && in_place(Column2_Order, false) &&
                  first + Gap + second <= columns_;
  a.column2_x = first + Gap;

  a.pane_beside = a.beside_x > 0 && !in_place(Beside_Order, false);
  a.pane_x = a.pane_beside ? a.beside_x : 0;
  a.pane_width = columns_ - a.pane_x;
  const Lines& said = frame_.said;
  for (int i = 0; i < said.count(); ++i) pane_rows_ += rows_of_line(said[i], a.pane_width);
  if (frame_.said_left_out > 0) ++pane_rows_;
}

void Layout::give_way(int& rows, int least) {
  const int all = rows;
  auto excess = [&] { return total(plan_) - rows_; };
  if (all <= least || excess() <= 0) return;
  rows = std::max(least, all - excess());  // where each row taken makes the frame a row shorter
  if (excess() <= 0) return;
  rows = least;
  const int fewest = total(plan_);
  for (rows = all; rows > least && excess() > 0 && total(plan_) > fewest;) --rows;
}

void Layout::make_room() {
  Plan& p = plan_;
  p.map_rows = map_height_;
  p.dialogue_rows = dialogue_count_;
  p.pane_rows = pane_rows_;
  auto excess = [&] { return total(p) - rows_; };
  auto shrink = [&](int& value, int least) {
    if (excess() > 0) value = std::max(std::min(value, least), value - excess());
  };
  // The panels hold back lines, each as far as it helps; one that gives way can leave another the
  // tallest, so they take turns until none gives more.
  auto hold_back = [&](std::initializer_list<BlockId> panels) {
    for (int before = -1; before != total(p);) {
      before = total(p);
      for (BlockId id : panels) {
        p.panel_rows[id] = rows_of(id, p);
        give_way(p.panel_rows[id], std::min(p.panel_rows[id], Panel_Min_Rows));
      }
    }
  };
  if (excess() > 0) p.inner = false;
  if (excess() > 0) p.gap = false;
  give_way(p.pane_rows, std::min(p.pane_rows, Pane_Min_Rows));
  shrink(p.map_rows, Map_Min_Rows);
  if (excess() > 0) p.outer = false;
  shrink(p.dialogue_rows, std::max(Dialogue_Min_Rows, question_rows_));
  hold_back({Items_Panel});
  if (excess() > 0) p.hints = false;
  hold_back({Items_Panel, Skills_Panel, Location_Panel});
  give_way(p.pane_rows, 0);
  shrink(p.map_rows, 1);
  if (excess() > 0) p.key_help = false;
  shrink(p.dialogue_rows, question_rows_);
}

MapShown Layout::map_rows(int rows) const {
  if (rows <= 0 || map_width_ == 0) return {};
  int at_row = std::clamp(frame_.player_row, 0, map_height_ - 1);
  int at_column = std::clamp(frame_.player_column, 0, map_width_ - 1);
  MapShown shown;
  shown.rows = rows;
  shown.columns = std::min(map_width_, columns_);
  shown.first_row = std::clamp(at_row - rows / 2, 0, map_height_ - rows);
  shown.first_column = std::clamp(at_column - shown.columns / 2, 0, map_width_ - shown.columns);
  return shown;
}

void Layout::draw_map(int rows) {
  const MapShown shown = map_rows(rows);
  Colour by_glyph[128];
  for (int c = 0; c < 128; ++c) by_glyph[c] = inks_[tiles::Ink_By_Glyph.of[c]];
  for (int r = 0; r < shown.rows; ++r) {
    std::string_view row = frame_.map[shown.first_row + r];
    row = row.substr(std::min(row.size(), static_cast<std::size_t>(shown.first_column)),
                     shown.columns);
    grid_->put(r, 0, row, by_glyph);
  }
}

// Text made of a count and words in a buffer of its own: a drawing must not allocate.
class Counted {
 public:
  Counted(std::string_view before, long count, std::string_view one, std::string_view more,
          std::string_view after = {}) {
    add(before);
    size_ =
        static_cast<std::size_t>(std::to_chars(text_ + size_, std::end(text_), count).ptr - text_);
    add(count == 1 ? one : more);
    add(after);
  }
  std::string_view view() const { return std::string_view(text_, size_); }

 private:
  void add(std::string_view part) {
    std::size_t n = std::min(part.size(), sizeof text_ - size_);
    std::copy_n(part.data(), n, text_ + size_);
    size_ += n;
  }
  char text_[64];
  std::size_t size_ = 0;
};

// The line that stands for what a panel holds back.
Counted held_back(int lines) {
  return Counted("... ", lines, " more line", " more lines");
}

// Draws a block from row `top` on, never at `bottom` or below it. Gives the rows it takes.
int Layout::draw_block(BlockId id, int top, int x, int bottom) {
  const Block& block = blocks_[id];
  int limit = columns_ - x;
  int shown = measures_[id].rows[plan_.inner], rows = rows_of(id, plan_);
  int row = top;
  auto put = [&](std::string_view line) {
    if (row < bottom) grid_->put(row, x, line, Colour::Default, limit);
    ++row;
  };
  if (rows >= shown) {
    each_shown(block, plan_.inner, put);
    return rows;
  }
  // Held back: its first lines, the count of those left out, and its last line.
  int first = rows - 2, index = 0, left_out = measures_[id].filled;
  std::string_view last;
  each_shown(block, plan_.inner, [&](std::string_view line) {
    if (index++ < first) {
      put(line);
      if (!line.empty()) --left_out;
    }
    last = line;
  });
  if (rows >= 2) --left_out;  // the last line shows
  put(held_back(left_out).view());
  if (rows >= 2) put(last);
  return rows;
}

template <std::size_t N>
void Layout::draw_column(const BlockId (&order)[N], bool beside, int top, int x, int bottom) {
  int row = top;
  bool first = true;
  for (BlockId id : order) {
    if (arrangement_.beside[id] != beside || rows_of(id, plan_) == 0) continue;
    if (!first && plan_.outer) ++row;
    first = false;
    row += draw_block(id, row, x, bottom);
  }
}

// The pane from row `top` on, never at `bottom` or below it: the newest whole lines that leave a
// row for the count of the others, or all of them where they fit. The newest line alone, where
// even it does not fit, shows as much of its start as fits.
void Layout::draw_pane(int top, int bottom) {
  const Lines& said = frame_.said;
  const int rows = plan_.pane_rows, width = arrangement_.pane_width;
  int first = 0, room = rows;
  if (rows < pane_rows_) {
    room = std::max(rows - 1, 1);
    int used = 0;
    for (first = said.count(); first > 0; --first) {
      int line_rows = rows_of_line(said[first - 1], width);
      if (used + line_rows > room) break;
      used += line_rows;
    }
    if (first == said.count() && first > 0) --first;  // the newest, cut
  }
  int row = top;
  const int end = std::min(bottom, top + room);
  for (int i = first; i < said.count() && row < end; ++i) {
    screen::Wrap wrapped(said[i], width);
    std::string_view part;
    while (row < end && wrapped.next(part)) grid_->put(row++, arrangement_.pane_x, part);
  }
  const long left_out = frame_.said_left_out + first;
  if (left_out > 0 && rows > 1 && row < std::min(bottom, top + rows))
    grid_->put(row, arrangement_.pane_x,
               Counted("... ", left_out, " more line", " more lines", ": Ctrl-P").view(),
               inks_[screen::Keys_Ink]);  // names a key, in the colour the pager gives its keys
}

// A note too wide for the window loses its middle, where a long path is least missed.
void Layout::draw_note(int row, std::string_view note) {
  int width = screen::text_width(note);
  if (width <= columns_) {
    grid_->put(row, 0, note);
    return;
  }
  constexpr std::string_view Cut = "...";
  const int room = columns_ - static_cast<int>(Cut.size());
  if (room < 2) {
    grid_->put(row, 0, note);
    return;
  }
  std::size_t head = screen::fitting_bytes(note, room - room / 2);
  std::size_t tail = 0;
  while (width > room / 2 && tail < note.size()) {  // the tail: the last room / 2 columns
    char32_t c;
    std::size_t n = screen::decode_utf8(note.substr(tail), c);
    width -= screen::display_width(c);
    tail += n;
  }
  int column = grid_->put(row, 0, note.substr(0, head));
  column = grid_->put(row, column, Cut);
  grid_->put(row, column, note.substr(tail));
}

void Layout::draw_dialogue(int top) {
  screen::Wrap rows = dialogue_;
  int skip = dialogue_skip_ + dialogue_count_ - plan_.dialogue_rows;
  std::string_view row;
  for (int i = 0; i < skip && rows.next(row); ++i) {
  }
  int r = top, end_column = 0;
  for (int i = 0; i < plan_.dialogue_rows && rows.next(row); ++i, ++r)
    end_column = grid_->put(r, 0, row);
  if (answering_) grid_->place_cursor(r - 1, end_column);
}

int Layout::dialogue_top() const {
  return std::min(total(plan_) - plan_.dialogue_rows, rows_ - plan_.dialogue_rows);
}

int Layout::frame_bottom() const {
  return std::max(dialogue_top() - dialogue_gap(plan_), 0);
}

MapShown Layout::map_shown() {
  arrange();
  make_room();
  return map_rows(std::min({map_height_, top_height(plan_), frame_bottom()}));
}

void Layout::draw(Grid& grid) {
  grid_ = &grid;
  arrange();
  make_room();
  const Plan& p = plan_;
  int bottom = frame_bottom();
  int top = top_height(p);
  draw_map(std::min({map_height_, top, bottom}));
  draw_column(Beside_Order, true, 0, arrangement_.beside_x, std::min(top, bottom));
  if (arrangement_.pane_beside)
    draw_pane(side_height(p) - p.pane_rows, std::min(top, bottom));
  else
    draw_pane(top, std::min(top + p.pane_rows, bottom));
  int key_help_row = top + pane_below(p);
  if (p.key_help && key_help_row < bottom) {
    if (asked_)
      grid_->put(key_help_row, 0, QuestionHelp(*asked_, columns_).view());
    else
      draw_note(key_help_row, frame_.note.empty() ? key_help(columns_) : frame_.note);
  }
  int below = key_help_row + p.key_help;
  if (arrangement_.two_columns) {
    draw_column(Column1_Order, false, below, 0, bottom);
    draw_column(Column2_Order, false, below, arrangement_.column2_x, bottom);
  } else {
    draw_column(Stacked_Order, false, below, 0, bottom);
  }
  if (p.dialogue_rows > 0) draw_dialogue(dialogue_top());
}

}  // namespace

void lay_out_frame(const Frame& frame, const console::Page& dialogue, screen::Grid& grid) {
  if (grid.columns() < 1 || grid.rows() < 1) return;
  Layout(frame, dialogue, grid.columns(), grid.rows()).draw(grid);
}

std::optional<MapCell> map_cell_at(const Frame& frame, const console::Page& dialogue, int columns,
                                   int rows, int column, int row) {
  if (columns < 1 || rows < 1) return std::nullopt;
  MapShown shown = Layout(frame, dialogue, columns, rows).map_shown();
  if (column < 0 || row < 0 || column >= shown.columns || row >= shown.rows) return std::nullopt;
  MapCell cell{shown.first_row + row, shown.first_column + column};
  // Past the end of a short row is no cell of the map.
  if (static_cast<std::size_t>(cell.column) >= frame.map[cell.row].size()) return std::nullopt;
  return cell;
}

void lay_out_page(const console::Page& page, screen::Grid& grid) {
  if (grid.columns() < 1 || grid.rows() < 1) return;
  // While a question is open the window's last row names what answers it, where the page keeps a
  // row for its question's end.
  const bool key_help = page.asked && grid.rows() >= 2;
  const int text_rows = grid.rows() - key_help;
  screen::Wrap rows(page.text, grid.columns());
  int skip = std::max(0, rows.count() - text_rows);
  std::string_view row;
  for (int i = 0; i < skip && rows.next(row); ++i) {
  }
  int r = 0, end_column = 0;
  for (; r < text_rows && rows.next(row); ++r) end_column = grid.put(r, 0, row);
  if (page.answering) grid.place_cursor(std::max(r - 1, 0), end_column);
  if (key_help) grid.put(text_rows, 0, QuestionHelp(*page.asked, grid.columns()).view());
}

}  // namespace view
