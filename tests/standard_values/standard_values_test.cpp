// Designs on standard values: every value written belongs to the series,
// each stage keeps its pole frequency and Q closely (read back by the
// response library's own formulas), and the report states the cost and the
// op-amp each stage needs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Backend/Backend.h"
#include "response/response.h"
#include "scratch_folder.h"
#include "series/series.h"

namespace korvelin {
namespace {

struct SnapCase {
  const char* name;
  int ftype, ftopo, fclass;
  const char* order;
  const char* series;
  double stageTolerance;  // largest f0 or Q error, relative
};

DesignRequest requestFor(const SnapCase& c) {
  DesignRequest r;
  r.ftype = c.ftype;
  r.ftopo = c.ftopo;
  r.fclass = c.fclass;
  r.order = c.order;
  r.series = c.series;
  r.lcorner = "1k";
  r.ucorner = "5k";
  r.ptxt = true;  // designValues writes nothing, but a request names a format
  return r;
}

// Types: 0 but 1 bes 2 ch1 3 ch2 4 ell 5 leg; topologies 0 sk 1 mfb 2 ladder;
// classes 0 lp 1 hp 2 bp 3 bs. The tolerance is half a step of the series
// (E96 1.2 %, E48 2.4 %, E24 5 %, E12 10 %, E6 20 %): what rounding one
// part to its nearest member may cost at worst. Resistors recomputed wrongly
// for the snapped capacitors land far outside it.
const SnapCase kCases[] = {
    {"but_sk_lp5_E24", 0, 0, 0, "5", "E24", 0.05},
    {"but_mfb_hp4_E12", 0, 1, 1, "4", "E12", 0.1},
    {"ch1_sk_bp6_E96", 2, 0, 2, "6", "E96", 0.012},
    {"ch1_mfb_bs4_E24", 2, 1, 3, "4", "E24", 0.05},
    {"bes_mfb_lp7_E6", 1, 1, 0, "7", "E6", 0.2},
    {"leg_sk_hp3_E48", 5, 0, 1, "3", "E48", 0.024},
    {"ell_sk_lp5_E24", 4, 0, 0, "5", "E24", 0.05},
    {"ch2_mfb_hp4_E96", 3, 1, 1, "4", "E96", 0.012},
    {"ell_mfb_bs4_E12", 4, 1, 3, "4", "E12", 0.1},
    {"but_ladder_lp5_E12", 0, 2, 0, "5", "E12", 0},
    {"ch1_ladder_bp4_E24", 2, 2, 2, "4", "E24", 0},
};

class SnappedDesign : public ::testing::TestWithParam<SnapCase> {};

TEST_P(SnappedDesign, WritesOnlySeriesValuesAndKeepsEveryStage) {
  const SnapCase& c = GetParam();
  const DesignRequest snappedRequest = requestFor(c);
  DesignRequest exactRequest = snappedRequest;
  exactRequest.series = "exact";
  const auto snapped = designValues(snappedRequest), exact = designValues(exactRequest);
  ASSERT_FALSE(snapped.table.empty()) << snapped.answer.message;
  const auto design = response::readDesign(snappedRequest, snapped.table);
  ASSERT_TRUE(design);
  const auto s = *series::named(c.series);
  const bool ladder = c.ftopo == 2;
  // A ladder's source and load (its first and last entries) stay as
  // designed (the impedance typed; an even-order Chebyshev I load its own);
  // its inductors and capacitors are on the series.
  const auto exactDesign = response::readDesign(exactRequest, exact.table);
  ASSERT_TRUE(exactDesign);
  for (std::size_t row = 0; row < design->values.size(); ++row) {
    const auto& entries = design->values[row];
    for (std::size_t i = 1; i < entries.size() - (ladder ? 1 : 0); ++i)
      EXPECT_TRUE(series::isMember(entries[i], s, 1e-9))
          << "row " << row << " element " << i << ": " << entries[i];
    if (ladder) {
      EXPECT_EQ(entries.front(), 50.0);
      EXPECT_EQ(entries.back(), exactDesign->values[row].back());
    }
  }
  if (ladder) return;
  const auto before = response::stageRows(*response::readDesign(exactRequest, exact.table), exact.table);
  const auto after = response::stageRows(*design, snapped.table);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t k = 0; k < before.size(); ++k) {
    if (before[k].f0Hz > 0) {
      EXPECT_NEAR(after[k].f0Hz / before[k].f0Hz, 1, c.stageTolerance) << before[k].kind << " " << k;
    }
    if (before[k].Q > 0) {
      EXPECT_NEAR(after[k].Q / before[k].Q, 1, c.stageTolerance) << before[k].kind << " " << k;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, SnappedDesign, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SnapCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(StandardValues, ExactIsTheDefaultAndKeepsTheComputedValues) {
  DesignRequest r;
  EXPECT_EQ(r.series, "exact");
  r.ptxt = true;
  const auto exact = designValues(r);
  r.series = "E24";
  const auto snapped = designValues(r);
  ASSERT_EQ(exact.table.size(), 1u);
  // 11.2539n is the exact C1 of the default design; E24 has no such member.
  EXPECT_EQ(std::get<std::string>(*exact.table[0][3]), "11.2539n");
  EXPECT_NE(snapped.table[0][3], exact.table[0][3]);
}

TEST(StandardValues, AnUnknownSeriesIsRefusedWithTheNames) {
  for (const char* name : {"E7", "", "E24x"}) {
    DesignRequest r;
    r.ptxt = true;
    r.series = name;
    const auto outcome = designValues(r);
    EXPECT_EQ(outcome.answer.code, -1) << name;
    EXPECT_NE(outcome.answer.message.find("exact, E6, E12, E24, E48, E96"), std::string::npos)
        << outcome.answer.message;
    EXPECT_TRUE(outcome.table.empty());
  }
}

std::string writtenReport(DesignRequest r, const std::filesystem::path& folder,
                          DesignOutcome& outcome) {
  r.ptxt = true;
  r.tpath = folder.string();
  outcome = designWith(r, true, response::deviation);
  std::ifstream in(folder / (r.tname + ".txt"));
  return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The second-order Butterworth at 1 kHz has Q = 1/sqrt(2): a follower needs
// 100 x 1 x 1 kHz x 0.7071 = 70.7 kHz, a multiple-feedback stage (noise gain
// 2) twice that; 10 V peak at 1 kHz slews 2 pi x 1 kHz x 10 V = 0.0628 V/us.
TEST(StandardValues, ReportStatesTheOpAmpEachStageNeeds) {
  schematics_test::ScratchFolder folder;
  DesignRequest r;
  DesignOutcome outcome;
  std::string report = writtenReport(r, folder.path(), outcome);
  EXPECT_NE(report.find("Stage 1: gain-bandwidth product 70.7 kHz, slew rate 0.0628 V/us"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("Standard values"), std::string::npos);
  EXPECT_EQ(outcome.summary, "Largest gain-bandwidth product needed: 70.7 kHz (Stage 1)\n");
  r.ftopo = 1;
  report = writtenReport(r, folder.path(), outcome);
  EXPECT_NE(report.find("Stage 1: gain-bandwidth product 141 kHz"), std::string::npos) << report;
}

TEST(StandardValues, ReportStatesWhatTheSeriesCosts) {
  schematics_test::ScratchFolder folder;
  DesignRequest r;
  r.order = "5";
  r.series = "E24";
  DesignOutcome outcome;
  const std::string report = writtenReport(r, folder.path(), outcome);
  EXPECT_NE(report.find("Standard values: E24"), std::string::npos) << report;
  EXPECT_NE(report.find("over the pass band (100 Hz to 1 kHz): "), std::string::npos) << report;
  EXPECT_NE(report.find("at the stop-band frequency (10 kHz): "), std::string::npos) << report;
  // The first-order stage has an f0 error only; both sections f0 and Q errors.
  EXPECT_EQ(count(report, "f0 error"), 3u);
  EXPECT_EQ(count(report, "Q error"), 2u);
  EXPECT_EQ(count(report, ": gain-bandwidth product "), 3u);
  EXPECT_NE(outcome.summary.find("E24 values: worst deviation "), std::string::npos);
  EXPECT_NE(outcome.summary.find("Largest gain-bandwidth product needed: "), std::string::npos);
  // The deviation the answer states is the one the response library computes.
  const auto deviation = response::deviation(r, outcome.table);
  ASSERT_TRUE(deviation);
  char figure[32];
  std::snprintf(figure, sizeof figure, "%.3f dB over", deviation->passDb);
  EXPECT_NE(outcome.summary.find(figure), std::string::npos) << outcome.summary;
  EXPECT_GT(deviation->passDb, 0.0);
  EXPECT_LT(deviation->passDb, 0.5);
}

}  // namespace
}  // namespace korvelin

namespace korvelin {
namespace {

// A fourth-order Butterworth multiple-feedback highpass: its exact stage of
// Q 1.31 has R2 = 10k / (9 Q^2) = 651 Ohm beside R1 = 10k. On a series the
// stage's impedance is centred on the 10k asked for, so every resistor lies
// within a factor of ten of it.
TEST(PracticalImpedances, ResistorsOfASeriesDesignLieWithinTenOfTheValueAskedFor) {
  DesignRequest r;
  r.ftopo = 1;
  r.fclass = 1;
  r.order = "4";
  r.ptxt = true;
  const auto exact = designValues(r);
  r.series = "E24";
  const auto snapped = designValues(r);
  const auto exactValues = response::readDesign(r, exact.table)->values;
  const auto values = response::readDesign(r, snapped.table)->values;
  ASSERT_EQ(values.size(), 2u);
  EXPECT_LT(exactValues[1][3], 1e3);  // the exact design keeps its 651 Ohm
  for (const auto& stage : values)
    for (const std::size_t resistor : {3u, 4u}) {
      EXPECT_GE(stage[resistor], 1e3) << stage[resistor];
      EXPECT_LE(stage[resistor], 1e5) << stage[resistor];
    }
}

struct WarningCase {
  const char* name;
  const char* resistor;
  const char* fc;
  const char* warning;
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.name; }

class ImpracticalParts : public ::testing::TestWithParam<WarningCase> {};

TEST_P(ImpracticalParts, AreNamedInAWarning) {
  DesignRequest r;
  r.ptxt = true;
  r.CV = GetParam().resistor;
  r.fc = GetParam().fc;
  r.series = "E12";
  const auto outcome = designValues(r);
  EXPECT_EQ(outcome.answer.code, -1);
  EXPECT_NE(outcome.answer.message.find(GetParam().warning), std::string::npos)
      << outcome.answer.message;
  r.series = "exact";  // exact values answer as before
  EXPECT_EQ(designValues(r).answer.message.find(GetParam().warning), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, ImpracticalParts,
    ::testing::Values(
        // Named by designator and stage as the schematics and the report name them.
        WarningCase{"small_resistor", "47", "1k", "[Warning] Resistor R1 of Stage 1 is below 100 Ohm\n"},
        WarningCase{"large_resistor", "22Meg", "1", "[Warning] Resistor R2 of Stage 1 is above 10 MOhm\n"},
        WarningCase{"small_capacitor", "100k", "1Meg",
                    "[Warning] Capacitor C1 of Stage 1 is below 10 pF\n"}),
    [](const ::testing::TestParamInfo<WarningCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvelin
