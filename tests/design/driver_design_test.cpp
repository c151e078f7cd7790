// The driver from texts to the converted table: values, warnings and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "log_capture.h"

namespace korvelin {
namespace {

constexpr const char* kHighQ =
    "[Warning] The Filter you created has very high Q values. You will most likely experience "
    "excessive gain ripple.\n";
std::string large(int k) {
  return "[Warning] Large component value in stage " + std::to_string(k) + " detected\n";
}
std::string small(int k) {
  return "[Warning] Very small component value in stage " + std::to_string(k) + " detected\n";
}

DesignRequest request() {
  DesignRequest r;
  r.ptxt = true;
  return r;
}

std::vector<std::string> texts(const std::vector<std::optional<EngValue>>& row) {
  std::vector<std::string> out;
  for (const auto& cell : row) out.push_back(cell ? std::get<std::string>(*cell) : "<absent>");
  return out;
}

TEST(Design, WindowDefaults) {
  const auto outcome = designValues(request());
  EXPECT_EQ(outcome.answer, (StatusPair{0, "Success"}));
  ASSERT_EQ(outcome.table.size(), 1u);
  EXPECT_EQ(texts(outcome.table[0]),
            (std::vector<std::string>{"0", "10.0k", "10.0k", "11.2539n", "22.5079n"}));
}

// As the estimates refuse it: a filter has no fractional order.
TEST(Design, FractionalOrderIsRefused) {
  DesignRequest r = request();
  r.order = "2.9";
  const auto outcome = designValues(r);
  EXPECT_EQ(outcome.answer,
            (StatusPair{-1, "Please choose a whole number as the order: a filter has no "
                            "fractional order."}));
  EXPECT_TRUE(outcome.table.empty());
}

TEST(Design, ChebyshevHighQWarningFromOrderTwelve) {
  DesignRequest r = request();
  r.ftype = 2;
  r.order = "10";
  auto outcome = designValues(r);
  EXPECT_EQ(outcome.answer, (StatusPair{0, "Success"}));
  EXPECT_NEAR(*std::max_element(outcome.Qs.begin(), outcome.Qs.end()), 22.26, 0.01);
  r.order = "12";
  outcome = designValues(r);
  EXPECT_EQ(outcome.answer, (StatusPair{-1, kHighQ}));
  EXPECT_NEAR(*std::max_element(outcome.Qs.begin(), outcome.Qs.end()), 32.07, 0.01);
  EXPECT_EQ(outcome.table.size(), 6u);  // the values are still computed
}

TEST(Design, ValueWarningsInTableOrder) {
  DesignRequest r = request();
  r.order = "4";
  r.CV = "2G";
  // Stages are numbered from 1, as in the report and the schematics.
  EXPECT_EQ(designValues(r).answer, (StatusPair{-1, large(1) + small(1) + large(2) + small(2)}));
  r.CV = "1G";
  EXPECT_EQ(designValues(r).answer, (StatusPair{-1, small(1) + small(2)}));
  r.CV = "10k";
  r.fc = "1M";
  EXPECT_EQ(designValues(r).answer, (StatusPair{-1, small(2)}));
}

// Chebyshev II and elliptic sections are realised with their zeros: no
// poles-only warning, the high-Q warning where it is due.
TEST(Design, ZerosAreRealisedAndHighQIsSaid) {
  DesignRequest r = request();
  for (int type : {3, 4}) {
    r.ftype = type;
    EXPECT_EQ(designValues(r).answer, (StatusPair{0, "Success"})) << type;
  }
  r.ftype = 4;
  r.ftopo = 1;
  r.order = "14";
  EXPECT_EQ(designValues(r).answer, (StatusPair{-1, kHighQ}));
}

// A notch stage's values: Cf C1 Rq Ra Rb Rm R2 C2 R3, with the pole at
// 1/(2 pi R C), Q = Rq/R and the zero at 1/(2 pi sqrt(Rm Cf C R)); the
// lowpass notch keeps unity gain at DC (Cf/C1 = (f0/fz)^2), the highpass
// notch at high frequency (Cf = C1). Checked against the Chebyshev II
// prototype of order 2 and 60 dB: its zero lies at the stop edge
// cosh(acosh(E)/2) divided by cos(pi/4), its pole pair from the closed form.
TEST(Design, NotchStageValuesRealiseTheSection) {
  const double e = std::sqrt(std::pow(10.0, 6.0) - 1.0);
  const double zero = std::cosh(std::acosh(e) / 2) / std::cos(std::numbers::pi / 4);
  // Chebyshev II poles are the reciprocals of Chebyshev I poles of ripple
  // 10 log10(1 + 1/E^2), scaled by the stop edge.
  const double a = std::asinh(e) / 2, edge = std::cosh(std::acosh(e) / 2);
  const std::complex<double> p1(std::sinh(a) * std::sin(std::numbers::pi / 4),
                                std::cosh(a) * std::cos(std::numbers::pi / 4));
  const std::complex<double> p = edge / p1;
  const double Q = std::abs(p) / (2 * p.real()), w0 = std::abs(p);
  for (int fclass : {0, 1}) {
    DesignRequest r = request();
    r.ftype = 3;
    r.fclass = fclass;
    r.order = "2";
    r.att = "60";
    const auto outcome = designValues(r);
    ASSERT_EQ(outcome.table.size(), 1u);
    std::vector<double> v;
    for (std::size_t i = 1; i < outcome.table[0].size(); ++i) {
      std::string text = texts(outcome.table[0])[i];
      if (const auto meg = text.find("Meg"); meg != std::string::npos) text.replace(meg, 3, "M");
      v.push_back(cEEn(text).value_or(0.0));
    }
    ASSERT_EQ(v.size(), 9u);
    const double Cf = v[0], C = v[1], Rq = v[2], Rm = v[5], R = v[3];
    for (double other : {v[4], v[6], v[8]}) EXPECT_EQ(other, R);
    EXPECT_EQ(v[7], C);
    const double f0 = 1 / (2 * std::numbers::pi * R * C);
    const double fz = 1 / (2 * std::numbers::pi * std::sqrt(Rm * Cf * C * R));
    const bool low = fclass == 0;
    // The texts carry five or six significant digits.
    const auto near = [](double a, double b) { return std::abs(a / b - 1) < 2e-5; };
    EXPECT_TRUE(near(f0, low ? 1000 * w0 : 1000 / w0)) << fclass << ": " << f0;
    EXPECT_TRUE(near(fz, low ? 1000 * zero : 1000 / zero)) << fclass << ": " << fz;
    EXPECT_TRUE(near(Rq / R, Q)) << fclass;
    EXPECT_TRUE(near(Cf / C, low ? (f0 / fz) * (f0 / fz) : 1.0)) << fclass;
    ASSERT_EQ(outcome.zeroHz.size(), 1u);
    EXPECT_NEAR(outcome.zeroHz[0], low ? 1000 * zero : 1000 / zero, 1e-6) << fclass;
  }
}

// The halves of a band design disturb each other at the corners; beyond
// 1 dB the design is still made, with a warning naming the worse corner.
// The band realisation: "auto" keeps the halves only where they meet the
// band transform; forced halves that miss it warn with the worst miss.
struct BandCase {
  const char* name;
  int fclass;
  const char* order;
  const char* lower;
  const char* upper;
  BandForm form;
  bool sections;               // the design is realised as sections
  const char* answerPrefix;    // "" for Success
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BandForms : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandForms, ChooseTheRealisationThatMeetsTheTransform) {
  const BandCase& c = GetParam();
  DesignRequest r = request();
  r.fclass = c.fclass;
  r.order = c.order;
  r.lcorner = c.lower;
  r.ucorner = c.upper;
  r.bandForm = c.form;
  const auto outcome = designValues(r);
  if (std::string(c.answerPrefix).empty()) {
    EXPECT_EQ(outcome.answer, (StatusPair{0, "Success"}));
  } else {
    EXPECT_EQ(outcome.answer.code, -1);
    EXPECT_EQ(outcome.answer.message.rfind(c.answerPrefix, 0), 0u) << outcome.answer.message;
  }
  if (outcome.table.empty()) return;  // refused: nothing to look at
  const auto stages = bandStages(r);
  EXPECT_EQ(!stages.empty(), c.sections);
  if (c.sections) {
    EXPECT_EQ(outcome.table.size(), static_cast<std::size_t>(std::stoi(c.order)));
  }
}

constexpr const char* kHalvesMiss =
    "[Warning] The lowpass and highpass halves miss the band transform of the prototype by up to ";
constexpr const char* kTooNarrow = "Sorry, the band sections of this design would need a Q of ";

INSTANTIATE_TEST_SUITE_P(
    Bands, BandForms,
    ::testing::Values(
        BandCase{"NarrowBandPassAuto", 2, "4", "1k", "1.1k", BandForm::automatic, true, ""},
        BandCase{"NarrowBandPassHalves", 2, "4", "1k", "1.1k", BandForm::halves, false, kHalvesMiss},
        BandCase{"WideBandPassAutoKeepsHalves", 2, "4", "100", "100k", BandForm::automatic, false, ""},
        BandCase{"WideBandPassSections", 2, "4", "100", "100k", BandForm::sections, true, ""},
        BandCase{"OddBandStopAuto", 3, "3", "1k", "2k", BandForm::automatic, true, ""},
        BandCase{"OddBandPassSections", 2, "5", "1k", "1.5k", BandForm::sections, true, ""},
        BandCase{"BandStopHalvesMiss", 3, "2", "1k", "2k", BandForm::halves, false, kHalvesMiss},
        BandCase{"EqualCornersSections", 2, "2", "1k", "1k", BandForm::sections, true,
                 "Please choose two different corner frequencies"},
        BandCase{"BandTooNarrowForSections", 2, "8", "1k", "1.0001k", BandForm::sections, true,
                 kTooNarrow},
        // Sections beyond the Q limit: "auto" falls back on the halves, which warn.
        BandCase{"BandTooNarrowAutoHalves", 2, "8", "1k", "1.0001k", BandForm::automatic, false,
                 kHalvesMiss},
        BandCase{"OddBandTooNarrow", 2, "5", "1k", "1.0001k", BandForm::automatic, true, kTooNarrow}),
    [](const auto& info) { return std::string(info.param.name); });

// The summing stage closes a band-stop table: three resistors of the value asked for.
TEST(Design, BandStopEndsWithItsSummingStage) {
  DesignRequest r = request();
  r.bandForm = BandForm::halves;
  r.fclass = 3;
  r.order = "4";
  r.CV = "4k7";
  const auto outcome = designValues(r);
  ASSERT_EQ(outcome.table.size(), 5u);
  EXPECT_EQ(texts(outcome.table[4]), (std::vector<std::string>{"2", "4.7k", "4.7k", "4.7k"}));
}

TEST(Design, LegendreSectionsAscendInQ) {
  DesignRequest r = request();
  r.ftype = 5;
  r.order = "9";
  const auto outcome = designValues(r);
  EXPECT_EQ(outcome.answer.code, 0);
  ASSERT_EQ(outcome.Qs.size(), 4u);
  EXPECT_TRUE(std::is_sorted(outcome.Qs.begin(), outcome.Qs.end()));
}

// An elliptic design whose stop band would begin within 1e-7 of its cutoff
// cannot be placed in double precision (its values came out as "None" or
// with made-up digits): it is refused with its reason, the one just below
// the limit is designed.
TEST(Design, EllipticTransitionsTooNarrowToComputeAreRefused) {
  DesignRequest r = request();
  r.ftype = 4;
  r.rip = "3";
  r.att = "30";
  r.order = "18";  // stop edge 8.6e-8 above the cutoff
  auto outcome = designValues(r);
  EXPECT_EQ(outcome.answer.code, -1);
  EXPECT_EQ(outcome.answer.message.rfind("Sorry, an elliptic filter of order 18", 0), 0u)
      << outcome.answer.message;
  EXPECT_TRUE(outcome.table.empty());
  r.order = "17";  // 2.4e-7
  outcome = designValues(r);
  ASSERT_FALSE(outcome.table.empty()) << outcome.answer.message;
  for (const auto& row : outcome.table)
    for (const auto& cell : row) EXPECT_TRUE(cell.has_value());
}

TEST(Design, FailuresReachTheUserAsTheDriversText) {
  struct Case {
    const char* name;
    int type;
    const char* field;
    const char* text;
    const char* logged;
  };
  const Case cases[] = {
      {"attenuation 3 dB", 3, "att", "3", "failed in chebI_poles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DesignRequest r = request();
    r.ftype = c.type;
    std::string& field = std::string(c.field) == "rip"   ? r.rip
                         : std::string(c.field) == "att" ? r.att
                         : std::string(c.field) == "CV"  ? r.CV
                                                          : r.order;
    field = c.text;
    testing::LogCapture log;
    const auto outcome = designValues(r);
    EXPECT_EQ(outcome.answer.code, -1);
    EXPECT_FALSE(outcome.answer.message.empty());
    EXPECT_EQ(outcome.answer.message.find("[Warning]"), std::string::npos);
    EXPECT_TRUE(outcome.table.empty());
    EXPECT_GE(log.countContaining(c.logged), 1u);
    EXPECT_EQ(log.countContaining("Failed in the main Backend Function"), 1u);
  }
}

TEST(Design, LegendreAboveTwentyFiveWritesNothing) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "legendre26";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  DesignRequest r = request();
  r.ftype = 5;
  r.order = "26";
  r.tpath = dir.string();
  r.kicad = r.spice = true;
  EXPECT_EQ(netlists(r).code, -1);
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Design, OrderThreeReportFromTheWindowDefaults) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "report3";
  std::filesystem::create_directories(dir);
  DesignRequest r = request();
  r.order = "3";
  r.tpath = dir.string();
  ASSERT_EQ(netlists(r), (StatusPair{0, "Success"}));
  EXPECT_EQ(readFile(dir / "MyFilter.txt"),
            "This Filter was created using Korvelin\nFilterorder: 3\nFiltertype: Butterworth\n"
            "Filterclass: Lowpass\nFiltertopology: Sallen-Key\nCutoff frequency [Hz]: 1.0k\n"
            "Resistor value [Ohm]: 10.0k\nSeries: exact\nUnits:\nC's: [F]\nR's: [Ohm]\n"
            "L's: [Henry]\n\n\nStage 1 (first order)\nR1 = 10.0k\nC1 = 15.9155n\n\nStage 2\n"
            "Q =0.9999999999999991\nR3 = 10.0k\nR4 = 10.0k\nC3 = 7.9577n\nC4 = 31.831n\n"
            // Both stages at 1 kHz, the first-order one taken with Q 1: 100 x 1 kHz.
            "\nOp-amp needs (gain-bandwidth product at least 100 x noise gain x f0 x Q; slew "
            "rate for a 10 V peak at 1 kHz: 0.0628 V/us):\n"
            "Stage 1 (first order): gain-bandwidth product 100 kHz, slew rate 0.0628 V/us\n"
            "Stage 2: gain-bandwidth product 100 kHz, slew rate 0.0628 V/us\n"
            "Largest gain-bandwidth product needed: 100 kHz (Stage 1)\n");
}

TEST(Design, UnwritableFolderIsReportedAndOtherFormatsStillWritten) {
  const auto base = std::filesystem::path(::testing::TempDir()) / "unwritable";
  std::filesystem::create_directories(base);
  { std::ofstream(base / "file") << "x"; }
  DesignRequest r = request();
  r.kicad = r.spice = true;
  r.tpath = (base / "file").string();  // a folder path through a regular file
  testing::LogCapture log;
  const StatusPair answer = netlists(r);
  EXPECT_EQ(answer.code, -1);
  for (const char* suffix : {".asc", ".sch", ".txt"})
    EXPECT_NE(answer.message.find("MyFilter" + std::string(suffix)), std::string::npos) << suffix;
  EXPECT_EQ(log.countContaining("Failed in createSceme"), 3u);
}

TEST(Design, LumpedLadderValues) {
  DesignRequest r = request();
  r.ftopo = 2;
  r.order = "3";
  const auto outcome = designValues(r);
  EXPECT_EQ(outcome.answer, (StatusPair{0, "Success"}));
  ASSERT_EQ(outcome.table.size(), 1u);
  EXPECT_EQ(texts(outcome.table[0]),
            (std::vector<std::string>{"50", "3.1831\u00B5", "15.9155m", "3.1831\u00B5", "50"}));
}

// A band ladder transforms every prototype element, so it realises its
// response at any bandwidth and order: no warning, odd orders included, one
// ladder of a capacitor and an inductor per element between the terminations.
TEST(Design, LumpedBandDesignsNeedNoWarning) {
  for (int fclass : {2, 3})
    for (const char* order : {"1", "3", "4"}) {
      DesignRequest r = request();
      r.ftopo = 2;
      r.fclass = fclass;
      r.order = order;
      const auto outcome = designValues(r);
      EXPECT_EQ(outcome.answer, (StatusPair{0, "Success"})) << fclass << " order " << order;
      ASSERT_EQ(outcome.table.size(), 1u);
      EXPECT_EQ(outcome.table[0].size(), 2u * std::stoul(order) + 2) << fclass << " " << order;
    }
}

// A band a millionth of its centre wide needs series capacitors of a few
// picofarads: the ordinary small-value warning for the one ladder says so.
TEST(Design, NarrowLumpedBandWarnsOfItsSmallValues) {
  DesignRequest r = request();
  r.ftopo = 2;
  r.fclass = 2;
  r.lcorner = "1k";
  r.ucorner = "1.000001k";
  const auto outcome = designValues(r);
  EXPECT_EQ(outcome.answer,
            (StatusPair{-1, "[Warning] Very small component value in stage 1 detected\n"}));
  ASSERT_EQ(outcome.table.size(), 1u);
}

// Corners that leave no band cannot be transformed: the request fails
// without a table, whatever else it asks for.
TEST(Design, LumpedBandDesignWithEqualCornersFails) {
  DesignRequest r = request();
  r.ftopo = 2;
  r.fclass = 3;
  r.lcorner = r.ucorner = "2k";
  testing::LogCapture log;
  const auto outcome = designValues(r);
  EXPECT_EQ(outcome.answer.code, -1);
  EXPECT_TRUE(outcome.table.empty());
  EXPECT_EQ(log.countContaining("Failed in getValues_passive"), 1u);
}

// A ladder whose synthesis leaves an element that is not positive (the odd
// Chebyshev II of order 7 at 40 dB) is refused by response and order, with
// the synthesis's reason, and writes no file; so is an order above the
// synthesis's limit.
TEST(Design, UnrealisableLaddersWithZerosAreRefusedByName) {
  struct Refused {
    int type;
    const char* order;
    const char* att;
    const char* phrase;
    const char* reason;
  };
  constexpr const char* kNegative = "(a ladder element is not positive)";
  for (const Refused& c :
       {Refused{3, "7", "40", "the Chebyshev II response of order 7", kNegative},
        Refused{3, "9", "40", "the Chebyshev II response of order 9", kNegative},
        Refused{4, "31", "60", "the elliptic response of order 31", "(elliptic ladder order 31 out of range (1 to 30))"}}) {
    DesignRequest r = request();
    r.ftopo = 2;
    r.ftype = c.type;
    r.order = c.order;
    r.att = c.att;
    r.tpath = ::testing::TempDir();
    r.tname = "refusedZeroLadder";
    const auto outcome = designValues(r);
    EXPECT_EQ(outcome.answer.code, -1) << c.phrase;
    EXPECT_NE(outcome.answer.message.find(std::string("no LC ladder realises ") + c.phrase),
              std::string::npos)
        << outcome.answer.message;
    EXPECT_NE(outcome.answer.message.find(c.reason), std::string::npos) << outcome.answer.message;
    EXPECT_TRUE(outcome.table.empty());
    std::filesystem::remove(r.tpath + "/refusedZeroLadder.txt");
    EXPECT_EQ(netlists(r), outcome.answer);
    EXPECT_FALSE(std::filesystem::exists(r.tpath + "/refusedZeroLadder.txt"));
  }
}

// Ladders with zeros: source, arms with two entries per tank (capacitor,
// inductor; four in a band ladder: the parallel pair, then the series pair),
// load; every value positive; the tank resonance of a highpass lies below
// the corner and of a lowpass above it, both pairs of a band tank resonate at
// the band's centre (1 kHz to 2 kHz); an even order says that it realises
// the modified response.
TEST(Design, LaddersWithZerosHoldATankPerSeriesArm) {
  struct Shape {
    int type, fclass;
    const char* order;
    std::size_t entries;
    bool note;
  };
  for (const Shape& c : {Shape{4, 0, "5", 9, false}, Shape{4, 1, "5", 9, false},
                         Shape{3, 0, "6", 10, true}, Shape{4, 1, "6", 10, true},
                         Shape{4, 2, "5", 16, false}, Shape{3, 3, "6", 18, true}}) {
    DesignRequest r = request();
    r.ftopo = 2;
    r.ftype = c.type;
    r.fclass = c.fclass;
    r.order = c.order;
    const auto outcome = designValues(r);
    EXPECT_EQ(outcome.answer.code, 0) << outcome.answer.message;
    EXPECT_EQ(outcome.answer.message.find("modified even-order response") != std::string::npos,
              c.note)
        << outcome.answer.message;
    ASSERT_EQ(outcome.table.size(), 1u);
    const auto& row = outcome.table[0];
    ASSERT_EQ(row.size(), c.entries);
    std::vector<double> v;
    for (const auto& cell : row) v.push_back(*cEEn(std::get<std::string>(*cell)));
    for (double x : v) EXPECT_GT(x, 0.0);
    const auto resonance = [&](std::size_t e) {
      return 1.0 / (2 * std::numbers::pi * std::sqrt(v[e] * v[e + 1]));
    };
    // Arm 2 is a tank: a lowpass or highpass one (entries 2 and 3) resonates
    // at a stop-band zero; a band one (entries 3 to 6) has both pairs at the centre.
    if (c.fclass == 0) {
      EXPECT_GT(resonance(2), 1000.0);
    } else if (c.fclass == 1) {
      EXPECT_LT(resonance(2), 1000.0);
    } else {
      // Four-digit values: the resonance to about a ten-thousandth.
      EXPECT_NEAR(resonance(3), 1000.0 * std::sqrt(2.0), 0.2);
      EXPECT_NEAR(resonance(5), 1000.0 * std::sqrt(2.0), 0.2);
    }
  }
}

// Elliptic ladders of the highest orders at the window's settings (1 dB,
// 60 dB): a transition band a millionth wide crowds their poles at the
// band edge. They are designed in every class: a ladder with an arm per
// element, a tank arm per transmission zero (the modified even order has
// one fewer), every value a positive number.
struct HighOrderLadder {
  int fclass;
  int order;
};

void PrintTo(const HighOrderLadder& c, std::ostream* os) {
  *os << "class " << c.fclass << ", order " << c.order;
}

std::string highOrderLadderName(const ::testing::TestParamInfo<HighOrderLadder>& info) {
  static const char* const classes[] = {"Lowpass", "Highpass", "Bandpass", "Bandstop"};
  return std::string(classes[info.param.fclass]) + "Order" + std::to_string(info.param.order);
}

class HighOrderEllipticLadder : public ::testing::TestWithParam<HighOrderLadder> {};

TEST_P(HighOrderEllipticLadder, IsDesigned) {
  const HighOrderLadder c = GetParam();
  DesignRequest r = request();
  r.ftopo = 2;
  r.ftype = 4;
  r.fclass = c.fclass;
  r.order = std::to_string(c.order);
  const auto outcome = designValues(r);
  EXPECT_EQ(outcome.answer.message.find("Sorry"), std::string::npos) << outcome.answer.message;
  ASSERT_EQ(outcome.table.size(), 1u) << outcome.answer.message;
  const std::size_t tanks = c.order % 2 == 1 ? (c.order - 1) / 2 : c.order / 2 - 1;
  const std::size_t arms = c.order + tanks;
  const bool band = c.fclass >= 2;
  EXPECT_EQ(outcome.table[0].size(), (band ? 2 * arms : arms) + 2);
  for (const auto& cell : outcome.table[0]) {
    ASSERT_TRUE(cell.has_value());
    const auto value = cEEn(std::get<std::string>(*cell));
    ASSERT_TRUE(value.has_value());
    EXPECT_TRUE(std::isfinite(*value) && *value > 0) << std::get<std::string>(*cell);
  }
}

INSTANTIATE_TEST_SUITE_P(Design, HighOrderEllipticLadder,
                         ::testing::Values(HighOrderLadder{0, 29}, HighOrderLadder{0, 30},
                                         HighOrderLadder{1, 29}, HighOrderLadder{1, 30},
                                         HighOrderLadder{2, 29}, HighOrderLadder{2, 30},
                                         HighOrderLadder{3, 29}, HighOrderLadder{3, 30}),
                         highOrderLadderName);

}  // namespace
}  // namespace korvelin
