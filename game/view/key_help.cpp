#include "game/view/key_help.h"

#include <algorithm>
#include <iterator>

#include "game/state/said.h"

namespace view {
namespace {

// The key-help line from its longest form to its shortest; entries are parted by two blanks. The
// help comes first, so that it stays named however narrow the window.
constexpr std::string_view Key_Help_Forms[] = {
    "? help  Arrows walk  > < travel  Q W E panels  Tab actions  Esc save/quit",
    "? help  Arrows  > < travel  Q W E  Tab  Esc",
    "?  Arrows  > <  Q W E  Tab  Esc",
    "?  Arrows  Q W E  Tab  Esc",
};

// `form`'s whole entries, as many as `columns` hold; else as much of it as they hold.
std::string_view fitted(std::string_view form, int columns) {
  std::size_t room = static_cast<std::size_t>(std::max(columns, 0));
  if (form.size() <= room) return form;
  std::size_t end = form.rfind("  ", room);
  return form.substr(0, end != std::string_view::npos ? end : room);
}

// What answers a question, in a long form and a short one.
struct Answers {
  std::string_view what, short_what;  // after the digits, for a one-key question
  bool names_escape;
};

Answers answers_of(console::Offer::Kind kind) {
  switch (kind) {
    case console::Offer::One_Key:
      return {" answer", "", true};
    case console::Offer::Number:
      return {"type a number, Enter", "number, Enter", true};
    case console::Offer::Word:
      return {"type a name, Enter", "name, Enter", false};
    case console::Offer::Any_Key:
      break;
  }
  return {"any key goes on", "any key", false};
}

}  // namespace

std::string_view key_help(int columns) {
  for (std::string_view form : Key_Help_Forms)
    if (static_cast<int>(form.size()) <= columns) return form;
  return fitted(Key_Help_Forms[std::size(Key_Help_Forms) - 1], columns);
}

QuestionHelp::QuestionHelp(const console::Offer& offer, int columns) {
  const Answers answers = answers_of(offer.kind);
  std::string_view escape = offer.note == said::Escape_Quits ? "Esc quit" : "Esc none";
  for (bool long_form : {true, false}) {
    size_ = 0;
    auto add = [&](std::string_view part) {
      size_ += part.copy(text_ + size_, sizeof text_ - size_);
    };
    if (offer.kind == console::Offer::One_Key) {
      for (int digit = 0; digit <= 9; ++digit) {
        if (!offer.offers(digit)) continue;
        if (size_ > 0) add(" ");
        const char name[] = {static_cast<char>('0' + digit)};
        add(std::string_view(name, 1));
      }
      if (size_ > 0) add(long_form ? answers.what : answers.short_what);
    } else {
      add(long_form ? answers.what : answers.short_what);
    }
    if (answers.names_escape) {
      if (size_ > 0) add("  ");
      add(long_form ? escape : escape.substr(0, 3));
    }
    if (static_cast<int>(size_) <= columns) return;
  }
  size_ = fitted(view(), columns).size();
}

}  // namespace view
