#pragma once
// korvelin-cli design: the answer on standard output, then the files written,
// one path a line; warnings and the engine's dumps on standard error.
#include <cstdio>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>

#include "korvelin/model.h"
#include "tolerance/tolerance.h"

struct DesignOptions {
  std::string save;      // write the design file here first (empty: none)
  bool verbose = false;  // the engine's value and pole dumps on standard error
  // The part tolerances as typed (none given: no figures), and the runs of
  // the Monte-Carlo deck <name>-mc.cir (empty: no deck).
  korvelin::tolerance::SettingsText tolerance{"", "", "", ""};
  std::string netlistMcRuns;
};

// The value of "--load FILE" or "--load=FILE" among the arguments, read
// before the options so that every option given overrides the file's field.
std::optional<std::string> loadOption(int argc, char** argv);

// Replaces the request's fields and choices by those of a design file; the
// output folder stays. The refusal naming the field or line, or empty.
std::string loadInto(korvelin::DesignRequest& request, const std::string& path);

// A stream buffer that drops what it is given.
class DroppedOutput : public std::streambuf {
 protected:
  int overflow(int c) override { return c == EOF ? 0 : c; }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Runs the engine's call with its dumps (written to standard output) moved
// to standard error (verbose) or dropped, so that standard output carries
// only the answer.
template <typename Call>
auto withDumps(bool verbose, Call call) {
  static DroppedOutput dropped;
  struct Restore {
    std::streambuf* saved;
    ~Restore() { std::cout.rdbuf(saved); }
  } restore{std::cout.rdbuf(verbose ? std::cerr.rdbuf() : &dropped)};
  return call();
}

// Designs and writes; prints the answer and returns the exit code: 0 when
// every asked file is written, 1 when the design is refused or a file fails.
int runDesignCommand(korvelin::DesignRequest request, const DesignOptions& options);
