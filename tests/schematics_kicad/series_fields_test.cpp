// A design on a series of standard values tells each part bought to it
// which series it lies on and the tolerance that series is made to, in
// hidden fields of both KiCad formats; the value field stays the value.
// Parts off the series (a ladder's source and load, op-amps, sources) and
// every part of an exact design carry neither field.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "placed_symbols.h"
#include "scratch_folder.h"

namespace kicad_test {
namespace {

namespace kicad = korvelin::testing::kicad;
using korvelin::DesignRequest;

struct SeriesCase {
  const char* name;
  int fclass, ftype, ftopo;
  const char* order;
  const char* series;
  const char* tolerance;  // empty: no series fields at all
  bool legacy;
};

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.name; }

class SeriesFields : public ::testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesFields, PartsOnTheSeriesNameItAndItsTolerance) {
  const SeriesCase& c = GetParam();
  schematics_test::ScratchFolder folder;
  DesignRequest r;
  r.fclass = c.fclass;
  r.ftype = c.ftype;
  r.ftopo = c.ftopo;
  r.order = c.order;
  r.series = c.series;
  const auto sheet = kicad::designedSheet(r, folder.str(), c.legacy);
  const bool ladder = c.ftopo == 2;
  int onSeries = 0;
  for (const auto& placed : sheet.symbols) {
    const std::string& ref = placed.reference;
    const char kind = ref.empty() ? '#' : ref[0];
    const bool bought = kind == 'C' || kind == 'L' || (kind == 'R' && !ladder);
    const bool expected = bought && *c.tolerance != '\0';
    EXPECT_EQ(placed.fields.count("Series"), expected ? 1u : 0u) << ref;
    EXPECT_EQ(placed.fields.count("Tolerance"), expected ? 1u : 0u) << ref;
    if (kind == 'R' || kind == 'C' || kind == 'L') {  // the value is still the simulated one
      EXPECT_EQ(placed.fields.at("Value"), placed.fields.at("Spice_Model")) << ref;
    }
    if (!expected) continue;
    ++onSeries;
    EXPECT_EQ(placed.fields.at("Series"), c.series) << ref;
    EXPECT_EQ(placed.fields.at("Tolerance"), c.tolerance) << ref;
    EXPECT_TRUE(placed.hiddenFields.count("Series") && placed.hiddenFields.count("Tolerance")) << ref;
  }
  if (*c.tolerance != '\0') {
    EXPECT_GT(onSeries, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SeriesFields,
    ::testing::Values(SeriesCase{"ActiveE6Legacy", 0, 0, 1, "4", "E6", "20%", true},
                      SeriesCase{"ActiveE12KiCad6", 0, 0, 1, "4", "E12", "10%", false},
                      SeriesCase{"ActiveE24Legacy", 3, 4, 0, "4", "E24", "5%", true},
                      SeriesCase{"ActiveE48KiCad6", 2, 0, 0, "4", "E48", "2%", false},
                      SeriesCase{"ActiveE96Legacy", 1, 2, 1, "5", "E96", "1%", true},
                      SeriesCase{"ActiveExactKiCad6", 0, 0, 0, "4", "exact", "", false},
                      SeriesCase{"LadderE12Legacy", 0, 4, 2, "5", "E12", "10%", true},
                      SeriesCase{"LadderE24KiCad6", 2, 0, 2, "4", "E24", "5%", false},
                      SeriesCase{"LadderExactLegacy", 3, 0, 2, "4", "exact", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kicad_test
