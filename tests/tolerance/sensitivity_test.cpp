// The stages' sensitivities, S = d ln y / d ln x: against the classical
// closed forms of the Sallen-Key and multiple-feedback stages, against the
// scaling rules every active-RC stage obeys, and against finite differences
// of the circuit as the response library evaluates it.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>

#include "Backend/Backend.h"
#include "tolerance/tolerance.h"
#include "written_designs.h"

namespace {

namespace response = korvelin::response;
using korvelin::DesignRequest;

struct Case {
  const char* name;
  int fclass, ftype, ftopo, order;
  korvelin::BandForm form = korvelin::BandForm::automatic;
  const char* series = "exact";
  const char* gain = "0";
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Written {
  DesignRequest request;
  response::Design design;
  std::vector<response::StageRow> rows;
};

Written written(const Case& c) {
  DesignRequest r = korvelin::testing::requestOf(c.fclass, c.ftype, c.ftopo, c.order, c.form);
  r.series = c.series;
  r.gain = c.gain;
  const auto d = korvelin::testing::designed(r);
  return {r, d.design.value(), response::stageRows(d.design.value(), d.table)};
}

// ---- closed forms ----

// The sensitivities of one stage by part name.
std::map<std::string, response::StageRow::Sensitivity> byPart(const response::StageRow& row) {
  std::map<std::string, response::StageRow::Sensitivity> m;
  for (const auto& s : row.sensitivities) m[s.part] = s;
  return m;
}

// Unity-gain Sallen-Key lowpass (values R1, R2, C1, C2 with C1 the feedback
// capacitor): w0 = 1 / sqrt(R1 R2 C1 C2), Q = sqrt(R1 R2 C1 C2) / (C1 (R1 + R2));
// S of Q is 1/2 - R1 / (R1 + R2) and 1/2 - R2 / (R1 + R2) for the resistors,
// -1/2 and +1/2 for C1 and C2 (Huelsman, Active and Passive Analog Filter
// Design, the Sallen-Key sensitivities).
TEST(Sensitivity, SallenKeyLowpassFollowsItsClosedForm) {
  for (const char* series : {"exact", "E6"}) {
    const auto w = written({"sk", 0, 2, 0, 4, korvelin::BandForm::automatic, series});
    for (std::size_t i = 0; i < w.rows.size(); ++i) {
      const auto& v = w.design.values[i];
      const double R1 = v[1], R2 = v[2];
      const auto s = w.rows[i].sensitivities;
      ASSERT_EQ(s.size(), 4u);
      const double q[] = {0.5 - R1 / (R1 + R2), 0.5 - R2 / (R1 + R2), -0.5, 0.5};
      for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(s[k].f0, -0.5, 1e-8) << series << " stage " << i << " " << s[k].part;
        EXPECT_NEAR(s[k].Q, q[k], 1e-8) << series << " stage " << i << " " << s[k].part;
        EXPECT_EQ(s[k].fz, 0.0);
      }
    }
  }
}

// Multiple-feedback lowpass (values R1 input, R2, C1, C2, R3 feedback):
// w0 = 1 / sqrt(R2 R3 C1 C2), independent of R1; with G = 1/R1 + 1/R2 + 1/R3,
// S of Q is (1/R1)/G for R1, (1/R2)/G - 1/2 for R2, (1/R3)/G - 1/2 for R3,
// -1/2 for C1 and +1/2 for C2 (the same source, the multiple-feedback stage).
TEST(Sensitivity, MultipleFeedbackLowpassFollowsItsClosedForm) {
  const auto w = written({"mfb", 0, 0, 1, 6});
  for (std::size_t i = 0; i < w.rows.size(); ++i) {
    const auto& v = w.design.values[i];
    const double R1 = v[1], R2 = v[2], R3 = v[5], G = 1 / R1 + 1 / R2 + 1 / R3;
    const auto s = byPart(w.rows[i]);
    ASSERT_EQ(s.size(), 5u);
    const auto& names = w.rows[i].sensitivities;
    const double f0[] = {0, -0.5, -0.5, -0.5, -0.5};
    const double q[] = {(1 / R1) / G, (1 / R2) / G - 0.5, -0.5, 0.5, (1 / R3) / G - 0.5};
    for (int k = 0; k < 5; ++k) {
      EXPECT_NEAR(names[k].f0, f0[k], 1e-8) << "stage " << i << " " << names[k].part;
      EXPECT_NEAR(names[k].Q, q[k], 1e-8) << "stage " << i << " " << names[k].part;
    }
  }
}

// ---- scaling rules ----

// Every active-RC stage with ideal op-amps keeps its transfer function when
// every resistor is multiplied and every capacitor divided by one factor,
// and moves every frequency by the factor when only the capacitors are
// divided: so the resistors' sensitivities of a frequency add up to -1, as
// the capacitors' do, and those of Q add up to 0 in each group.
const Case kStageKinds[] = {
    {"rc_and_sk_lp5", 0, 0, 0, 5},
    {"rc_and_mfb_hp5", 1, 2, 1, 5},
    {"notch_mfb_ell_lp6", 0, 4, 1, 6},
    {"notch_and_summing_sk_bs4_halves", 3, 4, 0, 4, korvelin::BandForm::halves},
    {"mfb_bp_sections", 2, 0, 1, 4, korvelin::BandForm::sections},
    {"sk_bp_sections", 2, 1, 0, 4, korvelin::BandForm::sections},
    {"notch_bs_sections", 3, 2, 1, 4, korvelin::BandForm::sections},
    {"e12_sk_hp4", 1, 0, 0, 4, korvelin::BandForm::automatic, "E12"},
    // Stages with gain parts: amplifiers and input dividers.
    {"gain40_rc_and_sk_hp3", 1, 0, 0, 3, korvelin::BandForm::automatic, "exact", "40"},
    {"loss6_rc_and_sk_lp3", 0, 0, 0, 3, korvelin::BandForm::automatic, "exact", "-6"},
    {"loss6_sk_hp4_e12", 1, 2, 0, 4, korvelin::BandForm::automatic, "E12", "-6"},
    {"gain20_mfb_lp4", 0, 2, 1, 4, korvelin::BandForm::automatic, "exact", "20"},
};

class SensitivitySums : public ::testing::TestWithParam<Case> {};

TEST_P(SensitivitySums, ResistorsAndCapacitorsEachAddUpAsScalingRequires) {
  const auto w = written(GetParam());
  int checked = 0;
  for (const auto& row : w.rows) {
    if (row.sensitivities.empty() || row.f0Hz == 0) continue;
    double sum[2][3] = {};  // [resistors, capacitors][f0, Q, zero]
    for (const auto& s : row.sensitivities) {
      const int group = s.part.front() == 'C' ? 1 : 0;
      sum[group][0] += s.f0;
      sum[group][1] += s.Q;
      sum[group][2] += s.fz;
    }
    for (int group = 0; group < 2; ++group) {
      const char* what = group ? "capacitors" : "resistors";
      EXPECT_NEAR(sum[group][0], -1.0, 1e-7) << row.kind << " stage " << row.stage << " " << what;
      EXPECT_NEAR(sum[group][1], 0.0, 1e-7) << row.kind << " stage " << row.stage << " " << what;
      if (row.fzHz > 0) EXPECT_NEAR(sum[group][2], -1.0, 1e-7) << row.kind << " stage " << row.stage;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Designs, SensitivitySums, ::testing::ValuesIn(kStageKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- finite differences of the evaluator ----

// A second-order stage alone, read from the circuit as evaluated: its phase
// has turned a quarter turn from where it starts at the pole frequency, and
// there its gain is Q times the pass-band gain.
struct Measured {
  double f0 = 0, Q = 0;
};

double phaseAt(const response::Design& d, double hz) {
  return response::evaluateAt(d, {hz}, 2).circuit.phaseDeg.front();
}

// The phase's distance from `target`, in (-180, 180].
double turnFrom(double phase, double target) {
  const double d = std::fmod(phase - target, 360.0);
  return d > 180 ? d - 360 : d <= -180 ? d + 360 : d;
}

Measured measure(const response::Design& d, bool lowpass) {
  // Far below the pole the phase is a whole number of half turns (an
  // inverting stage's one more); at the pole it has fallen a quarter turn.
  const double start = 180 * std::round(phaseAt(d, 1e-4 * d.fc) / 180);
  double lo = d.fc / 10, hi = d.fc * 10;
  for (int i = 0; i < 200 && hi - lo > 1e-13 * hi; ++i) {
    const double mid = std::sqrt(lo * hi);
    (turnFrom(phaseAt(d, mid), start - 90) > 0 ? lo : hi) = mid;
  }
  const double f0 = std::sqrt(lo * hi);
  const double passDb = response::evaluateAt(d, {lowpass ? 1e-4 * d.fc : 1e4 * d.fc}, 2).circuit.magDb.front();
  const double atF0 = response::evaluateAt(d, {f0}, 2).circuit.magDb.front();
  return {f0, std::pow(10.0, (atF0 - passDb) / 20)};
}

const Case kSingleStages[] = {
    {"sk_lp2", 0, 2, 0, 2},
    {"sk_hp2", 1, 2, 0, 2},
    {"mfb_lp2", 0, 0, 1, 2},
    {"mfb_hp2", 1, 0, 1, 2},
};

class SensitivityOfTheCircuit : public ::testing::TestWithParam<Case> {};

TEST_P(SensitivityOfTheCircuit, EqualsFiniteDifferencesOfTheEvaluatedStage) {
  const auto w = written(GetParam());
  ASSERT_EQ(w.rows.size(), 1u);
  const bool lowpass = GetParam().fclass == 0;
  const Measured nominal = measure(w.design, lowpass);
  EXPECT_NEAR(nominal.f0, w.rows[0].f0Hz, 1e-6 * nominal.f0);
  EXPECT_NEAR(nominal.Q, w.rows[0].Q, 1e-6 * nominal.Q);
  constexpr double kStep = 1e-4;
  for (std::size_t k = 0; k < w.rows[0].sensitivities.size(); ++k) {
    response::Design up = w.design, down = w.design;
    up.values[0][k + 1] *= 1 + kStep;
    down.values[0][k + 1] *= 1 - kStep;
    const Measured a = measure(up, lowpass), b = measure(down, lowpass);
    const double span = std::log1p(kStep) - std::log1p(-kStep);
    const auto& s = w.rows[0].sensitivities[k];
    EXPECT_NEAR(s.f0, (std::log(a.f0) - std::log(b.f0)) / span, 1e-3) << s.part;
    EXPECT_NEAR(s.Q, (std::log(a.Q) - std::log(b.Q)) / span, 1e-3) << s.part;
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, SensitivityOfTheCircuit, ::testing::ValuesIn(kSingleStages),
                         [](const auto& info) { return std::string(info.param.name); });

// The report's lines: every stage's largest, and the most sensitive part.
TEST(SensitivityText, NamesEachStagesLargestAndTheMostSensitivePart) {
  const auto w = written({"mfb", 0, 0, 1, 6});
  const std::string text = korvelin::tolerance::sensitivityText(w.rows);
  for (const auto& row : w.rows)
    EXPECT_NE(text.find("Stage " + std::to_string(row.stage) + " (" + row.kind + "): f0 "), std::string::npos) << text;
  double worst = 0;
  std::string part;
  for (const auto& row : w.rows)
    for (const auto& s : row.sensitivities)
      for (double v : {s.f0, s.Q})
        if (std::abs(v) > worst + 1e-6) worst = std::abs(v), part = s.part;
  EXPECT_NE(text.find("Most sensitive part: " + part + " of stage"), std::string::npos) << text;
  // A ladder has no stages of its own figures.
  EXPECT_EQ(korvelin::tolerance::sensitivityText(written({"ladder", 0, 0, 2, 5}).rows), "");
}

}  // namespace
