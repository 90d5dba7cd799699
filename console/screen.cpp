// The full screen's layout. A page of the main loop has its map at the top left, kept in place;
// the name and health line always show; the panels stand beside the map where the window is
// wide enough, else below it; what the dialogue printed after the frame follows below, and
// scrolls there when the window is short. A window too short for the map shows the rows around
// the @ and a line saying how large the window must be. Other pages are plain text, whose end
// stays in view. Runs on every pass: nothing here allocates.
#include "console/screen.h"

#include <algorithm>
#include <charconv>

namespace console::screen {
namespace {

constexpr int Gap = 2;                // between the map and the panels beside it
constexpr int Side_Min = 44;          // the narrowest panel column worth standing beside the map
constexpr int Dialogue_Min = 6;       // rows kept for the dialogue below the map
constexpr int Fallback_Columns = 80;  // for a window that tells no size
constexpr int Fallback_Rows = 24;

bool Is_Continuation(unsigned char c) {
  return c >= 0x80 && c < 0xc0;
}

// The lines of a text, without their line ends; a text ending in a line end has an empty last
// line, the one the cursor stands on.
struct Lines {
  std::string_view text;
  std::size_t pos = 0;
  bool done = false;

  bool next(std::string_view& line) {
    if (done) return false;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      line = text.substr(pos);
      done = true;
    } else {
      line = text.substr(pos, end - pos);
      pos = end + 1;
    }
    return true;
  }
};

// The rows a text takes in a column `width` wide: lines broken at a blank where one is within
// the width, runs of empty lines shown as one when `collapse`. The last line always shows.
struct Rows {
  Rows(std::string_view text, int width, bool collapse)
      : lines{text}, width(std::max(width, 1)), collapse(collapse) {}

  bool next(std::string_view& row) {
    for (;;) {
      if (!in_line) {
        if (!lines.next(rest)) return false;
        bool blank = rest.empty();
        if (collapse && blank && last_blank && !lines.done) continue;
        last_blank = blank;
        if (blank) {
          row = {};
          return true;
        }
        in_line = true;
      }
      std::size_t cut = Cut(rest);
      row = rest.substr(0, cut);
      rest.remove_prefix(cut);
      if (cut_at_blank && !rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
      if (rest.empty()) in_line = false;
      return true;
    }
  }

  int count() const {
    Rows copy = *this;
    int n = 0;
    for (std::string_view row; copy.next(row);) ++n;
    return n;
  }

 private:
  // Bytes of `line` that fill one row: all of it when it fits, else up to its last blank within
  // the width, else exactly the width.
  std::size_t Cut(std::string_view line) {
    cut_at_blank = false;
    if (line.size() <= static_cast<std::size_t>(width)) return line.size();  // columns <= bytes
    int columns = 0;
    std::size_t i = 0, blank = 0;
    for (; i < line.size(); ++i) {
      auto c = static_cast<unsigned char>(line[i]);
      if (Is_Continuation(c)) continue;
      if (columns == width) break;
      if (c == ' ' && i > 0) blank = i;
      ++columns;
    }
    if (i == line.size()) return i;
    if (line[i] == ' ' || blank == 0) {
      cut_at_blank = line[i] == ' ';
      return i;
    }
    cut_at_blank = true;
    return blank;
  }

  Lines lines;
  int width;
  bool collapse;
  std::string_view rest;
  bool in_line = false, last_blank = false, cut_at_blank = false;
};

void Put_Number(std::string& out, long long n) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

void Move_To(std::string& out, int row, int column) {  // zero-based
  out += "\x1b[";
  Put_Number(out, row + 1);
  out += ';';
  Put_Number(out, column + 1);
  out += 'H';
}

// Appends at most `columns` columns of `text`, control bytes shown as '?'. Gives the columns
// written.
int Put_Text(std::string& out, std::string_view text, int columns) {
  // The game's own texts are plain ASCII: copied at once.
  std::size_t limit = std::min(text.size(), static_cast<std::size_t>(columns));
  bool plain = true;
  for (std::size_t i = 0; i < limit; ++i) {  // no early exit: the compiler checks in blocks
    auto c = static_cast<unsigned char>(text[i]);
    plain &= c >= 0x20 && c < 0x7f;
  }
  if (plain) {
    out.append(text.data(), limit);
    return static_cast<int>(limit);
  }
  int n = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (!Is_Continuation(c)) {
      if (n == columns) break;
      ++n;
    }
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  return n;
}

// Ends a row that holds `used` of `width` columns. A full row is left alone: erasing from the
// last column would erase its last character.
void End_Row(std::string& out, int used, int width) {
  if (used < width) out += "\x1b[K";
}

struct Cursor {
  int row = 0, column = 0;
};

void Start_Row(Drawing& d, int row) {
  d.row_start[row] = d.bytes.size();
  Move_To(d.bytes, row, 0);
}

// Draws the rows of `text` into rows [top, top + height) of a window `width` wide, skipping
// its first `skip` rows. Gives where its text ends.
Cursor Draw_Rows(Drawing& d, Rows rows, int skip, int top, int height, int width) {
  std::string& out = d.bytes;
  Cursor end{top, 0};
  int r = 0;
  for (std::string_view row; r < skip + height && rows.next(row); ++r) {
    if (r < skip) continue;
    int at = top + r - skip;
    Start_Row(d, at);
    int used = Put_Text(out, row, width);
    End_Row(out, used, width);
    end = {at, used};
  }
  return end;
}

void Clear_Rows(Drawing& d, int from, int to) {
  for (int r = from; r < to; ++r) {
    Start_Row(d, r);
    d.bytes += "\x1b[K";
  }
}

void Finish(Drawing& d, Cursor at, int columns, int rows, bool cursor) {
  std::string& out = d.bytes;
  d.row_start[rows] = out.size();
  Move_To(out, std::clamp(at.row, 0, rows - 1), std::clamp(at.column, 0, columns - 1));
  out += cursor ? "\x1b[?25h" : "\x1b[?25l";
}

void Draw_Plain(std::string_view text, int columns, int rows, bool cursor, Drawing& d) {
  Rows all(text, columns, false);
  int count = all.count();
  int skip = std::max(0, count - rows);
  Cursor end = Draw_Rows(d, all, skip, 0, rows, columns);
  Clear_Rows(d, count - skip, rows);
  Finish(d, end, columns, rows, cursor);
}

void Draw_Map_Page(const Page& page, int columns, int rows, bool cursor, Drawing& d) {
  std::string& out = d.bytes;
  std::string_view text = page.text;
  std::size_t map_end = std::min(page.map_end, text.size());
  std::size_t status_end = std::clamp(page.status_end, map_end, text.size());
  if (page.status_end == Unmarked) status_end = map_end;
  std::size_t frame_end = std::clamp(page.frame_end, status_end, text.size());

  // The map: its rows up to the last that is not empty; where the @ stands.
  std::string_view map_rows[128];
  int map_height = 0, map_width = 0, at_row = 0, at_column = 0;
  {
    Lines lines{text.substr(0, map_end)};
    int count = 0;
    for (std::string_view line; count < 128 && lines.next(line); ++count) {
      if (lines.done && line.empty()) break;
      map_rows[count] = line;
      if (!line.empty()) map_height = count + 1;
      map_width = std::max(map_width, static_cast<int>(line.size()));
      std::size_t at = line.find('@');
      if (at != std::string_view::npos) {
        at_row = count;
        at_column = static_cast<int>(at);
      }
    }
  }
  std::string_view status_lines[8];
  int status_count = 0;
  {
    Lines lines{text.substr(map_end, status_end - map_end)};
    for (std::string_view line; status_count < 8 && lines.next(line);)
      if (!line.empty()) status_lines[status_count++] = line;
  }

  bool wide = columns >= map_width + Gap + Side_Min;
  int pinned = wide ? 0 : status_count;  // the name and health, under the map
  int dialogue_min = std::min(Dialogue_Min, std::max(1, rows - pinned - 2));
  int room = rows - pinned - dialogue_min;
  bool whole_map = room >= map_height;
  int shown = whole_map ? map_height : std::max(1, room - 1);
  int first = std::clamp(at_row - shown / 2, 0, std::max(0, map_height - shown));
  int map_columns = std::min(map_width, columns);
  int left = std::clamp(at_column - map_columns / 2, 0, std::max(0, map_width - map_columns));

  bool has_dialogue = frame_end < text.size();
  Rows side(text.substr(map_end, frame_end - map_end), columns - map_width - Gap, true);
  int side_height = 0;
  if (wide) {
    // The side column ends with the frame's empty lines: they need no room.
    Rows counting = side;
    int n = 0;
    for (std::string_view row; counting.next(row);) {
      ++n;
      if (!row.empty()) side_height = n;
    }
  }
  int top = (shown + !whole_map);
  if (wide) top = std::max(top, std::min(side_height, rows - dialogue_min));
  top = std::min(top + pinned, rows);

  // The map, the line about its size, and the panels beside them.
  std::string_view side_row;
  bool side_more = wide;
  for (int r = 0; r < top - pinned; ++r) {
    Start_Row(d, r);
    int used = 0;
    if (r < shown && first + r < map_height) {
      std::string_view line = map_rows[first + r];
      used = Put_Text(out, line.substr(std::min(line.size(), static_cast<std::size_t>(left))),
                      map_columns);
    } else if (r == shown && !whole_map) {
      std::string& o = out;  // the line is cut to its column below
      std::size_t from = o.size();
      o += "Map rows ";
      Put_Number(o, first + 1);
      o += '-';
      Put_Number(o, first + shown);
      o += " of ";
      Put_Number(o, map_height);
      o += "; a ";
      Put_Number(o, wide ? columns : std::max(columns, map_width));
      o += 'x';
      Put_Number(o, map_height + pinned + Dialogue_Min);
      o += " window shows all";
      int limit = wide ? map_width : columns;
      if (static_cast<int>(o.size() - from) > limit) o.resize(from + limit);
      used = static_cast<int>(o.size() - from);
    }
    if (side_more && (side_more = side.next(side_row))) {
      int x = map_width + Gap;
      out.append(static_cast<std::size_t>(x - used), ' ');
      used = x + Put_Text(out, side_row, columns - x);
    }
    End_Row(out, used, columns);
  }
  for (int i = 0; i < pinned && top - pinned + i < rows; ++i) {
    Start_Row(d, top - pinned + i);
    End_Row(out, Put_Text(out, status_lines[i], columns), columns);
  }

  // Below: the dialogue (and on a narrow window the panels before it). Its end stays in view
  // once there is a dialogue; before that, the panels show from their start.
  std::size_t below_from = wide ? frame_end : status_end;
  Rows below(text.substr(below_from), columns, true);
  int height = rows - top;
  int count = wide && !has_dialogue ? 0 : below.count();
  int skip = has_dialogue ? std::max(0, count - height) : 0;
  Cursor end{top, 0};
  if (count > 0) end = Draw_Rows(d, below, skip, top, height, columns);
  Clear_Rows(d, top + std::min(height, count - skip), rows);
  Finish(d, end, columns, rows, cursor);
}

}  // namespace

void draw(const Page& page, int columns, int rows, bool cursor, Drawing& drawing) {
  if (columns < 1 || rows < 1) {
    columns = Fallback_Columns;
    rows = Fallback_Rows;
  }
  rows = std::min(rows, Max_Rows);
  drawing.bytes.clear();
  drawing.rows = rows;
  if (page.map_end == Unmarked)
    Draw_Plain(page.text, columns, rows, cursor, drawing);
  else
    Draw_Map_Page(page, columns, rows, cursor, drawing);
}

}  // namespace console::screen
