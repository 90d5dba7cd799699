#include "console/console.h"
#include "console/grid.h"
#include "game/shell/shell.h"

namespace {

// For now the page as printed: its last rows, the cursor after the text while an answer is typed.
void Plain_View(const console::Page& page, console::Grid& grid) {
  console::Wrap rows(page.text, grid.columns());
  for (int skip = rows.count() - grid.rows(); skip > 0; --skip) {
    std::string_view row;
    rows.next(row);
  }
  int row = 0, column = 0;
  for (std::string_view text; rows.next(text); ++row) column = grid.put(row, 0, text);
  grid.place_cursor(row - 1, column, page.answering);
}

}  // namespace

int main() {
  console::start();
  console::use_full_screen(Plain_View);
  return Start_Menu();
}
