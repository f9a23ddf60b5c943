#pragma once
// Runs a program with its arguments as given, no shell between, and collects what it prints.
#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
  int status = -1;     // the exit status; -1 when it could not start or did not exit normally
  std::string output;  // standard output and standard error, as they came
};

// `argv[0]` is the program's path.
ProgramRun RunProgram(const std::vector<std::string>& argv);

}  // namespace test_support
