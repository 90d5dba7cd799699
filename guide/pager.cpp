#include "guide/pager.h"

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
constexpr std::string_view Pager_Keys[] = {
    "Up Down PgUp PgDn Space Home End scroll  other keys: menu",
    "other keys: menu",
};
constexpr std::string_view Menu_Keys[] = {
    "Type 1 to 4 and Enter for a page  q or Esc: quit",
    "q or Esc: quit",
};
constexpr int Gap = 2;  // blanks between the rows said and the keys
constexpr Colour Key_Line_Colour = Colour::Cyan;

template <std::size_t N>
void put_keys(Grid& grid, int row, int column, const std::string_view (&keys)[N]) {
  for (std::string_view said : keys)
    if (screen::text_width(said) <= grid.columns() - column) {
      grid.put(row, column, said, Key_Line_Colour);
      return;
    }
}

// The first line shown: `top`, or less where the window would show past the page's end.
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
  char text_[64];
  std::size_t size_ = 0;
};

}  // namespace

// The menu as printed, the answer being typed after it, and the keys on the window's last row
// when a row is left for them. A window too short shows the last rows: those with the answer.
void lay_out_menu(const console::Page& page, Grid& grid) {
  screen::Wrap rows(page.text, grid.columns());
  int count = rows.count();
  for (int skip = count - grid.rows(); skip > 0; --skip) {
    std::string_view row;
    rows.next(row);
  }
  int row = 0, column = 0;
  for (std::string_view line; rows.next(line); ++row) column = grid.put(row, 0, line);
  if (page.answering) grid.place_cursor(std::max(row - 1, 0), column);
  if (count < grid.rows()) put_keys(grid, grid.rows() - 1, 0, Menu_Keys);
}

// The page's lines from the first shown, and on the window's last row which rows they are and
// the keys; a window of one row shows one line of the page. Nothing is printed after the page.
void lay_out_pager(const Pager& shown, const console::Page&, Grid& grid) {
  const int lines = static_cast<int>(shown.lines.size());
  const int height = page_rows(grid.rows());
  const int first = first_shown(shown.top, lines, height);
  const int last = std::min(lines, first + height);
  for (int line = first; line < last; ++line) grid.put(line - first, 0, shown.lines[line]);
  if (grid.rows() < 2) return;
  Said rows;
  rows << "rows " << std::min(first + 1, last) << "\u2013" << last << " of " << lines;
  int column = grid.put(grid.rows() - 1, 0, rows.text(), Key_Line_Colour);
  put_keys(grid, grid.rows() - 1, column + Gap, Pager_Keys);
}

void open_pager(Pager& pager, std::string text) {
  pager.text = std::move(text);
  pager.lines.clear();
  std::string_view rest = pager.text;
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
    pager.lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  if (!rest.empty()) pager.lines.push_back(rest);
  while (!pager.lines.empty() && pager.lines.back().empty()) pager.lines.pop_back();
  pager.top = 0;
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
