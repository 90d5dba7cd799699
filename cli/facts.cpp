#include "cli/facts.h"

#include <algorithm>

namespace cli {

const Fact Line_Option = {"`--line`",
                          "play line by line: no full screen and no escape sequence, each answer "
                          "a line ended with Enter, everything said kept in the terminal's "
                          "scrollback (for screen readers)"};
namespace {

// A list's terms stand two blanks in; their texts start in a column after the longest term, but
// no further in than this, so that a long term has its text on the next line instead.
constexpr int List_Indent = 2;
constexpr int Text_Column_Limit = 24;

bool holds(unsigned where, unsigned wanted) {
  return (where & wanted) != 0;
}

// The sentences that hold `where`, one after the other.
std::string joined(const std::vector<Sentence>& sentences, unsigned where) {
  std::string text;
  for (const Sentence& sentence : sentences) {
    if (!holds(sentence.where, where)) continue;
    if (!text.empty()) text += ' ';
    text += sentence.text;
  }
  return text;
}

std::vector<Fact> facts_of(const Section& section, unsigned where) {
  std::vector<Fact> facts;
  for (const Fact& fact : section.facts)
    if (holds(fact.where, where)) facts.push_back(fact);
  return facts;
}

// Roff: a backslash is an escape, and a hyphen in what is typed a minus, so that it can be
// copied.
std::string roff_escaped(std::string_view text, bool literal) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-' && literal)
      out += "\\-";
    else
      out += c;
  }
  return out;
}

// A text with its backquoted parts in bold, and the words that hold them never hyphenated (a
// path cut in two is misread): `\%` at a word's start keeps it whole.
std::string roff_text(std::string_view text) {
  std::string out;
  bool code = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '`') continue;
    out += roff_escaped(text.substr(start, i - start), code);
    if (i < text.size() && !code) {
      std::size_t word = out.rfind(' ') == std::string::npos ? 0 : out.rfind(' ') + 1;
      if (out.compare(word, 2, "\\%") != 0) out.insert(word, "\\%");
    }
    if (i < text.size()) out += code ? "\\fR" : "\\fB";
    code = !code;
    start = i + 1;
  }
  return out;
}

// Lines of roff: a sentence starts a line of its own, as roff wants it, and a line that starts
// with a dot or a quote would be a request but for a zero-width `\&` before it.
std::string roff_lines(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    bool sentence_ends = i + 2 < text.size() && text[i] == '.' && text[i + 1] == ' ' &&
                         text[i + 2] >= 'A' && text[i + 2] <= 'Z';
    if (i < text.size() && !sentence_ends) continue;
    std::string line = text.substr(start, i - start + (i < text.size()));
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line.insert(0, "\\&");
    out += line + "\n";
    start = i + 2;
    ++i;
  }
  return out;
}

// A fact's text as a sentence of its own: a capital first, a full stop last.
std::string as_sentence(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
    out[0] = static_cast<char>(out[0] - 'a' + 'A');
  if (!out.empty() && std::string_view(".:!?").find(out.back()) == std::string_view::npos)
    out += '.';
  return out;
}

std::string markdown_cell(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string without_marks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '`') out += c;
  return out;
}

std::string wrap(std::string_view text, int width, int first_indent, int indent, bool keep_code) {
  std::string out(static_cast<std::size_t>(first_indent), ' ');
  int column = first_indent;
  bool line_empty = true;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    // A word runs to the next blank outside backquotes.
    std::size_t end = at;
    bool code = false;
    for (; end < text.size() && (text[end] != ' ' || (keep_code && code)); ++end)
      if (text[end] == '`') code = !code;
    const int length = static_cast<int>(end - at);
    if (!line_empty && column + 1 + length > width) {
      out += '\n';
      out.append(static_cast<std::size_t>(indent), ' ');
      column = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++column;
    }
    out.append(text.substr(at, end - at));
    column += length;
    line_empty = false;
    at = end;
  }
  return out;
}

std::string plain(const Section& section, unsigned where, int width) {
  std::string out;
  std::string before = without_marks(joined(section.before, where));
  if (!before.empty()) out += wrap(before, width, 0, 0) + "\n";
  std::vector<Fact> facts = facts_of(section, where);
  int longest = 0;
  for (const Fact& fact : facts)
    longest = std::max(longest, static_cast<int>(without_marks(fact.term).size()));
  const int column = std::min(List_Indent + longest + 2, Text_Column_Limit);
  for (const Fact& fact : facts) {
    std::string term = std::string(List_Indent, ' ') + without_marks(fact.term);
    std::string text = wrap(without_marks(fact.text), width, column, column);
    if (static_cast<int>(term.size()) + 2 <= column)
      out += term + text.substr(term.size());
    else
      out += term + "\n" + text;
    out += "\n";
  }
  std::string after = without_marks(joined(section.after, where));
  if (!after.empty()) out += wrap(after, width, 0, 0) + "\n";
  return out;
}

std::string help(std::string_view summary, const std::vector<Section>& sections, unsigned where) {
  std::string out = wrap(summary, Help_Width, 0, 0) + "\n";
  for (const Section& section : sections) {
    std::string told = plain(section, where, Help_Width);
    if (told.empty()) continue;
    out += "\n";
    if (!section.title.empty()) out += section.title + ":\n";
    out += told;
  }
  return out;
}

std::string roff(const Section& section, unsigned where) {
  std::string out;
  for (const Sentence& sentence : section.before)
    if (holds(sentence.where, where)) out += roff_lines(roff_text(sentence.text));
  for (const Fact& fact : facts_of(section, where)) {
    out += ".TP\n";
    out += "\\fB" + roff_escaped(without_marks(fact.term), true) + "\\fR\n";  // a term, all bold
    out += roff_lines(roff_text(as_sentence(fact.text)));
  }
  bool first = true;
  for (const Sentence& sentence : section.after) {
    if (!holds(sentence.where, where)) continue;
    if (first && !out.empty()) out += ".PP\n";
    first = false;
    out += roff_lines(roff_text(sentence.text));
  }
  return out;
}

std::string markdown(const Section& section, unsigned where, int width) {
  std::vector<std::string> parts;
  std::string before = joined(section.before, where);
  if (!before.empty()) parts.push_back(wrap(before, width, 0, 0, true) + "\n");
  std::vector<Fact> facts = facts_of(section, where);
  if (!facts.empty()) {
    std::string table = "| " + section.term_head + " | " + section.text_head + " |\n|---|---|\n";
    for (const Fact& fact : facts)
      table += "| " + markdown_cell(fact.term) + " | " + markdown_cell(fact.text) + " |\n";
    parts.push_back(table);
  }
  std::string after = joined(section.after, where);
  if (!after.empty()) parts.push_back(wrap(after, width, 0, 0, true) + "\n");
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : "\n") + part;
  return out;
}

}  // namespace cli
