#include "cli/command_line.h"

#include <cstdio>
#include <string_view>

#include "console/console.h"

namespace cli {
namespace {

// Misuse of the command line, as GNU programs report it.
constexpr int Usage_Status = 2;

// What --help says after the program's own text: the options, what they do, and the manual page.
std::string options_help(const About& about) {
  return "\nOptions:\n" + plain(options(about), Everywhere, Help_Width) +
         "\nThe manual page tells more: man 6 " + about.name + "\n";
}

// The name a program was called by, without its folder, as it may be shown.
std::string called_name(int argc, const char* const argv[], const About& about) {
  if (argc < 1 || argv[0] == nullptr || argv[0][0] == '\0') return about.name;
  std::string_view path = argv[0];
  std::size_t slash = path.find_last_of("/\\");
  return console::printable(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

Answer misuse(std::string program, const std::string& what) {
  Answer a;
  a.run = false;
  a.status = Usage_Status;
  a.err = program + ": " + what + " (try '" + program + " --help')\n";
  a.program = std::move(program);
  return a;
}

// Whether `given` names `option`: the whole name or, as GNU programs allow, any beginning of it
// (--help and --version share no beginning, so none is ambiguous).
bool names(std::string_view given, std::string_view option) {
  return !given.empty() && option.substr(0, given.size()) == given;
}

// The program's own options that `given` names, without their dashes: none, one, or more when
// `given` is the beginning of several.
std::vector<std::string> own_options_named(std::string_view given, const About& about) {
  std::vector<std::string> named;
  for (const Fact& fact : about.own_options) {
    std::string option = without_marks(fact.term).substr(2);  // the term is "`--name`"
    if (option == given) return {option};
    if (names(given, option)) named.push_back(option);
  }
  return named;
}

}  // namespace

Answer answer(int argc, const char* const argv[], const About& about) {
  std::string program = called_name(argc, argv, about);
  const char* operand = nullptr;  // the first argument that is no option
  bool options = true;            // until "--"
  std::vector<std::string> own_options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!options || arg.size() < 2 || arg[0] != '-') {
      if (!operand) operand = argv[i];
      continue;
    }
    if (arg == "--") {
      options = false;
      continue;
    }
    if (arg[1] != '-')
      return misuse(program, "invalid option -- '" + console::printable(arg.substr(1, 1)) + "'");
    std::string_view name = arg.substr(2);
    std::size_t equals = name.find('=');
    std::string_view value_free = name.substr(0, equals);
    std::vector<std::string> own = own_options_named(value_free, about);
    std::string option = names(value_free, "help")      ? "help"
                         : names(value_free, "version") ? "version"
                         : own.size() == 1              ? own[0]
                                                        : "";
    if (own.size() > 1)
      return misuse(program, "option '" + console::printable(arg) + "' is ambiguous");
    if (option.empty())
      return misuse(program, "unrecognized option '" + console::printable(arg) + "'");
    if (equals != std::string_view::npos)
      return misuse(program, "option '--" + option + "' doesn't allow an argument");
    if (option != "help" && option != "version") {
      own_options.push_back(option);
      continue;
    }
    // The first of them is answered, as a GNU program exits on it.
    Answer a;
    a.run = false;
    a.program = program;
    if (option == "help") {
      a.out = "Usage: " + program + " [OPTION]\n" + about.help + options_help(about);
    } else {
      a.out = about.name;
      if (std::string_view(about.name) != about.package)
        a.out += std::string(" (") + about.package + ")";
      a.out += std::string(" ") + about.version + "\n";
    }
    return a;
  }
  if (operand) return misuse(program, "extra operand '" + console::printable(operand) + "'");
  Answer a;
  a.program = program;
  a.own_options = std::move(own_options);
  return a;
}

bool Answer::given(std::string_view option) const {
  for (const std::string& own : own_options)
    if (own == option) return true;
  return false;
}

Answer answer(const std::vector<std::string>& arguments, const About& about) {
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return answer(static_cast<int>(argv.size()), argv.data(), about);
}

int run(int argc, char* argv[], const About& about, int (*program)(const Answer& answer)) {
  Answer answer = cli::answer(console::arguments(argc, argv), about);
  if (!answer.run) return print(answer);
  console::start();
  return console::finish(program(answer));
}

int print(const Answer& answer) {
  std::fwrite(answer.out.data(), 1, answer.out.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "%s: write error\n", answer.program.c_str());
    return 1;
  }
  std::fwrite(answer.err.data(), 1, answer.err.size(), stderr);
  std::fflush(stderr);
  return answer.status;
}

Section options(const About& about) {
  std::vector<Fact> facts = about.own_options;
  facts.insert(facts.end(), {{"`--help`", "print a short help and exit"},
                             {"`--version`", "print the name and version and exit"},
                             {"`--`", "end the options: any argument after it is an operand"}});
  const std::string noun = about.noun;
  return {"Options",
          "Option",
          "What it does",
          {},
          facts,
          {{"The first of `--help` and `--version` is answered whatever operands stand on the "
            "line, unless an option the " +
            noun + " does not take comes first. Without arguments, or with only `--`, the " + noun +
            " starts; any other option or operand gives status 2."}}};
}

}  // namespace cli
