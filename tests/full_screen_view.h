// The full screen's tests' window and view: the view shows the page's last rows and notes what it
// was handed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/testing.h"
#include "screen/grid.h"
#include "screen/text.h"

namespace full_screen_view {

using console::Offer;
using console::Page;

// What the view was last handed.
struct Seen {
  std::string text;
  bool answering = false;
  const void* model = nullptr;
  bool asking = false;  // a question was open, offering `asked`
  Offer asked;
  screen::Colour inks[4];  // the first inks' colours, as drawn
};
inline Seen seen;

// An answer keeps room for a name of 15 characters.
inline constexpr int Answer_Columns = 15;

// The page's last rows, as many as fit, with the cursor after the text while an answer is typed.
inline void Test_View(const Page& page, screen::Grid& grid) {
  seen = {std::string(page.text),
          page.answering,
          nullptr,
          page.asked != nullptr,
          page.asked ? *page.asked : Offer{},
          {}};
  std::copy(page.inks, page.inks + 4, seen.inks);
  screen::Wrap rows(page.text, grid.columns());
  for (int skip = rows.count() - grid.rows(); skip > 0; --skip) {
    std::string_view row;
    rows.next(row);
  }
  int row = 0, column = 0;
  for (std::string_view text; rows.next(text); ++row) column = grid.put(row, 0, text);
  grid.place_cursor(row - 1, column, page.answering);
}

// A window of this size on which the full screen is on, reading `input`.
inline void Window(int columns, int rows, std::string_view input = {},
                   console::CtrlD ctrl_d = console::CtrlD::Ignored) {
  console::testing::begin(input);
  console::testing::use_window(columns, rows);
  console::use_full_screen(Test_View, Answer_Columns, ctrl_d);
  ASSERT_TRUE(console::full_screen());
}

// The rows the window shows, without their trailing blanks.
inline std::vector<std::string> Rows() {
  std::vector<std::string> rows;
  std::string screen = console::testing::screen();
  for (std::size_t from = 0, end; (end = screen.find('\n', from)) != std::string::npos;
       from = end + 1) {
    std::string row = screen.substr(from, end - from);
    row.erase(row.find_last_not_of(' ') + 1);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace full_screen_view
