#include "pager/pager.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "console/console.h"
#include "screen/grid.h"

namespace {

using screen::Colour;
using screen::Grid;

// The keys, said as fully as the row leaves room for: the first that fits whole.
constexpr std::string_view Scroll_Keys = "Up Down PgUp PgDn Space Home End scroll  ";
constexpr std::string_view Scroll_Keys_Sideways =
    "Up Down Left Right PgUp PgDn Space Home End scroll  ";
constexpr std::string_view Sideways = "Left Right: sideways";
constexpr std::string_view Other_Keys = "other keys: ";
constexpr std::string_view Gap = "  ";  // between the rows said and the keys
constexpr int Wheel_Lines = 3;          // a turn of the wheel, a swipe on a phone
// A wrapped line's later rows stand under its text only where that leaves them this many
// columns; else under its first text, else at the row's start.
constexpr int Least_Continued_Columns = 16;

// The first row shown: `top`, or less where the window would show past the page's end.
int first_shown(int top, int lines, int height) {
  return std::clamp(top, 0, std::max(0, lines - height));
}

// Text made of whole numbers and words in a buffer of its own, for a view that must not
// allocate.
class Said {
 public:
  Said& operator<<(std::string_view text) {
    std::size_t n = std::min(text.size(), sizeof text_ - size_);
    std::copy_n(text.data(), n, text_ + size_);
    size_ += n;
    return *this;
  }
  Said& operator<<(int number) {
    size_ =
        static_cast<std::size_t>(std::to_chars(text_ + size_, std::end(text_), number).ptr - text_);
    return *this;
  }
  std::string_view text() const { return std::string_view(text_, size_); }

 private:
  char text_[128];
  std::size_t size_ = 0;
};

// The column where the rows after a line's first stand, in a window `width` wide.
int continued_column(const PagerLine& line, int width) {
  for (int column : {line.text_column, line.first_text_column})
    if (width - column >= Least_Continued_Columns) return column;
  return 0;
}

// The bytes of `rest` that a row `room` columns wide shows, broken after the last word that fits
// (the blanks there shown on neither row), else within the word: `next` is where the row after
// it begins.
std::size_t row_bytes(std::string_view rest, int room, std::size_t& next) {
  std::size_t fit = screen::fitting_bytes(rest, room);
  if (fit == rest.size()) return next = fit;
  if (fit == 0) {  // a wide character in a row of one column: it still takes the row
    char32_t c;
    return next = screen::decode_utf8(rest, c);
  }
  std::size_t blank = rest[fit] == ' ' ? fit : rest.rfind(' ', fit - 1);
  std::size_t text_end =
      blank == std::string_view::npos ? blank : rest.find_last_not_of(' ', blank);
  if (text_end == std::string_view::npos) return next = fit;  // one word wider than the row
  next = std::min(rest.find_first_not_of(' ', blank), rest.size());
  return text_end + 1;
}

// One row of a line: its bytes in the line and the column it stands at.
struct Row {
  std::size_t from = 0, size = 0;
  int column = 0;
};

// The rows of one line in a window `width` wide, first to last: the first from the line's start,
// the others under its text.
class LineRows {
 public:
  LineRows(const Pager& pager, int line, int width)
      : text_(pager.line(line)),
        width_(std::max(width, 1)),
        continued_(continued_column(pager.lines[line], width_)) {}

  bool next(Row& row) {
    if (done_) return false;
    const int column = at_ == 0 ? 0 : continued_;
    std::size_t next;
    row = {at_, row_bytes(text_.substr(at_), width_ - column, next), column};
    at_ += next;
    done_ = at_ >= text_.size();
    return true;
  }

 private:
  std::string_view text_;
  int width_, continued_;
  std::size_t at_ = 0;
  bool done_ = false;
};

// The line of `pager` that holds byte `at` of its text: the last line when past the end.
int line_at(const Pager& pager, std::size_t at) {
  auto after =
      std::upper_bound(pager.lines.begin(), pager.lines.end(), at,
                       [](std::size_t at, const PagerLine& line) { return at < line.from; });
  return static_cast<int>(after - pager.lines.begin()) - 1;
}

// The row of a window `width` wide that shows byte `at` of the text; the rows' count past the
// page's end.
int row_of(const Pager& pager, std::size_t at, int width) {
  const int rows = pager.rows(width);
  if (at >= pager.text.size() || rows == 0) return rows;
  const int line = line_at(pager, at);
  if (!pager.wraps) return line;
  int row = pager.rows_before_[static_cast<std::size_t>(line)] - 1;
  LineRows line_rows(pager, line, width);
  for (Row shown; line_rows.next(shown) && pager.lines[line].from + shown.from <= at;) ++row;
  return row;
}

// The first column shown of a page that may scroll sideways, in a window `columns` wide.
int left_shown(const Pager& pager, int columns) {
  return pager.wraps ? 0 : std::clamp(pager.left, 0, std::max(0, pager.widest - columns));
}

// Writes bytes of line `line` on `row` from `column` on, its coloured part in its ink's colour
// (`inks`: each ink's).
void put_part(Grid& grid, int row, int column, const Pager& pager, int line, const Row& part,
              const Colour* inks) {
  const PagerLine& at = pager.lines[line];
  std::string_view text = pager.line(line).substr(part.from, part.size);
  const std::size_t coloured = static_cast<std::size_t>(std::max(at.coloured, 0));
  const std::size_t in_colour =
      coloured > part.from ? std::min(part.size, coloured - part.from) : 0;
  column = grid.put(row, column, text.substr(0, in_colour), inks[at.ink]);
  grid.put(row, column, text.substr(in_colour));
}

// A line that is not wrapped, from column `left` of it on: a wide character cut by the window's
// edge is not shown.
void put_from_column(Grid& grid, int row, const Pager& pager, int line, int left,
                     const Colour* inks) {
  std::string_view text = pager.line(line);
  std::size_t skip = screen::fitting_bytes(text, left);
  int skipped = screen::text_width(text.substr(0, skip));
  while (skipped < left && skip < text.size()) {
    char32_t c;
    skip += screen::decode_utf8(text.substr(skip), c);
    skipped += screen::display_width(c);
  }
  put_part(grid, row, skipped - left, pager, line, {skip, text.size() - skip, 0}, inks);
}

// The last row: which rows show and the keys, as fully as the window leaves room for; on a page
// wider than the window, that Left and Right scroll it sideways, before the rows when both do not
// fit.
// In the colour of the keys' lines, `keys`.
void put_status(const Pager& shown, Grid& grid, int first, int last, int rows, bool sideways,
                Colour keys) {
  Said count;
  count << "rows " << std::min(first + 1, last) << "\u2013" << last << " of " << rows;
  Said all, other, short_sideways;
  all << count.text() << Gap << (sideways ? Scroll_Keys_Sideways : Scroll_Keys) << Other_Keys
      << shown.leave_to;
  other << count.text() << Gap;
  if (sideways) other << Sideways << Gap;
  other << Other_Keys << shown.leave_to;
  short_sideways << count.text() << Gap << Sideways;
  const std::string_view forms[] = {all.text(), other.text(), short_sideways.text(), Sideways};
  const int row = grid.rows() - 1;
  for (int form = 0; form < (sideways ? 4 : 2); ++form)
    if (screen::text_width(forms[form]) <= grid.columns()) {
      grid.put(row, 0, forms[form], keys);
      return;
    }
  grid.put(row, 0, count.text(), keys);
}

// Adds `at`, a line of the page whose text is `line`, with where its text stands.
void keep_line(Pager& pager, std::string_view line, PagerLine at) {
  std::size_t first = line.find_first_not_of(' ');
  if (first != std::string_view::npos) {
    // The text after the line's last gap of two blanks or more.
    std::size_t text_at = first;
    for (std::size_t gap = line.find("  ", first); gap != std::string_view::npos;) {
      std::size_t after = line.find_first_not_of(' ', gap);
      if (after == std::string_view::npos) break;
      text_at = after;
      gap = line.find("  ", after);
    }
    at.first_text_column = static_cast<int>(first);
    at.text_column = screen::text_width(line.substr(0, text_at));
  }
  pager.widest = std::max(pager.widest, screen::text_width(line));
  pager.lines.push_back(at);
  pager.rows_width_ = -1;
  if (pager.rows_before_.capacity() < pager.lines.size() + 1)
    pager.rows_before_.reserve(pager.lines.capacity() + 1);
}

}  // namespace

int Pager::rows(int width) const {
  if (!wraps) return count();
  width = std::max(width, 1);
  if (width != rows_width_) {
    rows_before_.resize(lines.size() + 1);  // within the room reserved for the lines
    int rows = 0;
    for (int line = 0; line < count(); ++line) {
      rows_before_[static_cast<std::size_t>(line)] = rows;
      LineRows line_rows(*this, line, width);
      for (Row row; line_rows.next(row);) ++rows;
    }
    rows_before_.back() = rows;
    rows_width_ = width;
  }
  return rows_before_.back();
}

int Pager::first_row(int width, int height) const {
  return first_shown(row_of(*this, top, width), rows(width), height);
}

void Pager::row_start(int row, int width, int& line, std::size_t& at) const {
  if (!wraps) {
    line = row;
    at = row < count() ? lines[row].from : text.size();
    return;
  }
  if (row >= rows(width)) {
    line = count();
    at = text.size();
    return;
  }
  auto after = std::upper_bound(rows_before_.begin(), rows_before_.end() - 1, row);
  line = static_cast<int>(after - rows_before_.begin()) - 1;
  LineRows line_rows(*this, line, width);
  Row shown;
  for (int skip = row - rows_before_[static_cast<std::size_t>(line)]; skip >= 0; --skip)
    line_rows.next(shown);
  at = lines[line].from + shown.from;
}

// The page's rows from the first shown, and on the window's last row which rows they are and the
// keys; a window of one row shows one row of the page. Nothing is printed after the page.
void lay_out_pager(const Pager& shown, const console::Page& page, Grid& grid) {
  const int width = std::max(grid.columns(), 1);
  const int rows = shown.rows(width);
  const int height = page_rows(grid.rows());
  const int first = shown.first_row(width, height);
  const int last = std::min(rows, first + height);
  if (shown.wraps) {
    int line = 0;
    std::size_t at = 0;
    shown.row_start(first, width, line, at);
    for (int row = 0; row < last - first && line < shown.count(); ++line) {
      LineRows line_rows(shown, line, width);
      for (Row part; row < last - first && line_rows.next(part);) {
        if (shown.lines[line].from + part.from < at) continue;  // above the window
        put_part(grid, row++, part.column, shown, line, part, page.inks);
      }
    }
  } else {
    const int left = left_shown(shown, width);
    for (int line = first; line < last; ++line)
      put_from_column(grid, line - first, shown, line, left, page.inks);
  }
  if (grid.rows() < 2) return;
  put_status(shown, grid, first, last, rows, !shown.wraps && shown.widest > grid.columns(),
             page.inks[screen::Keys_Ink]);
}

void Pager::add(std::string_view line, screen::Ink ink, int coloured) {
  keep_line(*this, line, {text.size(), line.size(), ink, coloured});
  text.append(line);
  text += '\n';
}

void open_pager(Pager& pager, std::string text) {
  pager.text = std::move(text);
  pager.lines.clear();
  pager.widest = 0;
  std::string_view page = pager.text;
  std::size_t from = 0;
  for (std::size_t end; (end = page.find('\n', from)) != std::string::npos; from = end + 1)
    keep_line(pager, page.substr(from, end - from), {from, end - from});
  if (from < page.size()) keep_line(pager, page.substr(from), {from, page.size() - from});
  while (!pager.lines.empty() && pager.lines.back().size == 0) pager.lines.pop_back();
  pager.top = 0;
  pager.left = 0;
}

int page_rows(int rows) {
  return std::max(rows - 1, 1);
}

bool scroll(console::Key key, int lines, int height, int& top) {
  using console::Key;
  const int last_top = std::max(0, lines - height);
  int to = first_shown(top, lines, height);
  if (key == Key::of(' ')) key = {Key::Page_Down};  // Space pages on, as PgDn
  switch (key.name) {
    case Key::Up:
      --to;
      break;
    case Key::Down:
      ++to;
      break;
    case Key::Page_Up:
      to -= height;
      break;
    case Key::Page_Down:
      to += height;
      break;
    case Key::Scroll_Up:
      to -= Wheel_Lines;
      break;
    case Key::Scroll_Down:
      to += Wheel_Lines;
      break;
    case Key::Home:
      to = 0;
      break;
    case Key::End:
      to = last_top;
      break;
    default:
      return false;
  }
  top = std::clamp(to, 0, last_top);
  return true;
}

bool scroll_page(Pager& pager, console::Key key, int columns, int rows) {
  using console::Key;
  columns = std::max(columns, 1);
  if ((key.name == Key::Left || key.name == Key::Right) && !pager.wraps && pager.widest > columns) {
    // Half a window at a time, never past either edge.
    const int step = std::max(columns / 2, 1);
    pager.left = std::clamp(left_shown(pager, columns) + (key.name == Key::Left ? -step : step), 0,
                            pager.widest - columns);
    return true;
  }
  const int height = page_rows(rows);
  int top = pager.first_row(columns, height);
  if (!scroll(key, pager.rows(columns), height, top)) return false;
  int line = 0;
  pager.row_start(top, columns, line, pager.top);
  return true;
}

bool page_through(Pager& pager) {
  console::clear_screen();
  console::show<lay_out_pager>(pager);
  for (console::Key key; (key = console::wait_key()).name != console::Key::None;) {
    int columns = 0, rows = 0;
    console::window_size(columns, rows);
    if (!scroll_page(pager, key, columns, rows)) return true;
    console::show<lay_out_pager>(pager);  // the same page, scrolled: drawn anew
  }
  return false;
}
