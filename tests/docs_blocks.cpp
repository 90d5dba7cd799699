/*
 * Keeps generated blocks of facts in the docs in step with the code. `documents` names each doc
 * file and the blocks it holds. `marked` finds the marked blocks in a file's text, using
 * HTML-comment markers for Markdown and roff comment lines otherwise. `updated` rebuilds the text,
 * putting `told`'s fresh rendering of each named section between its markers.
 * `windows_readme_blocks` renders the same sections as plain text for the Windows readme.
 */
#include "tests/docs_blocks.h"

#include <functional>

#include "cli/command_line.h"
#include "game/view/facts.h"
#include "guide/facts.h"

namespace docs {
namespace {

// The docs' paragraphs are wrapped at this width.
constexpr int Markdown_Width = 100;

// A block of facts: a section, told where `where` holds.
struct Block {
  const char* name;
  // A function rather than a stored section, so each call builds the section afresh from the
  // current facts.
  std::function<cli::Section()> section;
  // Passed to the cli renderers with the section; "game saving on POSIX" reuses
  // `game_facts::saving` with `cli::Posix` instead of `cli::Everywhere`.
  unsigned where;
};

// Wraps the game's own options in a `cli::About` whose first four strings are empty and whose name
// is "game", and lets `cli::options` build the section.
cli::Section game_options() {
  cli::About game = {"", "", "", "", "game", game_facts::own_options()};
  return cli::options(game);
}

cli::Section guide_options() {
  return cli::options(cli::About{"", "", "", "", "guide", guide_facts::own_options()});
}

// The manual pages are of the POSIX programs; the docs tell of every platform.
const Block Blocks[] = {
    {"game keys", game_facts::keys, cli::Everywhere},
    {"game screen keys", game_facts::screen_keys, cli::Everywhere},
    {"game saving", game_facts::saving, cli::Everywhere},
    {"game saving on POSIX", game_facts::saving, cli::Posix},
    {"game environment", game_facts::environment, cli::Everywhere},
    {"game options", game_options, cli::Everywhere},
    {"guide keys", guide_facts::keys, cli::Everywhere},
    {"guide files", guide_facts::files, cli::Everywhere},
    {"guide environment", guide_facts::environment, cli::Everywhere},
    {"guide options", guide_options, cli::Everywhere},
};

// Linear search where the first match wins. An unknown name gives nullptr, which `marked` reports
// as an error and `told` turns into empty text.
const Block* block_named(const std::string& name) {
  for (const Block& block : Blocks)
    if (name == block.name) return &block;
  return nullptr;
}

// Needs more than three characters, so a bare ".md" is not Markdown; "man/ferrowmoor.6.in" fails
// and gets roff markers.
bool is_markdown(const std::string& path) {
  return path.size() > 3 && path.compare(path.size() - 3, 3, ".md") == 0;
}

struct Markers {
  std::string begin, end_of_name, end;
};

Markers markers_of(const std::string& path) {
  if (is_markdown(path)) return {"<!-- facts: ", " -->\n", "<!-- end of facts -->\n"};
  return {".\\\" facts: ", "\n", ".\\\" end of facts\n"};
}

}  // namespace

const std::vector<Document>& documents() {
  static const std::vector<Document> documents = {
      {"README.md", {"game keys", "game screen keys", "game saving"}},
      {"docs/playing.md",
       {"game keys", "game screen keys", "game saving", "game options", "guide keys",
        "guide options"}},
      {"docs/save-file.md", {"game saving"}},
      {"docs/terminals.md", {"game environment", "guide environment"}},
      {"man/ferrowmoor.6.in",
       {"game keys", "game screen keys", "game saving on POSIX", "game environment",
        "game options"}},
      {"man/ferrowmoor-guide.6.in",
       {"guide keys", "guide files", "guide environment", "guide options"}},
  };
  return documents;
}

std::string told(const std::string& path, const std::string& name) {
  const Block* block = block_named(name);
  if (!block) return {};
  // In Markdown the rendered block is set off by a newline on each side, inside the markers.
  if (is_markdown(path))
    return "\n" + cli::markdown(block->section(), block->where, Markdown_Width) + "\n";
  return cli::roff(block->section(), block->where);
}

std::vector<Marked> marked(const std::string& path, const std::string& text, std::string& error) {
  const Markers markers = markers_of(path);
  std::vector<Marked> blocks;
  error.clear();
  std::size_t at = 0;
  while ((at = text.find(markers.begin, at)) != std::string::npos) {
    std::size_t name_at = at + markers.begin.size();
    std::size_t name_end = text.find(markers.end_of_name, name_at);
    // The name must end on the marker's own line; a newline before the name's end is an error.
    if (name_end == std::string::npos || text.find('\n', name_at) < name_end) {
      error = "a marker with no name's end at byte " + std::to_string(at);
      return blocks;
    }
    std::string name = text.substr(name_at, name_end - name_at);
    std::size_t content = name_end + markers.end_of_name.size();
    std::size_t end = text.find(markers.end, content);
    std::size_t next = text.find(markers.begin, content);
    // A further begin marker before this block's end means the block was never closed.
    if (end == std::string::npos || next < end) {
      error = "no end of facts after \"" + name + "\"";
      return blocks;
    }
    if (!block_named(name)) {
      error = "no block of facts is named \"" + name + "\"";
      return blocks;
    }
    blocks.push_back({name, text.substr(content, end - content)});
    // Resumes the search after this block's end marker, so its content is never searched for
    // another begin.
    at = end + markers.end.size();
  }
  // An end with no beginning.
  std::size_t ends = 0;
  // Every block found used one end marker, so any further end has no begin: two blocks and a stray
  // end give 3 against 2.
  for (std::size_t end = 0; (end = text.find(markers.end, end)) != std::string::npos; ++end) ++ends;
  if (ends != blocks.size()) error = "an end of facts with no beginning";
  return blocks;
}

std::string updated(const std::string& path, const std::string& text) {
  std::string error;
  std::vector<Marked> blocks = marked(path, text, error);
  if (!error.empty()) return text;  // left as it stands: the test says what is wrong
  const Markers markers = markers_of(path);
  std::string out;
  std::size_t at = 0;
  for (const Marked& block : blocks) {
    // `marked` found this exact begin line at or after `at`, so the search succeeds; the old
    // content is then skipped by its length.
    std::size_t content = text.find(markers.begin + block.name + markers.end_of_name, at) +
                          markers.begin.size() + block.name.size() + markers.end_of_name.size();
    out.append(text, at, content - at);
    out += told(path, block.name);
    at = content + block.text.size();
  }
  // Copies whatever follows the last block's old content, end marker included.
  out.append(text, at, std::string::npos);
  return out;
}

const char* const Windows_Readme = "packaging/windows/README.txt";

std::vector<std::string> windows_readme_blocks() {
  return {cli::plain(game_facts::keys(), cli::Windows, cli::Help_Width),
          cli::plain(game_facts::screen_keys(), cli::Windows, cli::Help_Width),
          cli::plain(game_facts::saving(), cli::Windows, cli::Help_Width)};
}

}  // namespace docs
