// The command line of both programs: --help and --version as GNU programs answer them, one line
// on standard error and status 2 for anything else, and no argument at all runs the program.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "cli/command_line.h"

#ifndef _WIN32
#include <unistd.h>

#include "tests/support.h"
#else
#include "tests/support_windows.h"
#endif

namespace {

const cli::About Game = {"ferrowmoor", "ferrowmoor", "1.2.3", "HELP\n", "game"};
const cli::About Guide = {"ferrowmoor-guide", "ferrowmoor", "1.2.3", "GUIDE HELP\n", "guide"};

cli::Answer Answer_To(const std::vector<const char*>& argv, const cli::About& about = Game) {
  return cli::answer(static_cast<int>(argv.size()), argv.data(), about);
}

// What every help ends with: the options and what they do, told of the game or the guide, and
// the manual page of the program as installed.
std::string Options_And_Manual(const std::string& noun, const std::string& installed) {
  return "\n"
         "Options:\n"
         "  --help     print a short help and exit\n"
         "  --version  print the name and version and exit\n"
         "  --         end the options: any argument after it is an operand\n"
         "The first of --help and --version is answered whatever operands stand on the\n"
         "line, unless an option the " +
         noun +
         " does not take comes first. Without arguments,\n"
         "or with only --, the " +
         noun +
         " starts; any other option or operand gives status 2.\n"
         "\n"
         "The manual page tells more: man 6 " +
         installed + "\n";
}

// What a misuse writes on standard error.
std::string Misuse(const std::string& program, const std::string& what) {
  return program + ": " + what + " (try '" + program + " --help')\n";
}

TEST(CommandLine, AnswersEachArgv) {
  struct Case {
    const char* what;
    std::vector<const char*> argv;
    bool run;
    int status;
    std::string out, err;
  };
  const std::string Help =
                        "Usage: game [OPTION]\nHELP\n" + Options_And_Manual("game", "ferrowmoor"),
                    Version = "ferrowmoor 1.2.3\n";
  const Case cases[] = {
      {"no argument", {"game"}, true, 0, "", ""},
      {"no argv[0] even", {}, true, 0, "", ""},
      {"only the end of the options", {"game", "--"}, true, 0, "", ""},
      {"help", {"game", "--help"}, false, 0, Help, ""},
      {"version", {"game", "--version"}, false, 0, Version, ""},
      {"help, abbreviated", {"game", "--h"}, false, 0, Help, ""},
      {"version, abbreviated", {"game", "--vers"}, false, 0, Version, ""},
      {"the first of two wins", {"game", "--version", "--help"}, false, 0, Version, ""},
      {"help before a bad option", {"game", "--help", "--bogus"}, false, 0, Help, ""},
      {"options before operands", {"game", "Save.txt", "--help"}, false, 0, Help, ""},
      {"an operand after the version", {"game", "--version", "extra"}, false, 0, Version, ""},
      {"usage names the program as called, without its folder",
       {"/usr/games/ferrowmoor", "--help"},
       false,
       0,
       "Usage: ferrowmoor [OPTION]\nHELP\n" + Options_And_Manual("game", "ferrowmoor"),
       ""},
      {"a Windows path",
       {"C:\\Games\\ferrowmoor.exe", "--bad"},
       false,
       2,
       "",
       Misuse("ferrowmoor.exe", "unrecognized option '--bad'")},
      {"unknown long option",
       {"game", "--bogus", "--help"},
       false,
       2,
       "",
       Misuse("game", "unrecognized option '--bogus'")},
      {"longer than the option",
       {"game", "--helpful"},
       false,
       2,
       "",
       Misuse("game", "unrecognized option '--helpful'")},
      {"an argument to an option",
       {"game", "--help=all"},
       false,
       2,
       "",
       Misuse("game", "option '--help' doesn't allow an argument")},
      {"an abbreviation with an argument",
       {"game", "--ver=2"},
       false,
       2,
       "",
       Misuse("game", "option '--version' doesn't allow an argument")},
      {"no name before the argument",
       {"game", "--=x"},
       false,
       2,
       "",
       Misuse("game", "unrecognized option '--=x'")},
      {"short option", {"game", "-h"}, false, 2, "", Misuse("game", "invalid option -- 'h'")},
      {"short options together",
       {"game", "-xv"},
       false,
       2,
       "",
       Misuse("game", "invalid option -- 'x'")},
      {"an operand",
       {"game", "Save.txt"},
       false,
       2,
       "",
       Misuse("game", "extra operand 'Save.txt'")},
      {"a lone dash is an operand",
       {"game", "-"},
       false,
       2,
       "",
       Misuse("game", "extra operand '-'")},
      {"after the end of the options",
       {"game", "--", "--help"},
       false,
       2,
       "",
       Misuse("game", "extra operand '--help'")},
      {"control bytes never reach the terminal",
       {"game", "--\x1b[2J\x07"},
       false,
       2,
       "",
       Misuse("game", "unrecognized option '--?[2J?'")},
      {"a program name's control characters show as ?",
       {"/tmp/e\x1b]2;PWNED\x07", "--help"},
       false,
       0,
       "Usage: e?]2;PWNED? [OPTION]\nHELP\n" + Options_And_Manual("game", "ferrowmoor"),
       ""},
      {"in every misuse message too",
       {"e\x1b]2;PWNED\x07", "x"},
       false,
       2,
       "",
       Misuse("e?]2;PWNED?", "extra operand 'x'")},
      {"C1 as UTF-8 and DEL show as ?, a stray byte and other characters stay",
       {"game",
        "\xc2\x9b"
        "2J\x7f\x9b\xc3\xa9\xc2\xa0"},
       false,
       2,
       "",
       Misuse("game", "extra operand '?2J?\x9b\xc3\xa9\xc2\xa0'")},
      {"an empty argv[0]: the installed name",
       {"", "--x"},
       false,
       2,
       "",
       Misuse("ferrowmoor", "unrecognized option '--x'")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cli::Answer a = Answer_To(c.argv);
    EXPECT_EQ(a.run, c.run);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.out, c.out);
    EXPECT_EQ(a.err, c.err);
  }
}

// A program's own options are taken as --help and --version are, any beginning of a name that
// begins no other, and the run is told which were given.
TEST(CommandLine, OwnOptionsRunTheProgram) {
  const cli::About Game_With_Options = {"ferrowmoor",
                                        "ferrowmoor",
                                        "1.2.3",
                                        "HELP\n",
                                        "game",
                                        {{"`--no-mouse`", "leave the mouse alone"},
                                         {"`--line`", "line by line"},
                                         {"`--lit`", "lit"}}};
  struct Case {
    std::vector<const char*> argv;
    bool run;
    std::vector<std::string> given;
    std::string err;
  };
  const Case cases[] = {
      {{"game", "--no-mouse"}, true, {"no-mouse"}, ""},
      {{"game", "--no"}, true, {"no-mouse"}, ""},
      {{"game", "--no-mouse", "--"}, true, {"no-mouse"}, ""},
      {{"game", "--line", "--no-mouse"}, true, {"line", "no-mouse"}, ""},
      {{"game", "--lin"}, true, {"line"}, ""},
      {{"game", "--lit"}, true, {"lit"}, ""},
      {{"game", "--li"}, false, {}, Misuse("game", "option '--li' is ambiguous")},
      {{"game", "--", "--no-mouse"}, false, {}, Misuse("game", "extra operand '--no-mouse'")},
      {{"game", "--no-mouse=yes"},
       false,
       {},
       Misuse("game", "option '--no-mouse' doesn't allow an argument")},
      {{"game", "--no-mousetrap"},
       false,
       {},
       Misuse("game", "unrecognized option '--no-mousetrap'")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv.back());
    cli::Answer a = Answer_To(c.argv, Game_With_Options);
    EXPECT_EQ(a.run, c.run);
    EXPECT_EQ(a.own_options, c.given);
    for (const char* option : {"no-mouse", "line", "lit"})
      EXPECT_EQ(a.given(option), std::count(c.given.begin(), c.given.end(), option) == 1) << option;
    EXPECT_EQ(a.err, c.err);
  }
  // Their lines in the help come first among the options.
  EXPECT_NE(
      Answer_To({"game", "--help"}, Game_With_Options)
          .out.find("Options:\n  --no-mouse  leave the mouse alone\n  --line      line by line\n"),
      std::string::npos);
  // The guide has none of the game's.
  EXPECT_EQ(Answer_To({"guide", "--no-mouse"}, Guide).err,
            Misuse("guide", "unrecognized option '--no-mouse'"));
}

// The guide's version names the package it belongs to, as GNU programs do.
TEST(CommandLine, GuideVersionNamesThePackage) {
  EXPECT_EQ(Answer_To({"guide", "--version"}, Guide).out, "ferrowmoor-guide (ferrowmoor) 1.2.3\n");
  EXPECT_EQ(
      Answer_To({"guide", "--help"}, Guide).out,
      "Usage: guide [OPTION]\nGUIDE HELP\n" + Options_And_Manual("guide", "ferrowmoor-guide"));
}

#ifndef _WIN32
// Runs a built program with `args`, the start of a game on its standard input, and its standard
// output on `out_path` when given.
Outcome Run_With(const char* program, std::vector<std::string> args,
                 const std::string& out_path = {}) {
  Temp_Dir dir;
  Launch how;
  how.program = program;
  how.arguments = std::move(args);
  how.dir = dir.str();
  how.input = "1\nName\n2\n";
  how.output_path = out_path;
  Outcome o = Launch_Program(how);
  // Nothing started: no Save.txt, nothing but the files of this run.
  EXPECT_FALSE(std::filesystem::exists(dir / "Save.txt"));
  return o;
}

// The built programs: help and version on standard output, misuse on standard error, and the
// game never starts (no menu, no clear, no bytes for a terminal).
TEST(CommandLine, BuiltProgramsAnswerBeforeStarting) {
  struct Program {
    const char* path;
    const char* called;
    std::string installed, version;
  };
  const Program programs[] = {
      {GAME_BIN, "game", GAME_INSTALLED_NAME, GAME_INSTALLED_NAME " " PACKAGE_VERSION "\n"},
      {GUIDE_BIN, "guide", GUIDE_INSTALLED_NAME,
       GUIDE_INSTALLED_NAME " (" GAME_INSTALLED_NAME ") " PACKAGE_VERSION "\n"},
  };
  for (const Program& p : programs) {
    SCOPED_TRACE(p.called);
    Outcome help = Run_With(p.path, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind(std::string("Usage: ") + p.called + " [OPTION]\n", 0), 0u) << help.out;
    // Every option the program takes has its line, the end of the options too.
    for (const char* option : {"--help ", "--version ", "-- "})
      EXPECT_NE(help.out.find(std::string("\n  ") + option), std::string::npos) << option;
    // It sends the reader to the manual page installed beside the program.
    EXPECT_NE(help.out.find("man 6 " + p.installed + "\n"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");

    Outcome version = Run_With(p.path, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, p.version);
    EXPECT_EQ(version.err, "");

    Outcome bad = Run_With(p.path, {"--bogus"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, Misuse(p.called, "unrecognized option '--bogus'"));

    Outcome operand = Run_With(p.path, {"Save.txt"});
    EXPECT_EQ(operand.status, 2);
    EXPECT_EQ(operand.out, "");

    // A help that cannot be written is an error, said on standard error.
    if (access("/dev/full", W_OK) == 0) {
      Outcome full = Run_With(p.path, {"--help"}, "/dev/full");
      EXPECT_EQ(full.status, 1);
      EXPECT_EQ(full.err, std::string(p.called) + ": write error\n");
    }
  }
}

// A program called through a link whose name holds an escape sequence shows its control
// characters as ?, on standard output and on standard error.
TEST(CommandLine, AProgramNameNeverReachesTheTerminalRaw) {
  Temp_Dir dir;
  const std::string link = dir.str() + "/e\x1b]2;PWNED\x07";
  ASSERT_EQ(symlink(GAME_BIN, link.c_str()), 0);
  Outcome help = Run_With(link.c_str(), {"--help"});
  EXPECT_EQ(help.out.rfind("Usage: e?]2;PWNED? [OPTION]\n", 0), 0u) << help.out;
  Outcome bad = Run_With(link.c_str(), {"--bogus"});
  EXPECT_EQ(bad.err, Misuse("e?]2;PWNED?", "unrecognized option '--bogus'"));
}
#else
// Arguments are read as the command line holds them, in UTF-16, and told back in UTF-8, whatever
// the system's code page: a character it lacks is not lost.
TEST(CommandLine, WindowsArgumentsKeepEveryCharacter) {
  Temp_Dir dir;
  ProgramRun run = Run_Program_With(GAME_BIN, "\"ünïcödé你\"", dir.str());
  EXPECT_EQ(run.status, 2);
  // Standard error is a text stream there: its line end is CR LF.
  EXPECT_EQ(run.output, "game.exe: extra operand 'ünïcödé你' (try 'game.exe --help')\r\n");
}
#endif

}  // namespace
