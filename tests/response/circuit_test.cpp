// The circuit curves of written designs against the ideals they are built to
// (an active band design of halves: the halves' own): every class, type and
// topology. The components are rounded to four digits, so the
// circuit may stray by a few thousandths of a decibel, not more; a stage
// wired wrongly moves the curve by decibels. The ngspice agreement of the
// same curves is in the simulation suite.
#include <gtest/gtest.h>

#include <cmath>

#include "response_fixture.h"

namespace {

using korvelin::response::evaluate;
using responsetest::DesignCase;

std::vector<DesignCase> allDesigns() {
  const char* classes[] = {"Lowpass", "Highpass", "Bandpass", "Bandstop"};
  const char* types[] = {"Butterworth", "Bessel", "ChebyshevI", "ChebyshevII", "Elliptic",
                         "Legendre"};
  const char* topologies[] = {"SallenKey", "Mfb", "Ladder"};
  using korvelin::BandForm;
  std::vector<DesignCase> cases;
  for (int topo = 0; topo < 3; ++topo)
    for (int type = 0; type < 6; ++type)
      for (int cls = 0; cls < 4; ++cls)
        for (const char* order : {"3", "4", "5"}) {
          const std::string name = std::string(topologies[topo]) + types[type] + classes[cls] + order;
          if (topo == 2 || cls < 2) {
            cases.push_back({name, cls, type, topo, order});
            continue;
          }
          // Active band designs in both forms: sections of any order, even halves.
          cases.push_back({name + "Sections", cls, type, topo, order, BandForm::sections});
          if (std::string(order) == "4")
            cases.push_back({name + "Halves", cls, type, topo, order, BandForm::halves});
        }
  return cases;
}

class CircuitCurve : public ::testing::TestWithParam<DesignCase> {};

TEST_P(CircuitCurve, FollowsTheIdealWithinTheRounding) {
  const auto d = responsetest::designed(GetParam());
  ASSERT_FALSE(d.values.empty());
  const auto r = evaluate(d, korvelin::response::defaultGrid(d, 40), 10);
  ASSERT_EQ(r.circuit.magDb.size(), r.hz.size());
  const auto ideal = korvelin::response::realisedIdeal(d, r.hz);
  double worst = 0;
  for (std::size_t i = 0; i < r.hz.size(); ++i) {
    if (ideal.magDb[i] < -40) continue;
    worst = std::max(worst, std::abs(r.circuit.magDb[i] - ideal.magDb[i]));
    // The phase agrees up to the half turns of inverting stages.
    const double turns = (r.circuit.phaseDeg[i] - ideal.phaseDeg[i]) / 180.0;
    ASSERT_NEAR(turns, std::round(turns), 0.01) << "phase at " << r.hz[i] << " Hz";
  }
  EXPECT_LT(worst, 0.02);
}

// The stage table's pole frequencies and Qs come from the components; the Qs
// must be those the engine designed with.
TEST_P(CircuitCurve, StageTableShowsTheDesignedQs) {
  const auto& c = GetParam();
  const auto request = responsetest::requestOf(c);
  const auto outcome = korvelin::designValues(request);
  const auto d = korvelin::response::readDesign(request, outcome.table);
  ASSERT_TRUE(d);
  const auto rows = korvelin::response::stageRows(*d, outcome.table);
  if (c.ftopo == 2) {
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].parts.size(), outcome.table[0].size());
    return;
  }
  ASSERT_EQ(rows.size(), outcome.table.size());
  // The engine's per-row Q list (0 for first-order and summing stages); band
  // sections have one Q a row.
  std::vector<double> rowQs;
  if (!d->bandStages.empty()) {
    rowQs = outcome.Qs;
  } else {
    if (c.order == "3" || c.order == "5") rowQs.push_back(0);
    const int halves = c.fclass >= 2 ? 2 : 1;
    for (int h = 0; h < halves; ++h) rowQs.insert(rowQs.end(), outcome.Qs.begin(), outcome.Qs.end());
    if (c.fclass == 3) rowQs.push_back(0);
  }
  ASSERT_EQ(rowQs.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i].Q, rowQs[i], 1e-3 * rowQs[i]) << "row " << i << " " << rows[i].kind;
    EXPECT_NEAR(rows[i].fzHz, outcome.zeroHz[i], 1e-3 * outcome.zeroHz[i]) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, CircuitCurve, ::testing::ValuesIn(allDesigns()),
                         responsetest::caseName);

// A band-stop design of halves adds its chains: with the summer's weights
// swapped the notch would not be there. The ideal's notch sits at the
// corners' geometric mean; the circuit must reach it too.
TEST(CircuitBandStop, NotchesBetweenTheCorners) {
  const auto d = responsetest::designed({"bs", 3, 0, 0, "4", korvelin::BandForm::halves});
  const auto r = evaluate(d, {3162.2776601683795, 3162.2776601683795 * 1.0001, 1}, 10);
  EXPECT_LT(r.circuit.magDb.front(), -15);
  EXPECT_NEAR(r.circuit.magDb.front(), korvelin::response::realisedIdeal(d, r.hz).magDb.front(), 0.02);
}

// Band sections notch at the centre itself: every section's zero is there.
TEST(CircuitBandStop, SectionsNotchAtTheCentre) {
  const auto request = responsetest::requestOf({"bs", 3, 0, 1, "5", korvelin::BandForm::sections});
  const auto outcome = korvelin::designValues(request);
  const auto d = korvelin::response::readDesign(request, outcome.table);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->bandStages, std::vector<korvelin::BandStage>(5, korvelin::BandStage::notch));
  const double centre = std::sqrt(1e3 * 1e4);
  const auto r = evaluate(*d, {centre / 1.0001, centre * 1.0001, 2}, 10);
  for (double db : r.circuit.magDb) EXPECT_LT(db, -100);
  const auto rows = korvelin::response::stageRows(*d, outcome.table);
  ASSERT_EQ(rows.size(), 5u);
  for (const auto& row : rows) EXPECT_NEAR(row.fzHz, centre, 1e-3 * centre) << row.kind;
}

}  // namespace

namespace {

// The highest orders: gains and residues beyond the range of a double are
// kept scaled, so every figure stays finite and the circuit still follows
// its ideal.
TEST(CircuitCurve, HighestOrdersStayFinite) {
  for (const auto& c : std::vector<DesignCase>{{"bes100lp", 0, 1, 0, "100"},
                                               {"but100bs", 3, 0, 0, "100"},
                                               {"ch1_60hp_mfb", 1, 2, 1, "60"}}) {
    const auto d = responsetest::designed(c);
    const auto r = evaluate(d, korvelin::response::defaultGrid(d, 20), 200);
    for (const auto* list : {&r.ideal.magDb, &r.ideal.phaseDeg, &r.ideal.delayS, &r.circuit.magDb,
                             &r.circuit.phaseDeg, &r.step.value})
      for (double v : *list) ASSERT_TRUE(std::isfinite(v)) << c.name;
    const auto ideal = korvelin::response::realisedIdeal(d, r.hz);
    for (std::size_t i = 0; i < r.hz.size(); ++i)
      if (ideal.magDb[i] > -60) {
        EXPECT_NEAR(r.circuit.magDb[i], ideal.magDb[i], 0.1) << c.name << " at " << r.hz[i];
      }
  }
}

}  // namespace
