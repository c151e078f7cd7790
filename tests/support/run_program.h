#pragma once
// Runs a program with raw argument bytes (no shell) and collects its output.
#include <string>
#include <vector>

namespace korvelin::testing {

struct ProgramResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

// `argv0` replaces the program's first argument (its invocation path) when given.
ProgramResult runProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::string& workingDir = {}, const std::string& argv0 = {});

}  // namespace korvelin::testing
