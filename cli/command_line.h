// The command line of both programs: --help and --version, read as GNU programs read their
// options. Without arguments a program runs as usual; anything else is answered before the
// console is started, so nothing of the terminal is touched.
#pragma once

#include <string>
#include <vector>

namespace cli {

// What a program tells of itself.
struct About {
  const char* name;     // as installed: "ferrowmoor"
  const char* package;  // "ferrowmoor"
  const char* version;  // "0.1.0"
  const char* help;     // what --help prints after its usage line, before the options
  const char* noun;     // how --help names the program: "game"
  // An option of the program's own that takes no value ("no-mouse"), or none, and its line in
  // --help.
  const char* own_option = nullptr;
  const char* own_option_help = nullptr;
};

struct Answer;

// The whole of a program's main: the command line (read as console::arguments reads it)
// answered, or else the console started and `program` run. Gives the exit status.
int run(int argc, char* argv[], const About& about, int (*program)(const Answer& answer));

// What a command line asks for.
struct Answer {
  bool run = true;          // no option, no operand: the program runs
  int status = 0;           // the exit status otherwise
  std::string out;          // for standard output
  std::string err;          // for standard error
  std::string program;      // the program as it was called, for messages
  bool own_option = false;  // the program's own option was given
};

// A pure function of the arguments, argv[0] being the program as it was called.
Answer answer(int argc, const char* const argv[], const About& about);
// The same, of the arguments as console::arguments gives them.
Answer answer(const std::vector<std::string>& arguments, const About& about);

// Prints an answer's texts; gives its exit status, or 1 when the output could not be written.
int print(const Answer& answer);

}  // namespace cli
