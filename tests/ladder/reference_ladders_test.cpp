// Every ladder keeps the elements it had when all of them came from the
// full-precision synthesis: normalised values to within a few units in the
// last digits of a double, and the written values to the last character.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "Backend/ladder_values.h"
#include "Backend/notation.h"
#include "ladder_prototype.h"
#include "numerics/format.h"
#include "numerics/ladder_synthesis.h"
#include "reference_ladders.h"

namespace {

constexpr double kTolerance = 1e-12;

void expectSame(const std::vector<double>& actual, const std::vector<double>& expected,
                const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t k = 0; k < expected.size(); ++k) {
    if (expected[k] == 0) {
      EXPECT_EQ(actual[k], 0.0) << what << " " << k + 1;
      continue;
    }
    EXPECT_NEAR(actual[k] / expected[k], 1.0, kTolerance) << what << " " << k + 1;
  }
}

// "ch1_0p5dB_n10", "bes_mag_n100", "ell_0p1dB_80dB_n29".
std::string decibels(double dB) {
  std::string text = numerics::ShortestDecimal(dB);
  if (text.size() > 2 && text.substr(text.size() - 2) == ".0") text.resize(text.size() - 2);
  for (char& c : text)
    if (c == '.') c = 'p';
  return text + "dB_";
}

}  // namespace

namespace reference {
void PrintTo(const AllPole& c, std::ostream* os) { *os << c.type << " order " << c.order; }
void PrintTo(const WithZeros& c, std::ostream* os) { *os << c.type << " order " << c.order; }
}  // namespace reference

namespace {

std::string allPoleName(const testing::TestParamInfo<reference::AllPole>& info) {
  const reference::AllPole& c = info.param;
  std::string name = std::string(c.type) + "_";
  if (std::string(c.type) == "ch1") name += decibels(c.ripple);
  if (std::string(c.type) == "bes") name += std::string(c.bessel) + "_";
  return name + "n" + std::to_string(c.order);
}

class AllPoleReference : public testing::TestWithParam<reference::AllPole> {};

TEST_P(AllPoleReference, KeepsItsElements) {
  const reference::AllPole& c = GetParam();
  const korvelin::LadderResponse response{c.type, c.order, c.ripple, c.bessel};
  const numerics::LadderPrototype ladder = korvelin::ladderPrototype(response);
  expectSame(ladder.g, c.g, "g");
  EXPECT_NEAR(ladder.load / c.load, 1.0, kTolerance);
}

TEST_P(AllPoleReference, WritesTheSameValues) {
  const reference::AllPole& c = GetParam();
  const korvelin::LadderResponse response{c.type, c.order, c.ripple, c.bessel};
  const auto values = korvelin::getValues_lum(response, 50.0, 1000.0, "lp");
  ASSERT_TRUE(values.has_value());
  ASSERT_EQ(values->size(), c.texts.size());
  for (size_t k = 0; k < values->size(); ++k) {
    const auto text = korvelin::ctEE((*values)[k], 4);
    ASSERT_TRUE(text && std::holds_alternative<std::string>(*text)) << k;
    EXPECT_EQ(std::get<std::string>(*text), c.texts[k]) << "position " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, AllPoleReference, testing::ValuesIn(reference::kAllPole),
                         allPoleName);

std::string zeroName(const testing::TestParamInfo<reference::WithZeros>& info) {
  const reference::WithZeros& c = info.param;
  std::string name = std::string(c.type) + "_";
  if (std::string(c.type) == "ell") name += decibels(c.ripple);
  return name + decibels(c.attenuation) + "n" + std::to_string(c.order);
}

class ZeroReference : public testing::TestWithParam<reference::WithZeros> {};

TEST_P(ZeroReference, KeepsItsElements) {
  const reference::WithZeros& c = GetParam();
  const numerics::LadderPrototype ladder =
      std::string(c.type) == "ch2" ? numerics::chebyshev2Ladder(c.order, c.attenuation)
                                   : numerics::ellipticLadder(c.order, c.ripple, c.attenuation);
  expectSame(ladder.g, c.g, "g");
  expectSame(ladder.tank, c.tank, "tank");
  EXPECT_NEAR(ladder.load / c.load, 1.0, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Designs, ZeroReference, testing::ValuesIn(reference::kWithZeros),
                         zeroName);

}  // namespace
