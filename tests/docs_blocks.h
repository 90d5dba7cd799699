// The facts the docs and the manual pages hold, as the programs tell them (cli/facts.h): each
// document holds its blocks between markers, in Markdown or roff,
//   <!-- facts: game keys -->            .\" facts: game keys
//   ...                                  ...
//   <!-- end of facts -->                .\" end of facts
// The docs test checks that each holds what the programs tell; update_docs writes it there.
#pragma once

#include <string>
#include <vector>

namespace docs {

// A document and the blocks it must hold, by name; a path relative to the sources.
struct Document {
  std::string path;
  std::vector<std::string> blocks;
};
const std::vector<Document>& documents();

// A block as it stands between its markers in a document.
struct Marked {
  std::string name;
  std::string text;
};

// The blocks marked in `text`, a document at `path`; "" in `error` when every marker is paired
// and names a known block.
std::vector<Marked> marked(const std::string& path, const std::string& text, std::string& error);

// What the block `name` holds in the document at `path`; "" for an unknown name.
std::string told(const std::string& path, const std::string& name);

// `text` with every marked block told anew; as it stands when a marker is amiss.
std::string updated(const std::string& path, const std::string& text);

// The Windows programs' README, a plain text, holds the game's keys and its saving as the
// Windows game's --help tells them.
extern const char* const Windows_Readme;
std::vector<std::string> windows_readme_blocks();

}  // namespace docs
