// What the programs tell of themselves, as --help, a manual page and the docs tell it: the three
// forms of a section, the wrapping of --help, and each program's help where it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/facts.h"
#include "game/view/facts.h"
#include "guide/facts.h"
#include "tests/support.h"

namespace {

TEST(Facts, WrapsAtTheWidth) {
  struct Case {
    std::string text;
    int width, first_indent, indent;
    bool keep_code;
    std::string wrapped;
  };
  const Case cases[] = {
      {"one two three", 7, 0, 0, false, "one two\nthree"},
      {"a verylongword b", 5, 0, 0, false, "a\nverylongword\nb"},
      {"x y", 10, 4, 2, false, "    x y"},
      {"aa bb cc", 5, 2, 4, false, "  aa\n    bb\n    cc"},
      {"  spaced   out  ", 20, 0, 0, false, "spaced out"},
      {"see `ESC [ A` now", 9, 0, 0, true, "see\n`ESC [ A`\nnow"},
      {"see `ESC [ A` now", 9, 0, 0, false, "see `ESC\n[ A` now"},
      {"", 9, 0, 0, false, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cli::wrap(c.text, c.width, c.first_indent, c.indent, c.keep_code), c.wrapped)
        << c.text;
}

// A section with what each form must mend: a hyphen and a backslash in what is typed, a text that
// starts with a dot, a bar in a table's cell, two sentences that roff wants on lines of their
// own; and a sentence and a fact of Windows alone.
cli::Section Fixture() {
  cli::Section section;
  section.title = "Things";
  section.term_head = "Thing";
  section.text_head = "What it is";
  section.before = {{"Before `a`. Then b."}, {"Only on Windows.", cli::Windows}};
  section.facts = {{"`--x`", "does x | y"},
                   {"a-b", ".starts with a dot"},
                   {"`C:\\`", "a back\\slash", cli::Windows}};
  section.after = {{"After, `-` too (`x`/`y`)."}};
  return section;
}

TEST(Facts, ASectionIsToldInEachForm) {
  struct Case {
    const char* what;
    std::string (*tell)(const cli::Section&, unsigned where);
    unsigned where;
    std::string told;
  };
  const Case cases[] = {
      {"plain", [](const cli::Section& s, unsigned w) { return cli::plain(s, w, 40); }, cli::Posix,
       "Before a. Then b.\n"
       "  --x  does x | y\n"
       "  a-b  .starts with a dot\n"
       "After, - too (x/y).\n"},
      {"plain on Windows", [](const cli::Section& s, unsigned w) { return cli::plain(s, w, 40); },
       cli::Windows,
       "Before a. Then b. Only on Windows.\n"
       "  --x  does x | y\n"
       "  a-b  .starts with a dot\n"
       "  C:\\  a back\\slash\n"
       "After, - too (x/y).\n"},
      {"roff", cli::roff, cli::Posix,
       "Before \\%\\fBa\\fR.\nThen b.\n"
       ".TP\n\\fB\\-\\-x\\fR\nDoes x | y.\n"
       ".TP\n\\fBa\\-b\\fR\n\\&.starts with a dot.\n"
       ".PP\nAfter, \\%\\fB\\-\\fR too \\%(\\fBx\\fR/\\fBy\\fR).\n"},
      {"roff on Windows", cli::roff, cli::Windows,
       "Before \\%\\fBa\\fR.\nThen b.\nOnly on Windows.\n"
       ".TP\n\\fB\\-\\-x\\fR\nDoes x | y.\n"
       ".TP\n\\fBa\\-b\\fR\n\\&.starts with a dot.\n"
       ".TP\n\\fBC:\\e\\fR\nA back\\eslash.\n"
       ".PP\nAfter, \\%\\fB\\-\\fR too \\%(\\fBx\\fR/\\fBy\\fR).\n"},
      {"Markdown", [](const cli::Section& s, unsigned w) { return cli::markdown(s, w, 100); },
       cli::Posix,
       "Before `a`. Then b.\n"
       "\n"
       "| Thing | What it is |\n"
       "|---|---|\n"
       "| `--x` | does x \\| y |\n"
       "| a-b | .starts with a dot |\n"
       "\n"
       "After, `-` too (`x`/`y`).\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.tell(Fixture(), c.where), c.told) << c.what;
  // A section with nothing to say where it runs says nothing, in any form.
  cli::Section windows_only;
  windows_only.after = {{"Only on Windows.", cli::Windows}};
  for (const Case& c : cases) EXPECT_EQ(c.tell(windows_only, cli::Posix), "") << c.what;
}

// ---- --help: the lines of a paragraph are filled, none is cut early, none is too wide.

// The first line of two in a paragraph that ends early: the next line's first word would have
// fitted after it. A list's text continues on lines indented deeper than its terms (two blanks);
// a heading ends with a colon.
std::string Broken_Line(const std::string& help) {
  std::vector<std::string> lines = Lines_Of(help);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string& next = lines[i + 1];
    if (line.empty() || next.empty() || line.back() == ':') continue;
    std::size_t indent = next.find_first_not_of(' ');
    bool line_in_list = line[0] == ' ';
    bool continues = line_in_list ? indent > 2 : indent == 0;
    if (!continues) continue;
    std::size_t word_end = next.find(' ', indent);
    std::size_t word = (word_end == std::string::npos ? next.size() : word_end) - indent;
    if (line.size() + 1 + word <= static_cast<std::size_t>(cli::Help_Width)) return line;
  }
  return {};
}

TEST(Facts, TheBrokenLineCheckSeesOne) {
  const struct {
    const char* help;
    const char* broken;
  } cases[] = {
      {"Environment: NO_COLOR turns the colours off. With TERM\nunset, empty or dumb\n",
       "Environment: NO_COLOR turns the colours off. With TERM"},
      {"Keys:\nSave: somewhere\n", ""},
      {"  a  text\n     more\n", "  a  text"},
      {"  a  text\n  b  more\n", ""},
      {"  a  the last line of a list\nA paragraph after it\n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Broken_Line(c.help), c.broken) << c.help;
}

std::string Help_Of(const cli::About& about) {
  return cli::answer({about.name, "--help"}, about).out;
}

// Each program's help where it runs: what it says of its own place, and nothing of another's.
TEST(Facts, EachHelpTellsItsOwnPlaceInFilledLines) {
  struct Case {
    const char* what;
    cli::About about;
    std::vector<std::string> says, never_says;
  };
  auto game = [](cli::Where where) {
    return cli::About{"ferrowmoor", "ferrowmoor",
                      "1",          game_facts::help(where),
                      "game",       game_facts::own_options()};
  };
  auto guide = [](cli::Where where) {
    return cli::About{"ferrowmoor-guide",       "ferrowmoor", "1",
                      guide_facts::help(where), "guide",      guide_facts::own_options()};
  };
  const Case cases[] = {
      {"the game in the build folder",
       game(cli::Build_Folder),
       {"keeps Save.txt in the working directory", "saves by itself", "SIGTERM", "TERM",
        "--no-mouse", "--line"},
       {"XDG_DATA_HOME"}},
      {"the installed game",
       game(cli::Installed),
       {"The installed game keeps Save.txt in $XDG_DATA_HOME/ferrowmoor/", "saves by itself",
        "HOME", "TERM"},
       {"working directory"}},
      {"the Windows game",
       game(cli::Windows),
       {"keeps Save.txt in the folder it was started from", "closing the window saves", "NO_COLOR"},
       {"TERM", "XDG_DATA_HOME", "working directory", "SIGTERM"}},
      {"the guide", guide(cli::Posix), {"no file", "TERM", "NO_COLOR", "--line"}, {"--no-mouse"}},
      {"the Windows guide", guide(cli::Windows), {"NO_COLOR"}, {"TERM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string help = Help_Of(c.about);
    for (const std::string& line : Lines_Of(help))
      EXPECT_LE(line.size(), static_cast<std::size_t>(cli::Help_Width)) << line;
    EXPECT_EQ(Broken_Line(help.substr(help.find('\n') + 1)), "");  // after the usage line
    // The words as they are read, whatever line they stand on.
    std::string words;
    for (const std::string& line : Lines_Of(help)) {
      std::size_t text = line.find_first_not_of(' ');
      if (text != std::string::npos) words += (words.empty() ? "" : " ") + line.substr(text);
    }
    for (const std::string& text : c.says) EXPECT_NE(words.find(text), std::string::npos) << text;
    for (const std::string& text : c.never_says)
      EXPECT_EQ(words.find(text), std::string::npos) << text;
  }
}

}  // namespace
