#include "ngspice_print.h"

#include <sstream>

namespace korvelin::testing {

PrintedTable readPrintedTable(const std::string& output) {
  PrintedTable table;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream row(line);
    std::size_t index = 0;
    double hz = 0, value = 0;
    std::string rest;
    if (!(row >> index >> hz >> value) || (row >> rest) || index != table.hz.size()) continue;
    table.hz.push_back(hz);
    table.dB.push_back(value);
  }
  return table;
}

}  // namespace korvelin::testing
