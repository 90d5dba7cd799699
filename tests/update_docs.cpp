// Writes the facts the programs tell into the docs and the manual pages, between their markers
// (tests/docs_blocks.h): `cmake --build build --target update_docs`. The docs test fails until
// they hold what the programs tell.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/docs_blocks.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: update_docs SOURCE_FOLDER\n";
    return 2;
  }
  const std::string root = argv[1];
  int status = 0;
  for (const docs::Document& document : docs::documents()) {
    const std::string path = root + "/" + document.path;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
      std::cerr << path << ": cannot be read\n";
      status = 1;
      continue;
    }
    std::string error;
    docs::marked(document.path, text.str(), error);
    if (!error.empty()) {
      std::cerr << path << ": " << error << "\n";
      status = 1;
      continue;
    }
    std::string now = docs::updated(document.path, text.str());
    if (now == text.str()) continue;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << now;
    if (!out.flush()) {
      std::cerr << path << ": cannot be written\n";
      status = 1;
      continue;
    }
    std::cout << "updated " << document.path << "\n";
  }
  return status;
}
