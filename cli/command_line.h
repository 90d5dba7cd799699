// The command line of both programs: --help and --version, read as GNU programs read their
// options. Without arguments a program runs as usual; anything else is answered before the
// console is started, so nothing of the terminal is touched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/facts.h"

namespace cli {

// What a program tells of itself.
struct About {
  const char* name;     // as installed: "ferrowmoor"
  const char* package;  // "ferrowmoor"
  const char* version;  // "0.1.0"
  std::string help;     // what --help says after its usage line, before the options
  const char* noun;     // how --help names the program: "game"
  // The program's own options, which take no value: "`--no-mouse`" and what it does.
  std::vector<Fact> own_options = {};
};

// The options a program takes, its own and --help, --version and --, with the rule they are
// read by: for --help, the manual page and the docs.
Section options(const About& about);

struct Answer;

// The whole of a program's main: the command line (read as console::arguments reads it)
// answered, or else the console started and `program` run. Gives the exit status.
int run(int argc, char* argv[], const About& about, int (*program)(const Answer& answer));

// What a command line asks for.
struct Answer {
  bool run = true;      // no option, no operand: the program runs
  int status = 0;       // the exit status otherwise
  std::string out;      // for standard output
  std::string err;      // for standard error
  std::string program;  // the program as it was called, for messages
  // The program's own options given, by their names without dashes ("no-mouse").
  std::vector<std::string> own_options;

  bool given(std::string_view option) const;
};

// A pure function of the arguments, argv[0] being the program as it was called.
Answer answer(int argc, const char* const argv[], const About& about);
// The same, of the arguments as console::arguments gives them.
Answer answer(const std::vector<std::string>& arguments, const About& about);

// Prints an answer's texts; gives its exit status, or 1 when the output could not be written.
int print(const Answer& answer);

}  // namespace cli
