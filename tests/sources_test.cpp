// What the programs' sources may not do: start a process (no shell command, ever), include a
// platform's header outside the platform folders, where each platform's code lives, or include a
// header of a folder above their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support.h"

namespace {

namespace fs = std::filesystem;

// The sources as the build names them (SOURCE_DIR): __FILE__ names them as the compiler was run,
// which ccache may have done in another folder.
const fs::path Root = SOURCE_DIR;

// The folders of the programs' sources; of them, platform/ alone speaks to a platform.
const std::string Program_Folders[] = {"cli",   "console",  "game",  "guide",
                                       "pager", "platform", "screen"};
// The folders of what is built around the programs: tests, benchmarks, fuzzers, the pages.
const std::string Tool_Folders[] = {"bench", "fuzz", "tests", "web"};

bool Is_Source(const fs::path& path) {
  std::string extension = path.extension().string();
  return extension == ".cpp" || extension == ".h" || extension == ".cc" || extension == ".hpp";
}

// Every source file of the programs, with its folder.
struct Source {
  std::string folder;
  fs::path path;
};
std::vector<Source> Program_Sources() {
  std::vector<Source> sources;
  for (const std::string& folder : Program_Folders)
    for (const auto& entry : fs::recursive_directory_iterator(Root / folder))
      if (Is_Source(entry.path())) sources.push_back({folder, entry.path()});
  return sources;
}

// A new folder of sources is named above, as the programs' or the tools'.
TEST(Sources, EveryFolderOfSourcesIsKnown) {
  for (const auto& entry : fs::directory_iterator(Root)) {
    std::string name = entry.path().filename().string();
    if (!entry.is_directory() || name[0] == '.' || name.rfind("build", 0) == 0) continue;
    bool known = false;
    for (const std::string& folder : Program_Folders) known = known || name == folder;
    for (const std::string& folder : Tool_Folders) known = known || name == folder;
    if (known) continue;
    for (const auto& inner : fs::recursive_directory_iterator(entry.path()))
      EXPECT_FALSE(Is_Source(inner.path())) << inner.path() << ": a program's or a tool's?";
  }
  for (const std::string& folder : Program_Folders)
    EXPECT_TRUE(fs::is_directory(Root / folder)) << folder;
}

// ---- No shell command: the sources of both programs call nothing that starts a process.

// The code without comments, string and character literals, so that only calls are left.
std::string Code_Only(const std::string& source) {
  std::string code;
  for (std::size_t i = 0; i < source.size(); ++i) {
    char c = source[i];
    if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
      code += '\n';
    } else if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      i = source.find("*/", i + 2);
      if (i == std::string::npos) break;
      ++i;
      code += ' ';
    } else if (c == '"' || c == '\'') {
      for (++i; i < source.size() && source[i] != c; ++i)
        if (source[i] == '\\') ++i;
      code += c;
      code += c;
    } else {
      code += c;
    }
  }
  return code;
}

bool Starts_A_Process(const std::string& source) {
  static const std::regex call(
      R"(\b(system|_wsystem|popen|_popen|fork|vfork|execl|execlp|execle|execv|execvp|execvpe|)"
      R"(execve|fexecve|posix_spawnp?|wordexp|WinExec|ShellExecute\w*|CreateProcess\w*)\s*\()");
  return std::regex_search(Code_Only(source), call);
}

TEST(Sources, TheProcessCheckSeesCallsAndNothingElse) {
  const struct {
    const char* source;
    bool starts;
  } cases[] = {
      {"int main() { std::system(\"clear\"); }", true},
      {"FILE* f = popen (cmd, \"r\");", true},
      {"if (fork() == 0) execvp(argv[0], argv);", true},
      {"// system(\"cls\") would flicker\nint x;", false},
      {"/* popen(\n) */ print(\"system(\\\"cls\\\")\");", false},
      {"int file_system(int); char c = '\"'; int forked = 1;", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Starts_A_Process(c.source), c.starts) << c.source;
}

TEST(Sources, NoSourceOfEitherProgramStartsAProcess) {
  std::vector<Source> sources = Program_Sources();
  for (const Source& source : sources)
    EXPECT_FALSE(Starts_A_Process(Read_File(source.path))) << source.path;
  EXPECT_GT(sources.size(), 40u);
}

// ---- Platform headers: only platform/ includes a system's own headers (POSIX, Windows, the
// browser's) or the platform folder's.

// The headers that `source` includes, as written between the brackets or the quotes.
std::vector<std::string> Includes(const std::string& source) {
  static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<std::string> headers;
  std::istringstream lines(source);
  std::smatch match;
  for (std::string line; std::getline(lines, line);)
    if (std::regex_search(line, match, include)) headers.push_back(match[1]);
  return headers;
}

bool Is_Platform_Header(const std::string& header) {
  static const std::regex platform(
      R"(^(platform/.*|sys/.*|arpa/.*|netinet/.*|emscripten(/.*|\.h)|unistd\.h|fcntl\.h|)"
      R"(termios\.h|poll\.h|signal\.h|dirent\.h|pty\.h|util\.h|pthread\.h|windows\.h|)"
      R"(winbase\.h|wincon\.h|io\.h|conio\.h|direct\.h)$)");
  return std::regex_match(header, platform);
}

TEST(Sources, ThePlatformHeaderCheckSeesIncludes) {
  const struct {
    const char* source;
    std::vector<std::string> platform_headers;
  } cases[] = {
      {"#include <unistd.h>\n#include <string>\n", {"unistd.h"}},
      {"  #  include <sys/stat.h>\n", {"sys/stat.h"}},
      {"#include <windows.h>\n#include <emscripten/emscripten.h>\n",
       {"windows.h", "emscripten/emscripten.h"}},
      {"#include \"platform/posix/shared.h\"\n", {"platform/posix/shared.h"}},
      {"#include <csignal>\n#include \"console/console.h\"\n#include <string_view>\n", {}},
      {"// #include <unistd.h>\nint unistd_h;\n", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> found;
    for (const std::string& header : Includes(c.source))
      if (Is_Platform_Header(header)) found.push_back(header);
    EXPECT_EQ(found, c.platform_headers) << c.source;
  }
}

TEST(Sources, OnlyThePlatformFoldersIncludeAPlatformsHeader) {
  int platform_includes = 0;
  for (const Source& source : Program_Sources())
    for (const std::string& header : Includes(Read_File(source.path))) {
      if (!Is_Platform_Header(header)) continue;
      EXPECT_EQ(source.folder, "platform") << source.path << " includes " << header;
      ++platform_includes;
    }
  EXPECT_GT(platform_includes, 10) << "the check found the platforms' own";
}

// ---- Includes run down: which folder's headers each folder of the programs may include. The
// programs stand above the pager, the console above the screen; a platform includes the console's
// headers it implements (the backend, the console's files, the tests' seam), never the core's
// private one, and nothing but a platform includes a platform's.

struct MayInclude {
  std::string folder;
  std::vector<std::string> headers;  // a folder ("screen/") or one header ("console/backend.h")
};

const MayInclude Include_Rules[] = {
    {"screen", {"screen/"}},
    {"console", {"console/", "screen/"}},
    {"platform",
     {"platform/", "screen/", "console/backend.h", "console/console.h", "console/testing.h"}},
    {"pager", {"pager/", "console/", "screen/"}},
    {"cli", {"cli/", "console/"}},
    {"game", {"game/", "cli/", "pager/", "console/", "screen/"}},
    {"guide", {"guide/", "cli/", "game/", "pager/", "console/", "screen/"}},
};

// Whether a source of `folder` may include `header`, a header of the project (named from the
// root); false for a folder without rules.
bool May_Include(const std::string& folder, const std::string& header) {
  for (const MayInclude& rule : Include_Rules) {
    if (rule.folder != folder) continue;
    for (const std::string& allowed : rule.headers)
      if (allowed.back() == '/' ? header.rfind(allowed, 0) == 0 : header == allowed) return true;
  }
  return false;
}

// A header of the project: its path begins with a folder of the sources.
bool Is_Project_Header(const std::string& header) {
  for (const std::string& folder : Program_Folders)
    if (header.rfind(folder + "/", 0) == 0) return true;
  for (const std::string& folder : Tool_Folders)
    if (header.rfind(folder + "/", 0) == 0) return true;
  return false;
}

TEST(Sources, TheIncludeRulesTellAnIncludeUpward) {
  const struct {
    const char* folder;
    const char* header;
    bool allowed;
  } cases[] = {
      {"game", "console/console.h", true},
      {"game", "screen/grid.h", true},
      {"guide", "game/skills/tables.h", true},
      {"platform", "console/backend.h", true},
      {"platform", "platform/posix/shared.h", true},
      {"screen", "console/console.h", false},  // the screen is below the console
      {"console", "platform/memory/memory.h", false},
      {"console", "game/state/state.h", false},
      {"platform", "console/core.h", false},  // the core's private state
      {"platform", "game/world/tiles.h", false},
      {"game", "platform/posix/shared.h", false},
      {"game", "guide/guide.h", false},
      {"pager", "game/view/frame.h", false},
      {"cli", "tests/support.h", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(May_Include(c.folder, c.header), c.allowed) << c.folder << " includes " << c.header;
}

TEST(Sources, EachFolderIncludesOnlyWhatStandsBelowIt) {
  for (const std::string& folder : Program_Folders) {
    bool ruled = false;
    for (const MayInclude& rule : Include_Rules) ruled = ruled || rule.folder == folder;
    EXPECT_TRUE(ruled) << folder << " has no include rule";
  }
  for (const Source& source : Program_Sources())
    for (const std::string& header : Includes(Read_File(source.path))) {
      if (!Is_Project_Header(header)) continue;
      EXPECT_TRUE(May_Include(source.folder, header)) << source.path << " includes " << header;
    }
}

}  // namespace
