// The ladder blocks of the text report: the source and load lines, and every
// element lettered by what it is (C or L) with its running number, a band
// ladder's arms with their parts named as drawn and their resonance; checked
// on named tables for the exact text and on engine designs against the
// closed-form Butterworth ladder and the Chebyshev termination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <regex>
#include <sstream>

#include "Backend/notation.h"
#include "Backend/poles.h"
#include "createSchematics/createSchematics.h"
#include "ladder_fixture.h"

namespace ladder_test {
namespace {

// The report from the line after the units on.
std::string ladderPart(const std::string& report) {
  const std::string units = "L's: [Henry]\n";
  const auto at = report.find(units);
  return at == std::string::npos ? "" : report.substr(at + units.size());
}

struct NamedCase {
  const char* name;
  const char* fclass;
  int order;
  const char* expected;
};

void PrintTo(const NamedCase& c, std::ostream* os) { *os << c.name; }

class LadderReportText : public ::testing::TestWithParam<NamedCase> {};

TEST_P(LadderReportText, LinesOfTheLadderBlocks) {
  const auto& c = GetParam();
  const auto report =
      korvelin::wptxt({}, namedTable(c.fclass, c.order), c.fclass, "lum", "but", c.order);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(ladderPart(*report), c.expected);
}

const NamedCase kNamedCases[] = {
    {"LowpassOrder1", "lp", 1, "Rsource : R1 = A0\nRsink : R2 = A2\n\n\nC1 = A1\n"},
    {"HighpassOrder3", "hp", 3,
     "Rsource : R1 = A0\nRsink : R2 = A4\n\n\nL1 = A1\nC1 = A2\nL2 = A3\n"},
    {"BandPassOrder2", "bp", 2,
     "f's: [Hz]\nRsource : R1 = A0\nRsink : R2 = A5\n\n\n"
     "Shunt arm 1: C1 and L1 in parallel to ground\nC1 = A1\nL1 = A2\nf1 = None\n"
     "Series arm 2: C2 and L2 in series in the line\nC2 = A3\nL2 = A4\nf2 = None\n"},
    {"BandStopOrder3", "bs", 3,
     "f's: [Hz]\nRsource : R1 = A0\nRsink : R2 = A7\n\n\n"
     "Shunt arm 1: C1 and L1 in series to ground\nC1 = A1\nL1 = A2\nf1 = None\n"
     "Series arm 2: C2 and L2 in parallel in the line\nC2 = A3\nL2 = A4\nf2 = None\n"
     "Shunt arm 3: C3 and L3 in series to ground\nC3 = A5\nL3 = A6\nf3 = None\n"},
};

INSTANTIATE_TEST_SUITE_P(NamedTables, LadderReportText, ::testing::ValuesIn(kNamedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One value line of a ladder block: letter, number, value.
struct Element {
  char letter;
  int number;
  double value;
};

struct ReadReport {
  double source = 0, sink = 0;
  std::vector<std::vector<Element>> blocks;
  std::vector<double> resonances;  // the f lines of a band ladder, in order
};

double read(const std::string& text) {
  const auto value = korvelin::cEEn(text);
  EXPECT_TRUE(value.has_value()) << text;
  return value.value_or(NAN);
}

ReadReport readReport(const std::string& report) {
  ReadReport r;
  std::istringstream in(ladderPart(report));
  const std::regex element(R"(([CL])(\d+) = (\S+))");
  const std::regex resonance(R"(f(\d+) = (\S+))");
  const std::regex end(R"((Rsource|Rsink) : R[12] = (\S+))");
  std::string line;
  bool blank = false;
  while (std::getline(in, line)) {
    std::smatch m;
    if (std::regex_match(line, m, end)) (m[1] == "Rsource" ? r.source : r.sink) = read(m[2].str());
    if (line.empty()) blank = true;
    if (std::regex_match(line, m, resonance)) r.resonances.push_back(read(m[2].str()));
    if (!std::regex_match(line, m, element)) continue;
    if (blank || r.blocks.empty()) r.blocks.emplace_back();
    blank = false;
    r.blocks.back().push_back({m[1].str()[0], std::stoi(m[2].str()), read(m[3].str())});
  }
  return r;
}

// A doubly terminated Butterworth ladder, shunt element first: g_k = 2 sin((2k-1) pi / 2n).
double butterworthG(int k, int n) { return 2 * std::sin((2 * k - 1) * std::numbers::pi / (2 * n)); }

// The physical elements of a Butterworth ladder of order n at f, 50 ohm:
// lowpass C, L, C, ...; highpass L, C, L, ... (each the lowpass one with s -> 1/s),
// numbered per letter as drawn (C1, L1, C2, ...).
std::vector<Element> butterworthLadder(bool highpass, int n, double f) {
  const double w = 2 * std::numbers::pi * f, r = 50;
  std::vector<Element> ladder;
  for (int k = 1; k <= n; ++k) {
    const double g = butterworthG(k, n);
    const bool shunt = k % 2 != 0;
    const char letter = shunt != highpass ? 'C' : 'L';
    double value = 0;
    if (!highpass) value = shunt ? g / (w * r) : g * r / w;
    if (highpass) value = shunt ? r / (w * g) : 1 / (w * r * g);
    ladder.push_back({letter, (k + 1) / 2, value});
  }
  return ladder;
}

void expectElements(const std::vector<Element>& got, const std::vector<Element>& want,
                    const std::string& where) {
  ASSERT_EQ(got.size(), want.size()) << where;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].letter, want[i].letter) << where << " element " << i;
    EXPECT_EQ(got[i].number, want[i].number) << where << " element " << i;
    EXPECT_NEAR(got[i].value / want[i].value, 1.0, 1e-4) << where << " element " << i;
  }
}

std::string designedReport(const LumpedDesign& d, const std::string& rip = "1") {
  schematics_test::ScratchFolder folder;
  auto request = requestFor(d, folder.str());
  request.rip = rip;
  request.ptxt = true;  // designValues writes nothing, but a request names its outputs
  const auto outcome = korvelin::designValues(request);
  EXPECT_FALSE(outcome.table.empty()) << outcome.answer.message;
  const char* types[] = {"but", "bes", "ch1", "ch2", "ell", "leg"};
  return korvelin::wptxt(outcome.Qs, outcome.table, classCode(d.fclass), "lum", types[d.ftype],
                         d.order)
      .value_or("");
}

TEST(LadderReport, ButterworthLaddersReadAsTheClosedForm) {
  struct Case {
    int fclass, order;
    std::vector<std::vector<Element>> blocks;
  };
  const Case cases[] = {
      {0, 3, {butterworthLadder(false, 3, 1000)}},
      {1, 3, {butterworthLadder(true, 3, 1000)}},
      {0, 6, {butterworthLadder(false, 6, 1000)}},
      {1, 7, {butterworthLadder(true, 7, 1000)}},
  };
  for (const auto& c : cases) {
    const LumpedDesign d{c.fclass, 0, c.order};
    const ReadReport r = readReport(designedReport(d));
    EXPECT_DOUBLE_EQ(r.source, 50) << describe(d);
    EXPECT_DOUBLE_EQ(r.sink, 50) << describe(d);
    ASSERT_EQ(r.blocks.size(), c.blocks.size()) << describe(d);
    for (std::size_t b = 0; b < c.blocks.size(); ++b)
      expectElements(r.blocks[b], c.blocks[b], describe(d) + " block " + std::to_string(b));
  }
}

// The textbook band transforms of the Butterworth ladder between the corners
// f1 and f2, 50 ohm: each prototype element g becomes a capacitor and an
// inductor resonating at w0 = sqrt(w1 w2), B = w2 - w1. Band-pass: shunt
// C = g/(B R) across L, series L = g R / B with C; band-stop: shunt
// L = R/(g B) with C, series C = 1/(g B R) across L.
std::vector<Element> butterworthBand(bool bandStop, int n, double f1, double f2) {
  const double w1 = 2 * std::numbers::pi * f1, w2 = 2 * std::numbers::pi * f2, r = 50;
  const double b = w2 - w1, w0sq = w1 * w2;
  std::vector<Element> ladder;
  for (int k = 1; k <= n; ++k) {
    const double g = butterworthG(k, n);
    const bool shunt = k % 2 != 0;
    double c = 0, l = 0;
    if (!bandStop && shunt) c = g / (b * r);
    if (!bandStop && !shunt) l = g * r / b;
    if (bandStop && shunt) l = r / (g * b);
    if (bandStop && !shunt) c = 1 / (g * b * r);
    if (c == 0) c = 1 / (w0sq * l);
    if (l == 0) l = 1 / (w0sq * c);
    ladder.push_back({'C', k, c});
    ladder.push_back({'L', k, l});
  }
  return ladder;
}

TEST(LadderReport, ButterworthBandLaddersReadAsTheTextbookTransforms) {
  for (const int fclass : {2, 3})
    for (const int order : {1, 2, 5}) {
      const LumpedDesign d{fclass, 0, order};
      const ReadReport r = readReport(designedReport(d));
      EXPECT_DOUBLE_EQ(r.source, 50) << describe(d);
      EXPECT_DOUBLE_EQ(r.sink, 50) << describe(d);
      ASSERT_EQ(r.blocks.size(), 1u) << describe(d);
      expectElements(r.blocks[0], butterworthBand(fclass == 3, order, 1000, 5000), describe(d));
      // Every arm resonates at the centre, sqrt(1k x 5k), up to the rounding of its parts.
      ASSERT_EQ(r.resonances.size(), static_cast<std::size_t>(order)) << describe(d);
      for (const double f : r.resonances) EXPECT_NEAR(f / std::sqrt(5e6), 1.0, 2e-4) << describe(d);
    }
}

TEST(LadderReport, ThirdOrderButterworthLowpassAsWritten) {
  EXPECT_EQ(ladderPart(designedReport({0, 0, 3})),
            "Rsource : R1 = 50\nRsink : R2 = 50\n\n\nC1 = 3.1831\u00B5\nL1 = 15.9155m\n"
            "C2 = 3.1831\u00B5\n");
}

// Even-order Chebyshev I cannot have equal terminations: the load differs
// from the source by the ratio coth^2(beta/4), beta = ln(coth(rip / 17.37)),
// one way or the other depending on which end the ladder starts from.
TEST(LadderReport, EvenChebyshevShowsItsOwnLoad) {
  for (const double rip : {0.5, 1.0}) {
    const double beta = std::log(1 / std::tanh(rip * std::log(10.0) / 40));
    const double ratio = std::pow(1 / std::tanh(beta / 4), 2);
    for (const LumpedDesign d : {LumpedDesign{0, 2, 2}, LumpedDesign{1, 2, 4},
                                 LumpedDesign{2, 2, 6}, LumpedDesign{3, 2, 4}}) {
      const ReadReport r = readReport(designedReport(d, rip == 0.5 ? "0.5" : "1"));
      EXPECT_DOUBLE_EQ(r.source, 50) << describe(d);
      const double sink = r.sink / 50;
      EXPECT_TRUE(std::abs(sink / ratio - 1) < 1e-4 || std::abs(sink * ratio - 1) < 1e-4)
          << describe(d) << " ripple " << rip << ": Rsink " << r.sink;
    }
  }
}

// The report of a ladder with transmission zeros names each series tank's
// parts as drawn and gives its resonance, which is a transmission zero of
// the prototype (odd orders): the lowpass tank blocks at fc times the zero,
// the highpass one at fc over it (fc 1 kHz, 60 dB, 1 dB ripple).
TEST(LadderReport, TanksResonateAtTheTransmissionZeros) {
  for (const LumpedDesign d : {LumpedDesign{0, 4, 5}, LumpedDesign{1, 4, 5},
                               LumpedDesign{0, 3, 7}, LumpedDesign{1, 3, 3}}) {
    const std::string report = designedReport(d);
    const auto poles = d.ftype == 4 ? korvelin::ellip_poles(d.order, 1.0, 60.0)
                                    : korvelin::chebII_poles(d.order, 60.0);
    ASSERT_TRUE(poles) << describe(d);
    std::vector<double> expected;
    for (const double z : poles->zeros) expected.push_back(d.fclass == 0 ? 1000 * z : 1000 / z);
    std::vector<double> found;
    const std::regex tank(
        R"(Series arm (\d+): tank (C\d+) and (L\d+) in parallel in the line\n)"
        R"(\2 = \S+\n\3 = \S+\nf\1 = (\S+)\n)");
    for (std::sregex_iterator m(report.begin(), report.end(), tank), end; m != end; ++m)
      found.push_back(*korvelin::cEEn((*m)[4].str()));
    ASSERT_EQ(found.size(), expected.size()) << report;
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    for (std::size_t i = 0; i < found.size(); ++i)
      EXPECT_NEAR(found[i] / expected[i], 1.0, 2e-4) << describe(d) << "\n" << report;
    EXPECT_EQ(report.find("modified even-order"), std::string::npos) << report;
  }
  EXPECT_NE(designedReport({0, 4, 6}).find("Response: the modified even-order form"),
            std::string::npos);
}

}  // namespace
}  // namespace ladder_test
