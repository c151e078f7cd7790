// The nodal circuits of the stages: with ideal op-amps they are the closed
// forms the response library derives part by part; with one-pole op-amps
// the unity-gain Sallen-Key lowpass is its hand derivation; and the roots
// found for every stage rebuild its transfer function.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "opamp/opamp.h"
#include "stage_transfer.h"

namespace {

using korvelin::OpAmp;
using korvelin::StageValues;
using korvelin::opamp::Complex;
using korvelin::opamp::StageCircuit;
namespace response = korvelin::response;

struct StageCase {
  std::string name;
  StageCircuit circuit;
  response::StageKind kind;
  StageValues values;  // unequal on purpose: a swapped pair of nodes shows
};

void PrintTo(const StageCase& c, std::ostream* os) { *os << c.name; }

const StageCase kCases[] = {
    {"rcLowpass", StageCircuit::rcLowpass, response::StageKind::rcLowpass, {0, 12e3, 4.7e-9}},
    {"rcHighpass", StageCircuit::rcHighpass, response::StageKind::rcHighpass, {0, 4.7e-9, 12e3}},
    {"skLowpass", StageCircuit::skLowpass, response::StageKind::skLowpass,
     {1, 10e3, 15e3, 2.2e-9, 10e-9}},
    {"skHighpass", StageCircuit::skHighpass, response::StageKind::skHighpass,
     {1, 10e-9, 6.8e-9, 22e3, 4.7e3}},
    {"mfbLowpass", StageCircuit::mfbLowpass, response::StageKind::mfbLowpass,
     {1, 10e3, 8.2e3, 1e-9, 15e-9, 12e3}},
    {"mfbHighpass", StageCircuit::mfbHighpass, response::StageKind::mfbHighpass,
     {1, 10e-9, 4.7e-9, 3.3e3, 33e3, 6.8e-9}},
    {"notch", StageCircuit::notch, response::StageKind::notch,
     {1, 3.3e-9, 10e-9, 47e3, 10e3, 12e3, 27e3, 9.1e3, 8.2e-9, 11e3}},
    {"mfbBandpass", StageCircuit::mfbBandpass, response::StageKind::mfbBandpass,
     {1, 20e3, 10e-9, 180e3, 1.5e3, 12e-9}},
    {"loopBandpass", StageCircuit::loopBandpass, response::StageKind::loopBandpass,
     {1, 33e3, 10e-9, 150e3, 10e3, 12e3, 9.1e3, 8.2e-9, 11e3}},
    {"skBandpass", StageCircuit::skBandpass, response::StageKind::skBandpass,
     {1, 15e3, 10e-9, 20e3, 10e3, 22e3, 8.2e-9, 10e3, 14e3}},
};

class StageCircuitTest : public ::testing::TestWithParam<StageCase> {};

// Frequencies around every stage's corners (a few kHz), on and off the axis.
const Complex kPoints[] = {{0, 2 * std::numbers::pi * 100},
                           {0, 2 * std::numbers::pi * 3e3},
                           {-4e3, 2 * std::numbers::pi * 8e3},
                           {0, 2 * std::numbers::pi * 2e5}};

TEST_P(StageCircuitTest, IdealOpAmpsGiveTheClosedForm) {
  const auto& c = GetParam();
  for (const Complex s : kPoints) {
    const Complex nodal = korvelin::opamp::stageTransfer(c.circuit, c.values, s, std::nullopt);
    const Complex closed = response::stageTransfer(c.kind, c.values, s);
    EXPECT_LT(std::abs(nodal - closed), 1e-9 * std::abs(closed)) << "at s = " << s;
  }
}

// H(s) = k prod(s - z) / prod(s - p) from the roots, against the circuit
// solved at the same point: a missing or misplaced root shows at once.
TEST_P(StageCircuitTest, RootsRebuildTheTransferWithARealOpAmp) {
  const auto& c = GetParam();
  for (const double gbw : {1e6, 1e8}) {
    const OpAmp amp{gbw, 1e5};
    const auto roots = korvelin::opamp::stageRoots(c.circuit, c.values, amp);
    ASSERT_TRUE(roots.has_value());
    for (const Complex s : kPoints) {
      const Complex h = korvelin::opamp::stageTransfer(c.circuit, c.values, s, amp);
      EXPECT_LT(std::abs(roots->at(s) - h), 1e-8 * std::abs(h)) << "GBW " << gbw << " at s = " << s;
    }
  }
}

// The op-amp's dominant part meets the ideal one as the op-amp gets faster.
TEST_P(StageCircuitTest, DominantRootsApproachTheIdealOnes) {
  const auto& c = GetParam();
  const auto ideal = korvelin::opamp::dominantRoots(c.circuit, c.values, std::nullopt);
  const auto slow = korvelin::opamp::dominantRoots(c.circuit, c.values, OpAmp{1e6, 1e5});
  const auto fast = korvelin::opamp::dominantRoots(c.circuit, c.values, OpAmp{1e9, 1e7});
  ASSERT_TRUE(ideal && slow && fast);
  ASSERT_EQ(slow->poles.size(), ideal->poles.size());
  ASSERT_EQ(fast->poles.size(), ideal->poles.size());
  double slowMiss = 0, fastMiss = 0;
  for (std::size_t i = 0; i < ideal->poles.size(); ++i) {
    slowMiss = std::max(slowMiss, std::abs(slow->poles[i] / ideal->poles[i] - 1.0));
    fastMiss = std::max(fastMiss, std::abs(fast->poles[i] / ideal->poles[i] - 1.0));
  }
  EXPECT_LT(fastMiss, 1e-3);
  // A first-order stage's pole owes nothing to its follower.
  if (c.circuit != StageCircuit::rcLowpass && c.circuit != StageCircuit::rcHighpass) {
    EXPECT_GT(slowMiss, 10 * fastMiss);
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, StageCircuitTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The unity-gain Sallen-Key lowpass with a finite op-amp, by hand: the
// follower gives V+ = Vout (1 + A) / A, node B gives VA = V+ (1 + s C1 R2),
// and node A's current law then gives the transfer.
TEST(SallenKeyWithFiniteOpAmp, MatchesTheHandDerivation) {
  const double R1 = 10e3, R2 = 15e3, C1 = 2.2e-9, C2 = 10e-9;
  const OpAmp amp{2e6, std::pow(10.0, 90.0 / 20)};
  for (const double hz : {100.0, 5e3, 20e3, 300e3}) {
    const Complex s{0, 2 * std::numbers::pi * hz};
    const Complex A = amp.a0 / (1.0 + s * amp.a0 / (2 * std::numbers::pi * amp.gbwHz));
    const Complex beta = (1.0 + A) / A;
    const Complex expected =
        (1 / R1) / (beta * ((1.0 + s * C1 * R2) * (1 / R1 + 1 / R2 + s * C2) - 1 / R2) - s * C2);
    const Complex got = korvelin::opamp::stageTransfer(StageCircuit::skLowpass,
                                                       {1, R1, R2, C1, C2}, s, amp);
    EXPECT_LT(std::abs(got - expected), 1e-10 * std::abs(expected)) << hz << " Hz";
  }
}

TEST(StageCircuit, APartOfNoSizeGivesNoNumber) {
  const Complex h = korvelin::opamp::stageTransfer(StageCircuit::skLowpass, {1, 0, 1e3, 1e-9, 1e-9},
                                                   {0, 1e3}, std::nullopt);
  EXPECT_TRUE(std::isnan(h.real()));
  EXPECT_FALSE(korvelin::opamp::stageRoots(StageCircuit::skLowpass, {1, 1e3, 1e3, -1e-9, 1e-9},
                                           std::nullopt));
}

}  // namespace
