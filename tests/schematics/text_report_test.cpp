// wptxt: the text report, to the byte.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "createSchematics/createSchematics.h"
#include "createSchematics/detail/assembly.h"
#include "scratch_folder.h"

namespace {

using korvelin::EngValue;
using korvelin::TextTable;
using korvelin::wptxt;
using schematics_test::RecordCounter;

using Row = TextTable::value_type;

// Builds a table row from C strings, one cell per item, each cell holding the item as text, so the
// report must print every cell exactly as given.
Row texts(std::initializer_list<const char*> items) {
  Row row;
  for (const char* item : items) row.emplace_back(std::string(item));
  return row;
}

// The 2nd-order Butterworth Sallen-Key lowpass at 1 kHz with 10 kOhm resistors.
const std::string kOrder2Report =
    "This Filter was created using Korvelin\n"
    "Filterorder: 2\n"
    "Filtertype: Butterworth\n"
    "Filterclass: Lowpass\n"
    "Filtertopology: Sallen-Key\n"
    "Units:\n"
    "C's: [F]\n"
    "R's: [Ohm]\n"
    "L's: [Henry]\n"
    "\n"
    "\n"
    "Stage 1\n"
    "Q =0.7071067811865474\n"
    "R1 = 10.0k\n"
    "R2 = 10.0k\n"
    "C1 = 11.2539n\n"
    "C2 = 22.5079n\n";

// The row's leading "0" marks the stage and is never printed; the four values become R1, R2, C1
// and C2 in order, and the one Q is printed at full precision after "Q =", with no space between
// the sign and the number.
TEST(TextReport, SecondOrderWorkedExample) {
  const TextTable table{texts({"0", "10.0k", "10.0k", "11.2539n", "22.5079n"})};
  EXPECT_EQ(wptxt({0.7071067811865474}, table, "lp", "sk", "but", 2), kOrder2Report);
}

// A three-entry row is a first-order stage: it is titled "(first order)" and gets no Q line. The
// single Q therefore belongs to the second-order stage that follows, whose parts are numbered from
// R3 and C3 onward.
TEST(TextReport, ThirdOrderWorkedExample) {
  const TextTable table{texts({"0", "10.0k", "15.9155n"}),
                        texts({"0", "10.0k", "10.0k", "7.9577n", "31.831n"})};
  EXPECT_EQ(wptxt({0.9999999999999991}, table, "lp", "sk", "but", 3),
            "This Filter was created using Korvelin\n"
            "Filterorder: 3\n"
            "Filtertype: Butterworth\n"
            "Filterclass: Lowpass\n"
            "Filtertopology: Sallen-Key\n"
            "Units:\n"
            "C's: [F]\n"
            "R's: [Ohm]\n"
            "L's: [Henry]\n"
            "\n"
            "\n"
            "Stage 1 (first order)\n"
            "R1 = 10.0k\n"
            "C1 = 15.9155n\n"
            "\n"
            "Stage 2\n"
            "Q =0.9999999999999991\n"
            "R3 = 10.0k\n"
            "R4 = 10.0k\n"
            "C3 = 7.9577n\n"
            "C4 = 31.831n\n");
}

// With format "ptxt", drawScemeAP writes the report to "<name>.txt" in the output folder, and an
// empty answer means success. The template locator points at a missing path, so the text format is
// produced without any template, and the file must match wptxt's report byte for byte.
TEST(TextReport, WrittenAsTheTextFormatOfTheAssembly) {
  schematics_test::ScratchFolder out;
  const TextTable table{texts({"0", "10.0k", "10.0k", "11.2539n", "22.5079n"})};
  const auto noTemplates = [](std::string_view) { return std::filesystem::path("/nonexistent"); };
  ASSERT_EQ(korvelin::detail::drawScemeAP(noTemplates, "sk", table, 2, "lp", "MyFilter", out.str(),
                                          "ptxt", 1000, 1, 2, {0.7071067811865474}, "but"),
            "");
  EXPECT_EQ(schematics_test::readFile(out.path() / "MyFilter.txt"), kOrder2Report);
}

// The engine's lines on what was asked stand between the head's topology
// line and the units; the assembly hands them on from the design's notes.
TEST(TextReport, RequestLinesStandUnderTheHead) {
  // The request lines must end in a newline of their own, because the head check expects "Units:"
  // to follow them directly.
  const TextTable table{texts({"0", "10.0k", "10.0k", "11.2539n", "22.5079n"})};
  const std::string lines = "Cutoff frequency [Hz]: 1.0k\nSeries: exact\n";
  const std::string head = "Filtertopology: Sallen-Key\n" + lines + "Units:\n";
  const auto direct = wptxt({0.7071067811865474}, table, "lp", "sk", "but", 2, {}, lines);
  ASSERT_TRUE(direct.has_value());
  EXPECT_NE(direct->find(head), std::string::npos) << *direct;
  schematics_test::ScratchFolder out;
  const auto noTemplates = [](std::string_view) { return std::filesystem::path("/nonexistent"); };
  // The notes hand the request lines to the report head and the second text to the report's end:
  // the written file is the direct report with "TAIL\n" appended.
  ASSERT_EQ(korvelin::detail::drawScemeAP(noTemplates, "sk", table, 2, "lp", "MyFilter", out.str(),
                                          "ptxt", 1000, 1, 2, {0.7071067811865474}, "but", {},
                                          {lines, "TAIL\n", "exact"}),
            "");
  const std::string written = schematics_test::readFile(out.path() / "MyFilter.txt");
  EXPECT_EQ(written, *direct + "TAIL\n");
}

// A report case for the parameterised suite; expected is compared only with the text after the
// units block, so the type and class lines are checked separately.
struct ReportCase {
  const char* name;
  std::vector<double> Qs;
  TextTable table;
  const char* fclass;
  const char* arch;
  int order;
  std::string expected;  // everything after the header
};

// gtest calls PrintTo to print a parameter, so a failing case is reported by its name rather than
// as raw bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ReportCases : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportCases, BlocksLabelsAndQs) {
  const auto& c = GetParam();
  // Every case uses type "leg", so the head reads "Legendre" and the fixed prefix below can be
  // built before the class line.
  const auto report = wptxt(c.Qs, c.table, c.fclass, c.arch, "leg", c.order);
  ASSERT_TRUE(report.has_value());
  // The class and topology lines are DisplayNames' concern.
  const std::string start =
      "This Filter was created using Korvelin\nFilterorder: " + std::to_string(c.order) +
      "\nFiltertype: Legendre\nFilterclass: ";
  // Only the prefix up to "Filterclass: " is pinned, because the class and topology names vary
  // from case to case.
  EXPECT_EQ(report->substr(0, start.size()), start);
  const std::string units = "\nUnits:\nC's: [F]\nR's: [Ohm]\nL's: [Henry]\n";
  // The body starts right after the units block; any request lines between the topology and
  // "Units" are skipped by this search.
  const auto body = report->find(units);
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(report->substr(body + units.size()), c.expected);
}

const ReportCase kCases[] = {
    {"ActiveOrder1",
     {},
     {texts({"0", "10.0k", "15.9155n"})},
     "lp",
     "mfb",
     1,
     "\n\nStage 1 (first order)\nR1 = 10.0k\nC1 = 15.9155n\n"},
    {"LadderOrder1",
     {},
     {texts({"50.0", "3.1831\u00B5", "75.0"})},
     "lp",
     "lum",
     1,
     "Rsource : R1 = 50.0\nRsink : R2 = 75.0\n\n\nC1 = 3.1831\u00B5\n"},
    {"OddHighpass",
     {1.5},
     {texts({"0", "15.9n", "10.0k"}), texts({"1", "1n", "2n", "3k", "4k", "5n"})},
     "hp",
     "mfb",
     3,
     "\n\nStage 1 (first order)\nC1 = 15.9n\nR1 = 10.0k\n\nStage 2\nQ =1.5\nC4 = 1n\nC5 = 2n\n"
     "R3 = 3k\nR4 = 4k\nC6 = 5n\n"},
    {"SallenKeyBandPass",
     {0.5, 1.25},
     {texts({"0", "r1", "r2", "c1", "c2"}), texts({"1", "r3", "r4", "c3", "c4"}),
      texts({"0", "c5", "c6", "r5", "r6"}), texts({"1", "c7", "c8", "r7", "r8"})},
     "bp",
     "sk",
     4,
     "\n\nStage 1 (lowpass)\nQ =0.5\nR1 = r1\nR2 = r2\nC1 = c1\nC2 = c2\n"
     "\nStage 2 (lowpass)\nQ =1.25\nR3 = r3\nR4 = r4\nC3 = c3\nC4 = c4\n"
     "\nStage 3 (highpass)\nQ =0.5\nC7 = c5\nC8 = c6\nR7 = r5\nR8 = r6\n"
     "\nStage 4 (highpass)\nQ =1.25\nC10 = c7\nC11 = c8\nR10 = r7\nR11 = r8\n"},
    // Band-stop: the lowpass chain, the highpass chain, then the summing stage.
    {"MultipleFeedbackBandStop",
     {0.5, 2.0},
     {texts({"0", "a1", "a2", "a3", "a4", "a5"}), texts({"1", "b1", "b2", "b3", "b4", "b5"}),
      texts({"0", "c1", "c2", "c3", "c4", "c5"}), texts({"1", "d1", "d2", "d3", "d4", "d5"}),
      texts({"2", "s1", "s2", "s3"})},
     "bs",
     "mfb",
     4,
     "\n\nStage 1 (lowpass)\nQ =0.5\nR1 = a1\nR2 = a2\nC1 = a3\nC2 = a4\nR3 = a5\n"
     "\nStage 2 (lowpass)\nQ =2.0\nR4 = b1\nR5 = b2\nC3 = b3\nC4 = b4\nR6 = b5\n"
     "\nStage 3 (highpass)\nQ =0.5\nC9 = c1\nC10 = c2\nR7 = c3\nR8 = c4\nC11 = c5\n"
     "\nStage 4 (highpass)\nQ =2.0\nC13 = d1\nC14 = d2\nR10 = d3\nR11 = d4\nC15 = d5\n"
     "\nStage 5 (summing)\nR13 = s1\nR14 = s2\nR15 = s3\n"},
    {"SallenKeyBandStop",
     {3.0},
     {texts({"0", "a1", "a2", "a3", "a4"}), texts({"0", "c1", "c2", "c3", "c4"}),
      texts({"1", "s1", "s2", "s3"})},
     "bs",
     "sk",
     2,
     "\n\nStage 1 (lowpass)\nQ =3.0\nR1 = a1\nR2 = a2\nC1 = a3\nC2 = a4\n"
     "\nStage 2 (highpass)\nQ =3.0\nC4 = c1\nC5 = c2\nR4 = c3\nR5 = c4\n"
     "\nStage 3 (summing)\nR7 = s1\nR8 = s2\nR9 = s3\n"},
    {"BandStopLadder",
     {},
     {texts({"Rs", "1.0\u00B5", "1.0m", "2.2n", "4.7m", "Rl"})},
     "bs",
     "lum",
     2,
     "f's: [Hz]\nRsource : R1 = Rs\nRsink : R2 = Rl\n\n\nShunt arm 1: C1 and L1 in series to ground\nC1 = 1.0\u00B5\n"
     "L1 = 1.0m\nf1 = 5.0329k\nSeries arm 2: C2 and L2 in parallel in the line\nC2 = 2.2n\n"
     "L2 = 4.7m\nf2 = 49.4948k\n"},
    {"BandPassLadderResonanceInMegahertzFromMicroAsU",
     {},
     {texts({"Rs", "100.0p", "253.303n", "4.7u", "1.0m", "Rl"})},
     "bp",
     "lum",
     2,
     "f's: [Hz]\nRsource : R1 = Rs\nRsink : R2 = Rl\n\n\nShunt arm 1: C1 and L1 in parallel to ground\n"
     "C1 = 100.0p\nL1 = 253.303n\nf1 = 31.6228Meg\nSeries arm 2: C2 and L2 in series in the "
     "line\nC2 = 4.7u\nL2 = 1.0m\nf2 = 2.3215k\n"},
    {"BandPassLadderUnreadableValues",
     {},
     {texts({"Rs", "x1", "x2", "Rl"})},
     "bp",
     "lum",
     1,
     "f's: [Hz]\nRsource : R1 = Rs\nRsink : R2 = Rl\n\n\nShunt arm 1: C1 and L1 in parallel to ground\nC1 = x1\n"
     "L1 = x2\nf1 = None\n"},
    {"HighpassLadder",
     {},
     {texts({"Rs", "x1", "x2", "x3", "Rl"})},
     "hp",
     "lum",
     3,
     "Rsource : R1 = Rs\nRsink : R2 = Rl\n\n\nL1 = x1\nC1 = x2\nL2 = x3\n"},
    {"NumbersAndAbsentValues",
     {2.0},
     {Row{EngValue(0.0), EngValue(10000.0), std::nullopt, EngValue(std::string("1n")),
          EngValue(1.5e-08)}},
     "lp",
     "sk",
     2,
     "\n\nStage 1\nQ =2.0\nR1 = 10000.0\nR2 = None\nC1 = 1n\nC2 = 1.5e-08\n"},
};

// Chebyshev II and elliptic active designs: a notch stage's block names its
// zero frequency and its nine parts as drawn; the first-order stage and a
// band-stop's summing stage are numbered with the others.
TEST(TextReport, NotchStagesNameTheirZeros) {
  // The second row holds nine values, so it is written as a notch block. The zero list gives one
  // entry per stage: 0.0 for the first-order stage, which prints no fz line, and 2345.5 for the
  // notch, which prints "fz =2345.5 Hz".
  const TextTable table{texts({"0", "10.0k", "15.9n"}),
                        texts({"1", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"})};
  const auto report = wptxt({1.5}, table, "lp", "mfb", "ell", 3, {0.0, 2345.5});
  ASSERT_TRUE(report.has_value());
  const std::string body =
      "\n\nStage 1 (first order)\nR1 = 10.0k\nC1 = 15.9n\n\nStage 2\nQ =1.5\nfz =2345.5 Hz\n"
      "C4 = a1\nC5 = a2\nR7 = a3\nR8 = a4\nR9 = a5\nR10 = a6\nR11 = a7\nC6 = a8\nR12 = a9\n";
  // Checking the size first stops the test before substr is called with a wrapped-around start,
  // which would throw instead of failing cleanly.
  ASSERT_GE(report->size(), body.size());
  EXPECT_EQ(report->substr(report->size() - body.size()), body);

  const TextTable bandStop{texts({"0", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"}),
                           texts({"0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"}),
                           texts({"1", "s1", "s2", "s3"})};
  // For band-stop the zero list has three entries, one for each lowpass and highpass stage and one
  // for the summing stage. The summing stage's resistors are numbered after both notch stages,
  // here R15 to R17.
  const auto sum = wptxt({4.0}, bandStop, "bs", "sk", "ch2", 2, {1500.0, 6000.0, 0.0});
  ASSERT_TRUE(sum.has_value());
  EXPECT_NE(sum->find("Stage 1 (lowpass)\nQ =4.0\nfz =1500.0 Hz\nC1 = a1\n"), std::string::npos);
  EXPECT_NE(sum->find("Stage 2 (highpass)\nQ =4.0\nfz =6000.0 Hz\nC5 = b1\n"), std::string::npos);
  EXPECT_NE(sum->find("\nStage 3 (summing)\nR15 = s1\nR16 = s2\nR17 = s3\n"), std::string::npos);
}

// A band design realised as band sections: every block titled by its kind
// and the circuit it is, with the Q of its own row and, for a notch section
// only, its zero; the parts numbered with the notch stage's strides.
TEST(TextReport, BandSectionsAreTitledByKindWithTheirOwnQAndZero) {
  using korvelin::BandStage;
  // Each row's length fits its section kind: five values for a multiple-feedback band-pass, eight
  // for the loop band-pass and nine for the notch. The kinds list passed to wptxt sets how each
  // row is titled.
  const TextTable table{texts({"0", "m1", "m2", "m3", "m4", "m5"}),
                        texts({"1", "l1", "l2", "l3", "l4", "l5", "l6", "l7", "l8"}),
                        texts({"2", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"})};
  const auto report =
      wptxt({2.5, 7.0, 3.25}, table, "bp", "mfb", "ell", 3, {900.0, 1100.0, 1800.0}, "",
            {BandStage::mfbBandpass, BandStage::loopBandpass, BandStage::notch});
  ASSERT_TRUE(report.has_value());
  const std::string body =
      "\n\nStage 1 (band-pass)\nCircuit: multiple-feedback band-pass (one op-amp)\nQ =2.5\n"
      "R1 = m1\nC1 = m2\nR2 = m3\nR3 = m4\nC2 = m5\n"
      "\nStage 2 (band-pass)\nCircuit: three-op-amp loop, band-pass output\nQ =7.0\n"
      "R7 = l1\nC4 = l2\nR8 = l3\nR9 = l4\nR10 = l5\nR11 = l6\nC5 = l7\nR12 = l8\n"
      "\nStage 3 (notch)\nCircuit: three-op-amp loop, notch output\nQ =3.25\nfz =1800.0 Hz\n"
      "C7 = n1\nC8 = n2\nR13 = n3\nR14 = n4\nR15 = n5\nR16 = n6\nR17 = n7\nC9 = n8\nR18 = n9\n";
  ASSERT_GE(report->size(), body.size());
  EXPECT_EQ(report->substr(report->size() - body.size()), body);
  EXPECT_NE(report->find("\nFilterorder: 3\nFiltertype: Elliptic\nFilterclass: Band-pass\n"),
            std::string::npos);
}

// A Sallen-Key band-pass block: its circuit line with the gain network, and
// its eight parts in value order numbered past a notch stage's with the
// notch stage's strides (six resistors, three capacitors a stage).
TEST(TextReport, SallenKeyBandSectionNamesItsGainNetwork) {
  using korvelin::BandStage;
  // The notch stage comes first and uses R1 to R6 and C1 to C3, so the Sallen-Key section's parts
  // start at R7 and C4.
  const TextTable table{texts({"0", "n1", "n2", "n3", "n4", "n5", "n6", "n7", "n8", "n9"}),
                        texts({"1", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8"})};
  const auto report = wptxt({4.0, 1.5}, table, "bp", "sk", "ell", 2, {1200.0, 0.0}, "",
                            {BandStage::notch, BandStage::skBandpass});
  ASSERT_TRUE(report.has_value());
  const std::string body =
      "\nStage 2 (band-pass)\nCircuit: Sallen-Key band-pass (one op-amp, gain 1 + Rb/Ra)\n"
      "Q =1.5\nR7 = s1\nC4 = s2\nR8 = s3\nR9 = s4\nR10 = s5\nC5 = s6\nR11 = s7\nR12 = s8\n";
  ASSERT_GE(report->size(), body.size());
  EXPECT_EQ(report->substr(report->size() - body.size()), body);
}

// Each case gives a kinds list that disagrees with the Qs or the rows. The first has two sections
// but one Q; the second has three sections but only two rows. Each must yield no report and
// exactly one failure record.
TEST(TextReport, BandSectionsWithoutAQEachOrOneARowYieldNoResult) {
  using korvelin::BandStage;
  const TextTable table{texts({"0", "a1", "a2", "a3", "a4", "a5"}),
                        texts({"1", "b1", "b2", "b3", "b4", "b5"})};
  const std::vector<BandStage> two{BandStage::mfbBandpass, BandStage::mfbBandpass};
  const struct {
    const char* name;
    std::vector<double> Qs;
    std::vector<BandStage> kinds;
  } cases[] = {{"one Q for two sections", {1.0}, two},
               {"three sections in two rows", {1.0, 1.0, 1.0}, {two[0], two[0], two[0]}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh counter for each case, so each count covers only that case's call.
    RecordCounter records("Failed in write textfile");
    EXPECT_EQ(wptxt(c.Qs, table, "bs", "sk", "but", 2, {}, "", c.kinds), std::nullopt);
    EXPECT_EQ(records.matching(), 1);
  }
}

// The name lambda turns each case's name into the test name; gtest accepts only letters, digits
// and underscores, which every kCases name keeps to.
INSTANTIATE_TEST_SUITE_P(EdgeCases, ReportCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextReport, DisplayNames) {
  const TextTable one{texts({"0", "a", "b", "c"})};
  // The band ladder needs two values per arm between the source and sink cells, so the shorter row
  // would fail for "bp" and "bs".
  const TextTable ladders{texts({"0", "a", "b", "c", "d", "e"})};  // long enough for a band ladder
  const std::pair<const char*, const char*> types[] = {
      {"but", "Butterworth"},  {"bes", "Bessel"},   {"ch1", "Chebychev I"},
      {"ch2", "Chebychev II"}, {"ell", "Elliptic"}, {"leg", "Legendre"}};
  for (const auto& [code, name] : types)
    EXPECT_NE(wptxt({1.0}, one, "lp", "sk", code, 2)
                  .value_or("")
                  .find(std::string("\nFiltertype: ") + name + "\nFilterclass: Lowpass\n"),
              std::string::npos)
        << code;
  const std::pair<const char*, const char*> classes[] = {
      {"lp", "Lowpass"}, {"hp", "Highpass"}, {"bp", "Band-pass"}, {"bs", "Band-stop"}};
  for (const auto& [code, name] : classes)
    EXPECT_NE(wptxt({}, ladders, code, "lum", "but", 2)
                  .value_or("")
                  .find(std::string("\nFilterclass: ") + name + "\nFiltertopology: Cauer\n"),
              std::string::npos)
        << code;
  const std::pair<const char*, const char*> topologies[] = {
      {"sk", "Sallen-Key"}, {"mfb", "Multiple feedback"}, {"lum", "Cauer"}};
  for (const auto& [code, name] : topologies)
    EXPECT_NE(wptxt({1.0}, one, "lp", code, "but", 2)
                  .value_or("")
                  .find(std::string("\nFiltertopology: ") + name + "\nUnits:\n"),
              std::string::npos)
        << code;
}

// The inputs for one failing wptxt call; the order is given per case, so the Q count and the row
// shape can be made to disagree with it.
struct FailureCase {
  const char* name;
  std::vector<double> Qs;
  TextTable table;
  const char* fclass;
  const char* arch;
  const char* ftype;
  int order;
};

// Besides returning nullopt, each failure must write exactly one record, and it must be the
// "Failed in write textfile" one (all() == 1 rules out any other). The band-stop ladder case gives
// one value per element, where the working band-stop ladder above gives two per arm.
TEST(TextReport, FailuresYieldNoResultAndOneRecord) {
  const TextTable stage{texts({"0", "a", "b", "c", "d"})};
  const FailureCase cases[] = {
      {"unknown type", {1.0}, stage, "lp", "sk", "xyz", 2},
      {"unknown class", {1.0}, stage, "ap", "sk", "but", 2},
      {"unknown topology", {1.0}, stage, "lp", "rc", "but", 2},
      {"Q list too short", {}, stage, "lp", "sk", "but", 2},
      // A Sallen-Key row holds four parts and at most two gain parts.
      {"more values than parts",
       {1.0},
       {texts({"0", "a", "b", "c", "d", "e", "f", "g"})},
       "lp",
       "sk",
       "but",
       2},
      {"band-stop ladder with one entry per element",
       {},
       {texts({"R", "a", "b", "R"})},
       "bs",
       "lum",
       "but",
       2},
      {"empty table entry", {1.0}, {Row{}}, "lp", "sk", "but", 2},
      {"band-pass without sections", {1.0}, stage, "bp", "sk", "but", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordCounter records("Failed in write textfile");
    EXPECT_EQ(wptxt(c.Qs, c.table, c.fclass, c.arch, c.ftype, c.order), std::nullopt);
    EXPECT_EQ(records.matching(), 1);
    EXPECT_EQ(records.all(), 1);
  }
}

// Text cells pass through unchanged, including a µ sign. Numbers always show a fractional part
// ("1000.0"), switch to exponent form when large ("1.5e+16"), and infinity prints as "inf". An
// absent cell prints as "None", the same text the ladder uses for a resonance it cannot compute.
TEST(CellText, TextNumbersAndAbsentValues) {
  using korvelin::cellText;
  EXPECT_EQ(cellText(EngValue(std::string("4.7\u00B5"))), "4.7\u00B5");
  EXPECT_EQ(cellText(EngValue(1000.0)), "1000.0");
  EXPECT_EQ(cellText(EngValue(std::numeric_limits<double>::infinity())), "inf");
  EXPECT_EQ(cellText(EngValue(1.5e16)), "1.5e+16");
  EXPECT_EQ(cellText(std::nullopt), "None");
}

}  // namespace
