// Running a built program on Windows with the bounds of its writes kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support.h"

struct ProgramWrites {
  std::vector<std::string> writes;  // each write of the program's standard output, whole
  int status = -1;
};

// Runs `program` as Run_Program does, its standard output a message pipe: one message a write.
ProgramWrites Run_Program_Writes(const std::string& program, std::string_view input,
                                 const std::string& dir);
// Runs `program` with `arguments` (UTF-8, as a command line holds them after the program) and no
// input; its standard output and error go to one pipe.
ProgramRun Run_Program_With(const std::string& program, const std::string& arguments,
                            const std::string& dir);
