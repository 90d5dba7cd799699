// Answers on the full screen, typed as a line into the page: printable characters echo (measured
// in display columns, an answer keeps to its row), Backspace erases one, Ctrl-U all, Enter ends an
// answer that is not blank; arrows, Tab and other special keys are dropped. A question whose
// answers are each one digit takes a digit key instead, and any key goes on where nothing is asked.
#include <algorithm>

#include "console/core.h"
#include "screen/text.h"

namespace console {
namespace {

// An answer stays on its row: it takes the columns left after its question, at most this many
// (and at least the program's answer_columns).
constexpr int Longest_Answer = 200;

// The columns an answer may take: those its question's last row leaves free in the window, but
// one for the cursor.
int answer_room(std::size_t start) {
  std::string_view text(core.out.text.data(), start);
  std::size_t line = text.rfind('\n');
  int question = 0;
  screen::Wrap rows(text.substr(line == std::string_view::npos ? 0 : line + 1), core.full.columns);
  for (std::string_view row; rows.next(row);) question = screen::text_width(row);
  int least = std::min(core.full.answer_columns, Longest_Answer);
  return std::clamp(core.full.columns - 1 - question, least, Longest_Answer);
}

// Reads the rest of a typed character whose first byte is `lead` and appends it to the answer
// when it is printable and fits in `room` columns.
void type_character(int lead, std::size_t start, int room) {
  std::string& out = core.out.text;
  char bytes[4] = {static_cast<char>(lead)};
  std::size_t size = 1;
  // A byte that begins no character is one of its own, which no character is.
  std::size_t length = std::max<std::size_t>(screen::utf8_sequence_size(lead), 1);
  while (size < length && is_continuation(peek())) bytes[size++] = static_cast<char>(next());
  char32_t c;
  if (screen::decode_utf8(std::string_view(bytes, size), c) != size || c == 0xfffd)
    return;  // malformed
  int width = screen::display_width(c);
  if (width == 0 || (c >= 0x7f && c < 0xa0)) return;  // nothing the player could see
  if (screen::text_width(std::string_view(out).substr(start)) + width > room) return;
  out.append(bytes, size);
}

// The page shows the question `offer` while it is read, the cursor after its text.
void start_asking(const Offer& offer) {
  FullScreen& full = core.full;
  full.asked = offer;
  full.asking = full.answering = true;
  full.changed = true;
}

void stop_asking() {
  FullScreen& full = core.full;
  full.asking = full.answering = false;
  full.changed = true;
}

// A key pressed, a typed character all of its bytes.
Key whole_key() {
  Key key = next_key();
  if (key.name == Key::Byte && key.byte >= 0xc0)
    while (core.in.pos < core.in.length && is_continuation(core.in.bytes[core.in.pos]))
      ++core.in.pos;
  return key;
}

}  // namespace

std::string_view edit_answer(const Offer& offer, bool (*ends)(Key), Key* ended) {
  FullScreen& full = core.full;
  std::string& out = core.out.text;
  start_asking(offer);
  const std::size_t start = out.size();
  auto stops = [&](Key key) {
    if (!ends || !ends(key)) return false;
    *ended = key;
    out.resize(start);
    return true;
  };
  // Escape takes back what was typed and answers nothing, as its byte does on a pipe; a word
  // keeps being typed.
  auto escapes = [&](Key key) {
    if (key.name != Key::Escape || offer.kind == Offer::Word) return false;
    out.resize(start);
    out += '\n';
    return true;
  };
  for (;;) {
    int c = next();
    if (c < 0) break;
    if (c != 0x1b && stops(byte_key(c))) break;
    if (c == '\r' || c == '\n') {
      if (out.find_first_not_of(' ', start) == std::string::npos) continue;
      out += '\n';
      break;
    }
    if (c == 0x7f || c == '\b') {
      while (out.size() > start && is_continuation(static_cast<unsigned char>(out.back())))
        out.pop_back();
      if (out.size() > start) out.pop_back();
    } else if (c == 0x15) {  // Ctrl-U
      out.resize(start);
    } else if (c == 0x04) {  // Ctrl-D on an empty answer, where the program takes it for the end
      if (out.size() == start && full.ctrl_d == CtrlD::Ends_Input) {
        end_input();
        break;
      }
    } else if (c == 0x1b) {
      --core.in.pos;
      Key key = decode_key();
      if (stops(key) || escapes(key)) break;
    } else if (c >= 0x20) {
      type_character(c, start, answer_room(start));
    }
    full.changed = true;
  }
  // An Enter typed by habit after an earlier one-key answer was blank here, and so ignored.
  core.in.enter_after_key = false;
  stop_asking();
  std::string_view answer = std::string_view(out).substr(start);
  if (!answer.empty() && answer.back() == '\n') answer.remove_suffix(1);
  return answer;
}

int typed_number(std::string_view answer) {
  std::size_t i = answer.find_first_not_of(' ');
  answer.remove_prefix(i == std::string_view::npos ? answer.size() : i);
  Int32Parse number;
  if (!answer.empty() && (answer[0] == '+' || answer[0] == '-')) {
    number.sign(answer[0]);
    answer.remove_prefix(1);
  }
  for (char c : answer) {
    if (c < '0' || c > '9') break;
    number.digit(c);
  }
  int value = 0;
  return number.value(value) ? value : 0;
}

int key_answer(const Offer& offer, bool (*ends)(Key), Key* ended) {
  std::string& out = core.out.text;
  start_asking(offer);
  int answer = 0;
  for (;;) {
    Key key = whole_key();
    if (key.name == Key::None) break;
    if (ends && ends(key)) {
      *ended = key;
      break;
    }
    if (key.name == Key::Escape) {
      out += '\n';
      break;
    }
    if (key.name == Key::Byte && key.byte >= '0' && key.byte <= '9') {
      answer = key.byte - '0';
      out += static_cast<char>(key.byte);
      out += '\n';
      core.in.enter_after_key = true;
      break;
    }
    if (key == Key::of(0x04) && core.full.ctrl_d == CtrlD::Ends_Input) {
      end_input();
      break;
    }
  }
  stop_asking();
  return answer;
}

void typed_any_key() {
  start_asking({Offer::Any_Key});
  core.full.answering = false;  // no cursor: nothing is typed
  flush();
  whole_key();
  stop_asking();
}

}  // namespace console
