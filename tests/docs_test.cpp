// The docs and the manual pages tell the facts the programs tell (their keys, options,
// environment and where the game saves) as the programs tell them, and their links lead to
// something.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/docs_blocks.h"
#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// The root of the sources, fixed at build time from SOURCE_DIR; each document's relative path and
// the docs folder are joined to it.
const fs::path Root = SOURCE_DIR;

// Added to each block that differs from what the programs tell, so a failure names the build
// target that rewrites the blocks.
constexpr const char* How_To_Mend =
    "The programs tell it otherwise: cmake --build build --target update_docs";

TEST(Docs, HoldTheFactsAsTheProgramsTellThem) {
  for (const docs::Document& document : docs::documents()) {
    SCOPED_TRACE(document.path);
    std::string text = Read_File(Root / document.path);
    ASSERT_FALSE(text.empty());
    std::string error;
    // An empty error means every marker in the text was paired and named a known block; the blocks
    // are still compared whatever the error holds.
    std::vector<docs::Marked> blocks = docs::marked(document.path, text, error);
    EXPECT_EQ(error, "");
    // A set, so a block marked twice in one document is held once; the check below asks only that
    // each needed name is held at least once.
    std::set<std::string> held;
    for (const docs::Marked& block : blocks) {
      held.insert(block.name);
      // told gets the document's path as well as the block's name, so each block is compared with
      // what is told for that document's path.
      EXPECT_EQ(block.text, docs::told(document.path, block.name))
          << block.name << ": " << How_To_Mend;
    }
    // On a set, count is 0 or 1, so this fails exactly when a block the document must hold has no
    // markers in it.
    for (const std::string& name : document.blocks)
      EXPECT_EQ(held.count(name), 1u) << "no block \"" << name << "\"";
  }
}

TEST(Docs, WindowsReadmeTellsTheKeysAndTheSaveAsHelpDoes) {
  std::string readme = Read_File(Root / docs::Windows_Readme);
  ASSERT_FALSE(readme.empty());
  // Each block must stand in the README verbatim, as one substring, so any other wrapping or
  // spacing of it fails.
  for (const std::string& block : docs::windows_readme_blocks())
    EXPECT_NE(readme.find(block), std::string::npos) << "it should hold, as it stands:\n" << block;
}

// The markers as the test and update_docs read them, on small documents.
TEST(Docs, MarkersAreReadAndToldAnew) {
  // Both tellings are fetched and checked non-empty first, so a stale block in the cases below
  // cannot pass by being told as nothing.
  const std::string files_md = docs::told("x.md", "guide files");
  const std::string files_roff = docs::told("x.6.in", "guide files");
  ASSERT_NE(files_md, "");
  ASSERT_NE(files_roff, "");
  struct Case {
    const char* what;
    std::string path, text;
    std::string error;               // "" when the markers are sound
    std::vector<std::string> names;  // the blocks found
    std::string updated;             // the text with its blocks told anew, or as it stands
  };
  const std::string Begin = "<!-- facts: guide files -->\n", End = "<!-- end of facts -->\n";
  // Where a case has an error, its updated text is the input unchanged; a marker that is amiss
  // leaves the whole document as it stands.
  const Case cases[] = {
      {"none", "x.md", "text\n", "", {}, "text\n"},
      {"one, stale",
       "x.md",
       "a\n" + Begin + "old\n" + End + "b\n",
       "",
       {"guide files"},
       "a\n" + Begin + files_md + End + "b\n"},
      {"two, in roff",
       "x.6.in",
       ".\\\" facts: guide files\nold\n.\\\" end of facts\n.PP\n.\\\" facts: guide files\n"
       ".\\\" end of facts\n",
       "",
       {"guide files", "guide files"},
       ".\\\" facts: guide files\n" + files_roff +
           ".\\\" end of facts\n.PP\n.\\\" facts: guide "
           "files\n" +
           files_roff + ".\\\" end of facts\n"},
      {"an unknown name",
       "x.md",
       "<!-- facts: guide jokes -->\nold\n" + End,
       "no block of facts is named \"guide jokes\"",
       {},
       "<!-- facts: guide jokes -->\nold\n" + End},
      {"no end",
       "x.md",
       Begin + "old\n",
       "no end of facts after \"guide files\"",
       {},
       Begin + "old\n"},
      {"an end before the next",
       "x.md",
       Begin + Begin + End,
       "no end of facts after \"guide files\"",
       {},
       Begin + Begin + End},
      {"an end alone", "x.md", "a\n" + End, "an end of facts with no beginning", {}, "a\n" + End},
      {"roff markers in Markdown are text",
       "x.md",
       ".\\\" facts: guide files\n",
       "",
       {},
       ".\\\" facts: guide files\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    std::vector<std::string> names;
    for (const docs::Marked& block : docs::marked(c.path, c.text, error))
      names.push_back(block.name);
    EXPECT_EQ(error, c.error);
    // The names are compared only for sound markers; the test pins no blocks for a text with an
    // error.
    if (c.error.empty()) {
      EXPECT_EQ(names, c.names);
    }
    EXPECT_EQ(docs::updated(c.path, c.text), c.updated);
  }
}

// ---- Links: each relative link of the docs leads to a file of the sources, and to a heading
// there when it names one.

// A heading's anchor as Markdown pages name it: lower case, blanks as hyphens, no punctuation.
std::string Anchor_Of(const std::string& heading) {
  // Spaces become hyphens and other punctuation is dropped; "The map's tiles, and `?`" loses the
  // apostrophe, comma, backticks and question mark, leaving a trailing hyphen:
  // "the-maps-tiles-and-".
  std::string anchor;
  for (char c : heading) {
    if (c == ' ')
      anchor += '-';
    else if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
      anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return anchor;
}

std::set<std::string> Anchors_In(const std::string& markdown) {
  std::set<std::string> anchors;
  // A heading is one or more '#', at least one blank, then its text; regex_match asks that the
  // whole line fit, so a '#' inside a line is no heading.
  static const std::regex heading(R"(^#+ +(.*)$)");
  for (const std::string& line : Lines_Of(markdown)) {
    std::smatch match;
    if (std::regex_match(line, match, heading)) anchors.insert(Anchor_Of(match[1]));
  }
  return anchors;
}

TEST(Docs, AnchorsAreNamedAsPagesNameThem) {
  EXPECT_EQ(Anchor_Of("Where the save is"), "where-the-save-is");
  EXPECT_EQ(Anchor_Of("The map's tiles, and `?`"), "the-maps-tiles-and-");
}

TEST(Docs, LinksLeadToAFileAndItsHeading) {
  std::vector<fs::path> pages = {Root / "README.md"};
  // Only the .md files directly in docs are read; directory_iterator does not go into subfolders.
  for (const auto& entry : fs::directory_iterator(Root / "docs"))
    if (entry.path().extension() == ".md") pages.push_back(entry.path());
  // Group 1 is the target up to ')', '#' or a blank; group 2 is the optional anchor with its '#'.
  static const std::regex link(R"(\]\(([^)# ]*)(#[^) ]*)?\))");
  for (const fs::path& page : pages) {
    std::string text = Read_File(page);
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      std::string target = (*it)[1], anchor = (*it)[2];
      if (target.find("://") != std::string::npos) continue;
      SCOPED_TRACE(page.filename().string() + ": " + it->str());
      // An empty target is a link to a heading on the same page, as "](#keys)".
      fs::path file = target.empty() ? page : page.parent_path() / target;
      ASSERT_TRUE(fs::exists(file));
      if (!anchor.empty() && file.extension() == ".md") {
        // substr(1) drops the '#'; anchors are checked only when the target is a Markdown file.
        EXPECT_EQ(Anchors_In(Read_File(file)).count(anchor.substr(1)), 1u);
      }
    }
  }
}

}  // namespace
