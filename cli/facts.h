// What a program tells of itself in three places, kept as one table: its keys, options,
// environment and where it saves, told as --help's plain text, a manual page's roff and the
// docs' Markdown. A fact's text marks what is typed or named literally with backquotes
// (`NO_COLOR`): plain text drops them, roff sets it in bold, Markdown keeps it as code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Where a program runs, which decides where the game saves and what it reads. Bits, so that a
// fact can hold in several places.
enum Where : unsigned {
  Build_Folder = 1,  // built from the sources (build/game)
  Installed = 2,     // from the Debian package or `cmake --install`
  Windows = 4,       // the Windows programs, from the zip
  Browser = 8,       // the page, in a browser
  Posix = Build_Folder | Installed,
  Everywhere = Posix | Windows | Browser,
};

// A term and what it means: a key, an option, an environment variable.
struct Fact {
  std::string_view term;  // "`Q`, `W`, `E`"
  std::string_view text;  // "show or hide the items, skills and location panels"
  unsigned where = Everywhere;
};

// `--line`, an option of both programs: line mode on any terminal.
extern const Fact Line_Option;

// A sentence, or a few, that hold where `where` says.
struct Sentence {
  std::string text;
  unsigned where = Everywhere;
};

// A list of facts with the sentences said before and after it; any part may be empty.
struct Section {
  std::string title;                 // --help's heading: "Keys"
  std::string term_head, text_head;  // the heads of the docs' table: "Key", "In the game"
  std::vector<Sentence> before;
  std::vector<Fact> facts;
  std::vector<Sentence> after;
};

// The section told where `where` holds, each form ending with a line end: plain text wrapped at
// `width` columns (a list indented, its texts in a column), roff (a tagged paragraph a fact),
// Markdown (a table, sentences wrapped at `width`). None holds the title.
std::string plain(const Section& section, unsigned where, int width);
std::string roff(const Section& section, unsigned where);
std::string markdown(const Section& section, unsigned where, int width);

// --help's lines are at most this wide, to fit a terminal of 80 columns.
constexpr int Help_Width = 79;

// What --help says of a program: its summary, then each section that has something to say
// where `where` holds, under its title, a blank line between them.
std::string help(std::string_view summary, const std::vector<Section>& sections, unsigned where);

// `text`'s words on lines of at most `width` columns (a longer word alone on its line), each
// line after the first indented by `indent` blanks, the first by `first_indent`. A blank inside
// backquotes joins its words when `keep_code` is set. No line end after the last line.
std::string wrap(std::string_view text, int width, int first_indent, int indent,
                 bool keep_code = false);

// `text` without its backquotes.
std::string without_marks(std::string_view text);

}  // namespace cli
