#pragma once
// Reads the table that an ngspice "print" command writes in batch mode.
#include <string>
#include <vector>

namespace korvelin::testing {

struct PrintedTable {
  std::vector<double> hz;  // the frequency column
  std::vector<double> dB;  // the printed vector, vdb(...) in our decks
};

// The rows "index <tab> frequency <tab> value" with indices 0, 1, 2, ...;
// every other line of the output is skipped.
PrintedTable readPrintedTable(const std::string& output);

}  // namespace korvelin::testing
