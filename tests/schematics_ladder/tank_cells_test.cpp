// Ladders with series tanks drawn from named tables ("A3" is entry 3 of the
// ladder): every designator shows the entry its arm's layout gives it, in
// both formats. A lowpass of order 5 holds C1 A1, the tank C2 A2 and L1 A3,
// C3 A4, the tank C4 A5 and L2 A6, C5 A7; a band ladder's tank arm holds its
// parallel pair, then its series pair.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "asc_netlist.h"
#include "kicad_netlist.h"
#include "ladder_fixture.h"

namespace ladder_test {
namespace {

TextTable namedEntries(int entries) {
  TextTable table(1);
  for (int e = 0; e < entries; ++e) table[0].push_back(korvelin::EngValue(named(e)));
  return table;
}

struct TankCase {
  const char* name;
  const char* fclass;
  int order;
  int entries;
  std::map<std::string, std::string> parts;  // designator -> entry
};

void PrintTo(const TankCase& c, std::ostream* os) { *os << c.name; }

const TankCase kCases[] = {
    {"LowpassOrder5",
     "lp",
     5,
     9,
     {{"R1", "A0"}, {"C1", "A1"}, {"C2", "A2"}, {"L1", "A3"}, {"C3", "A4"}, {"C4", "A5"},
      {"L2", "A6"}, {"C5", "A7"}, {"R2", "A8"}}},
    {"HighpassOrder6EndsOnAPlainCapacitor",
     "hp",
     6,
     10,
     {{"R1", "A0"}, {"L1", "A1"}, {"C1", "A2"}, {"L2", "A3"}, {"L3", "A4"}, {"C2", "A5"},
      {"L4", "A6"}, {"L5", "A7"}, {"C3", "A8"}, {"R2", "A9"}}},
    {"BandPassOrder3",
     "bp",
     3,
     10,
     {{"R1", "A0"}, {"C1", "A1"}, {"L1", "A2"}, {"C2", "A3"}, {"L2", "A4"}, {"C3", "A5"},
      {"L3", "A6"}, {"C4", "A7"}, {"L4", "A8"}, {"R2", "A9"}}},
    {"BandStopOrder3",
     "bs",
     3,
     10,
     {{"R1", "A0"}, {"C1", "A1"}, {"L1", "A2"}, {"C2", "A3"}, {"L2", "A4"}, {"C3", "A5"},
      {"L3", "A6"}, {"C4", "A7"}, {"L4", "A8"}, {"R2", "A9"}}},
};

class TankCells : public ::testing::TestWithParam<TankCase> {};

TEST_P(TankCells, KicadPartsShowTheirEntries) {
  const auto& c = GetParam();
  const Drawn d = drawLadder("eeschema", c.fclass, namedEntries(c.entries), c.order);
  ASSERT_EQ(d.failure, "");
  std::map<std::string, std::string> parts;
  for (const auto& part : korvelin::testing::kicad::readSheet(d.text).components)
    if (part.reference[0] != '#') parts[part.reference] = part.value;
  EXPECT_EQ(parts, c.parts);
}

TEST_P(TankCells, LtspicePartsShowTheirEntries) {
  const auto& c = GetParam();
  const Drawn d = drawLadder("spice", c.fclass, namedEntries(c.entries), c.order);
  ASSERT_EQ(d.failure, "");
  std::map<std::string, std::string> parts;
  for (const auto& part : korvelin::testing::readAsc(d.text).components)
    if (!part.value.empty()) parts[part.name] = part.value;
  EXPECT_EQ(parts, c.parts);
}

INSTANTIATE_TEST_SUITE_P(NamedTables, TankCells, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ladder_test
