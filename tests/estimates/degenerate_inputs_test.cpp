// Inputs at and beyond the edge of sense: every one must come back as a
// failure text or a whole number, never a crash, a hang or a wild value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "Backend/Backend.h"
#include "numerics/order_estimate.h"

namespace {

using numerics::AnalogFamily;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kJustAbove1k = std::nextafter(1e3, 2e3);
const double kCentre = std::sqrt(2e6);  // of the band 1k..2k

// either: a failure text or an order, as the rounding of a near-degenerate case falls.
enum class Expect { failure, orderOne, bounds, anyOrder, either, butterworthFails };

struct Degenerate {
  const char* name;
  std::vector<double> pass, stop;
  double ap, as;
  Expect expect;
};

const Degenerate kDegenerate[] = {
    {"stop edge on the pass edge", {1e3}, {1e3}, 3, 60, Expect::failure},
    {"stop edge a hair above the pass edge", {1e3}, {kJustAbove1k}, 3, 60, Expect::either},
    {"band-pass, stop inside the band", {2e3, 1e3}, {1.5e3, 1.5e3}, 3, 60, Expect::failure},
    {"band-pass, stop at the centre", {2e3, 1e3}, {kCentre, kCentre}, 3, 60, Expect::failure},
    {"band-pass, stop on the upper edge", {2e3, 1e3}, {2e3, 2e3}, 3, 60, Expect::failure},
    {"band-pass, stop on the lower edge", {1e3, 2e3}, {1e3, 1e3}, 3, 60, Expect::failure},
    {"band-pass, one stop edge inside", {1e3, 2e3}, {500, 1.5e3}, 3, 60, Expect::failure},
    {"band-pass, pass edges coincide", {1e3, 1e3}, {500, 500}, 3, 60, Expect::failure},
    {"band-stop, stop at the upper edge", {1e3, 2e3}, {1.5e3, 2e3}, 3, 60, Expect::bounds},
    {"band-stop, stop above the upper edge", {1e3, 2e3}, {3e3, 3e3}, 3, 60, Expect::bounds},
    {"band-stop, bounds before bad losses", {1e3, 2e3}, {3e3, 3e3}, kNaN, -1, Expect::bounds},
    {"band-stop, stop edges descending", {1e3, 2e3}, {1.8e3, 1.2e3}, 3, 60, Expect::failure},
    {"band-stop, stop on the notch", {1e3, 4e3}, {2e3, 2e3}, 3, 60, Expect::orderOne},
    {"band-stop, stop just above p1", {1e3, 2e3}, {kJustAbove1k, 1.5e3}, 3, 60, Expect::either},
    {"zero pass edge", {0}, {10}, 3, 60, Expect::failure},
    {"zero stop edge", {10}, {0}, 3, 60, Expect::failure},
    {"negative edge", {-1}, {10}, 3, 60, Expect::failure},
    {"negative band edge", {-2e3, 1e3}, {500, 500}, 3, 60, Expect::failure},
    {"infinite edge", {1}, {kInf}, 3, 60, Expect::failure},
    {"NaN edge", {kNaN}, {10}, 3, 60, Expect::failure},
    {"NaN band edge", {1e3, 2e3}, {1.5e3, kNaN}, 3, 60, Expect::failure},
    {"no edges", {}, {}, 3, 60, Expect::failure},
    {"one pass edge, two stop edges", {1e3}, {2e3, 3e3}, 3, 60, Expect::failure},
    {"three edges each", {1, 2, 3}, {4, 5, 6}, 3, 60, Expect::failure},
    {"pass loss zero", {1e3}, {1e4}, 0, 60, Expect::failure},
    {"pass loss negative", {1e3}, {1e4}, -1, 60, Expect::failure},
    {"pass loss infinite", {1e3}, {1e4}, kInf, 60, Expect::failure},
    {"pass loss NaN", {1e3}, {1e4}, kNaN, 60, Expect::failure},
    {"attenuation equal to the loss", {1e3}, {1e4}, 3, 3, Expect::failure},
    {"attenuation below the loss", {1e3}, {1e4}, 3, 1, Expect::failure},
    {"attenuation zero", {1e3}, {1e4}, 3, 0, Expect::failure},
    {"attenuation negative infinite", {1e3}, {1e4}, 3, -kInf, Expect::failure},
    {"attenuation NaN", {1e3}, {1e4}, 3, kNaN, Expect::failure},
    {"attenuation infinite", {1e3}, {1e4}, 3, kInf, Expect::failure},
    {"attenuation 1e308 dB", {1e3}, {1e4}, 3, 1e308, Expect::failure},
    {"attenuation a hair above the loss",
     {1e3},
     {1e4},
     3,
     std::nextafter(3.0, 4.0),
     Expect::either},
    {"3000 dB Butterworth over a 1e-9 transition",
     {1e3},
     {1e3 * (1 + 1e-9)},
     3,
     3000,
     Expect::butterworthFails},
    {"edges 600 decades apart", {1e-300}, {1e300}, 3, 60, Expect::orderOne},
    {"highpass 600 decades apart", {1e300}, {1e-300}, 3, 3000, Expect::orderOne},
    {"smallest and largest doubles",
     {std::numeric_limits<double>::denorm_min()},
     {std::numeric_limits<double>::max()},
     3,
     3000,
     Expect::anyOrder},
    {"band-pass 600 decades wide", {1e-300, 1e300}, {1e-305, 1e-305}, 3, 60, Expect::anyOrder},
};

const AnalogFamily kFamilies[] = {AnalogFamily::butterworth, AnalogFamily::chebyshev1,
                                  AnalogFamily::chebyshev2, AnalogFamily::elliptic};

TEST(DegenerateInputs, OrderEstimateGivesAFailureTextOrAWholeOrder) {
  for (const Degenerate& d : kDegenerate) {
    for (AnalogFamily family : kFamilies) {
      SCOPED_TRACE(std::string(d.name) + ", family " + std::to_string(static_cast<int>(family)));
      const auto got = numerics::minimumAnalogOrder(family, d.pass, d.stop, d.ap, d.as);
      const auto* failure = std::get_if<std::string>(&got);
      const auto* estimate = std::get_if<numerics::OrderEstimate>(&got);
      switch (d.expect) {
        case Expect::failure:
          ASSERT_NE(failure, nullptr) << "order " << estimate->order;
          EXPECT_FALSE(failure->empty());
          EXPECT_NE(*failure, numerics::kBoundsCrossed);
          break;
        case Expect::bounds:
          ASSERT_NE(failure, nullptr);
          EXPECT_EQ(*failure, numerics::kBoundsCrossed);
          break;
        case Expect::orderOne:
          ASSERT_NE(estimate, nullptr) << *failure;
          EXPECT_EQ(estimate->order, 1);
          break;
        case Expect::anyOrder:
          ASSERT_NE(estimate, nullptr) << *failure;
          EXPECT_GE(estimate->order, 1);
          break;
        case Expect::either:
          if (failure)
            EXPECT_FALSE(failure->empty());
          else
            EXPECT_GE(estimate->order, 1);
          break;
        case Expect::butterworthFails:
          // Butterworth needs 690.8 / (2e-9), far above the largest order given as a
          // number; the steeper families stay below it.
          if (family == AnalogFamily::butterworth)
            EXPECT_NE(failure, nullptr);
          else
            ASSERT_NE(estimate, nullptr);
          break;
      }
    }
  }
}

// Texts for the eight arguments; the window's defaults unless changed.
struct Entries {
  std::string fc = "1k", fs = "10k", third, rip = "1", lcorner = "1k", ucorner = "2k";
  int type = 0, fclass = 0;
};

Entries entries(std::string third, int type, int fclass, std::string fc = "1k",
                std::string fs = "10k", std::string rip = "1") {
  return {std::move(fc), std::move(fs), std::move(third), std::move(rip), "1k", "2k", type, fclass};
}

struct EntryCase {
  const char* name;
  bool order;  // getN, else getSatt
  Entries e;
  bool fails;
};

const EntryCase kEntryCases[] = {
    {"getN empty attenuation", true, entries("", 0, 0), true},
    {"getN negative attenuation", true, entries("-5", 0, 0), true},
    {"getN attenuation of 3 dB", true, entries("3", 2, 0), false},
    {"getN infinite attenuation", true, entries("1e400", 4, 0), true},
    {"getN zero cutoff", true, entries("60", 0, 0, "0"), true},
    {"getN negative cutoff", true, entries("60", 4, 1, "-1k"), true},
    {"getN infinite stop frequency", true, entries("60", 3, 0, "1k", "1e400"), true},
    {"getN unreadable stop frequency", true, entries("60", 0, 2, "1k", "x"), true},
    {"getN stop on the cutoff", true, entries("60", 4, 0, "1k", "1k"), true},
    {"getN tiny stop frequency", true, entries("60", 4, 0, "1k", "1e-300"), true},
    {"getN 3000 dB a hair from the cutoff", true, entries("3k", 0, 0, "1k", "1.0000000001k"), true},
    {"getN 3000 dB elliptic near the cutoff", true, entries("3k", 4, 0, "1k", "1.001k"), true},
    {"getSatt huge negative order", false, entries("-1e300", 1, 0), true},
    {"getSatt huge negative order Butterworth", false, entries("-1e300", 0, 0), true},
    {"getSatt tiny order", false, entries("1e-300", 2, 0), true},
    {"getSatt negative zero order", false, entries("-0", 2, 0), true},
    {"getSatt infinite order", false, entries("1e400", 0, 0), true},
    {"getSatt unreadable order", false, entries("two", 0, 0), true},
    {"getSatt zero cutoff", false, entries("2", 0, 0, "0"), true},
    {"getSatt zero stop frequency, highpass", false, entries("2", 0, 1, "1k", "0"), true},
    {"getSatt zero stop frequency, band-pass", false, entries("2", 0, 2, "1k", "0"), true},
    {"getSatt zero ripple", false, entries("2", 2, 0, "1k", "10k", "0"), true},
    {"getSatt negative ripple", false, entries("2", 4, 0, "1k", "10k", "-1"), true},
    {"getSatt ripple of 3000 dB", false, entries("2", 2, 0, "1k", "10k", "3000"), false},
    {"getSatt ripple of 5000 dB", false, entries("2", 2, 0, "1k", "10k", "5000"), true},
    {"getN ripple of 3000 dB", true, entries("60", 2, 0, "1k", "10k", "3000"), false},
    {"getN ripple of 3100 dB", true, entries("60", 2, 0, "1k", "10k", "3100"), true},
    {"getSatt negative ratio, fractional order", false, entries("2.5", 0, 0, "-1k"), true},
    {"getSatt negative ratio, odd order", false, entries("3", 0, 0, "-1k"), true},
    {"getSatt negative ratio, even order", false, entries("2", 0, 0, "-1k"), true},
    {"getSatt zero ratio, negative order", false, entries("-3", 0, 0, "1k", "0"), true},
    {"getSatt zero ratio, Bessel", false, entries("2", 1, 0, "1k", "0"), true},
    {"getSatt 400 thousand dB", false, entries("100", 0, 0, "1", "1e200"), false},
    {"getSatt above the order limit", false, entries("101", 0, 0, "1", "1e200"), true},
    {"getSatt infinite ratio", false, entries("2", 0, 0, "1k", "1e400"), true},
    {"getSatt infinite over infinite", false, entries("2", 0, 0, "1e400", "1e400"), true},
};

TEST(DegenerateInputs, EstimateOperationsAnswerAWholeNumberOrAMessage) {
  const std::regex whole("-?[0-9]+");
  for (const EntryCase& c : kEntryCases) {
    SCOPED_TRACE(c.name);
    const Entries& e = c.e;
    const korvelin::StatusPair got =
        c.order
            ? korvelin::getN(e.fc, e.fs, e.third, e.type, e.fclass, e.rip, e.lcorner, e.ucorner)
            : korvelin::getSatt(e.fc, e.fs, e.third, e.type, e.fclass, e.rip, e.lcorner, e.ucorner,
                                "60");
    if (c.fails) {
      EXPECT_EQ(got.code, -1) << got.message;
      EXPECT_FALSE(got.message.empty());
    } else {
      EXPECT_EQ(got.code, 0) << got.message;
      EXPECT_TRUE(std::regex_match(got.message, whole)) << got.message;
    }
  }
}

}  // namespace
