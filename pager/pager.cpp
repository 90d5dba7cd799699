#include "pager/pager.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>

#include "console/console.h"
#include "screen/grid.h"

namespace {

using screen::Grid;

// The keys, said as fully as the row leaves room for: the first that fits whole.
constexpr std::string_view Scroll_Keys = "Up Down PgUp PgDn Space Home End scroll  ";
constexpr std::string_view Other_Keys = "other keys: ";
constexpr int Gap = 2;          // blanks between the rows said and the keys
constexpr int Wheel_Lines = 3;  // a turn of the wheel, a swipe on a phone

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

// The page's lines from the first shown, and on the window's last row which rows they are and
// the keys; a window of one row shows one line of the page. Nothing is printed after the page.
void lay_out_pager(const Pager& shown, const console::Page& page, Grid& grid) {
  const int lines = shown.count();
  const int height = page_rows(grid.rows());
  const int first = first_shown(shown.top, lines, height);
  const int last = std::min(lines, first + height);
  for (int line = first; line < last; ++line) {
    grid.put(line - first, 0, shown.line(line));
    const PagerLine& at = shown.lines[line];
    if (at.coloured > 0)
      grid.put(line - first, 0, shown.line(line).substr(0, at.coloured), page.inks[at.ink]);
  }
  if (grid.rows() < 2) return;
  Said rows;
  rows << "rows " << std::min(first + 1, last) << "\u2013" << last << " of " << lines;
  int column = grid.put(grid.rows() - 1, 0, rows.text(), page.inks[screen::Keys_Ink]);
  Said all, other;
  all << Scroll_Keys << Other_Keys << shown.leave_to;
  other << Other_Keys << shown.leave_to;
  const std::string_view forms[] = {all.text(), other.text()};
  put_keys(page, grid, grid.rows() - 1, column + Gap, forms);
}

void Pager::add(std::string_view line, screen::Ink ink, int coloured) {
  PagerLine at{text.size(), line.size(), ink, coloured};
  text.append(line);
  text += '\n';
  lines.push_back(at);
}

void open_pager(Pager& pager, std::string text) {
  pager.text = std::move(text);
  pager.lines.clear();
  std::size_t from = 0;
  for (std::size_t end; (end = pager.text.find('\n', from)) != std::string::npos; from = end + 1)
    pager.lines.push_back({from, end - from});
  if (from < pager.text.size()) pager.lines.push_back({from, pager.text.size() - from});
  while (!pager.lines.empty() && pager.lines.back().size == 0) pager.lines.pop_back();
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

bool page_through(Pager& pager) {
  console::clear_screen();
  console::show<lay_out_pager>(pager);
  for (console::Key key; (key = console::wait_key()).name != console::Key::None;) {
    int columns = 0, rows = 0;
    console::window_size(columns, rows);
    if (!scroll(key, pager.count(), page_rows(rows), pager.top)) return true;
    console::show<lay_out_pager>(pager);  // the same page, scrolled: drawn anew
  }
  return false;
}
