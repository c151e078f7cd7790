// The same designs with their values at full precision instead of the
// engineering text: they match the ideal response far inside the tolerance,
// so what the written files lose against it is the rounding of their values.
#include <gtest/gtest.h>

#include <cstdio>

#include "scratch_folder.h"
#include "case_runner.h"
#include "unrounded_writer.h"

namespace {

using namespace simulation;

// Drawing and wiring are exact when the values are: a tight bound, far below
// what the written files are allowed.
constexpr double kExactDrawing = 0.005;

class UnroundedTable : public ::testing::TestWithParam<Format> {};

TEST_P(UnroundedTable, EveryDrawingRealisesItsPolesExactly) {
  for (const auto& frequency : designFrequencies()) {
    const auto cases = activeCases(frequency, GetParam());
    schematics_test::ScratchFolder folder;
    const auto outcomes = simulateCases(cases, folder.path(), writeUnrounded);
    double worst = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const auto& cmp = outcomes[i].comparison;
      worst = std::max({worst, cmp.worstPass, cmp.worstSkirt});
      EXPECT_GT(cmp.points, 0) << cases[i].name;
      EXPECT_LT(std::max(cmp.worstPass, cmp.worstSkirt), kExactDrawing)
          << cases[i].name << " with unrounded values: " << cmp.describe();
    }
    std::printf("%zu designs at %s Hz with unrounded values: worst deviation %.2e dB; "
                "ngspice time so far %.1f s\n",
                cases.size(), frequency.text.c_str(), worst, ngspiceTime().count());
  }
}

INSTANTIATE_TEST_SUITE_P(BothFormats, UnroundedTable,
                         ::testing::Values(Format::kicad, Format::ltspice),
                         [](const auto& info) {
                           return info.param == Format::kicad ? "KiCad" : "LTspice";
                         });

// A few designs side by side, written values against unrounded ones: the
// rounded files drift most where a resistor below 1 kOhm keeps no fraction.
TEST(RoundingCost, WrittenAgainstUnroundedValues) {
  const auto& kinds = responseKinds();
  const auto kind = [&](const std::string& label) {
    for (const auto& k : kinds)
      if (k.label == label) return k;
    throw std::runtime_error(label);
  };
  const auto& f = designFrequencies()[1];
  const auto& r = resistorValues();
  const std::vector<SimCase> cases = {
      activeCase(kind("but"), 0, 0, 8, f, r[1], Format::kicad),
      activeCase(kind("ell"), 1, 0, 8, f, r[2], Format::kicad),
      activeCase(kind("but"), 0, 1, 6, f, r[0], Format::kicad),
      activeCase(kind("but"), 0, 1, 6, f, r[1], Format::kicad),
      activeCase(kind("ch1"), 1, 1, 8, f, r[2], Format::ltspice),
      activeCase(kind("leg"), 1, 2, 8, f, r[0], Format::ltspice),
      activeCase(kind("ell"), 0, 1, 8, f, r[2], Format::ltspice),
  };
  schematics_test::ScratchFolder written, unrounded;
  const auto a = simulateCases(cases, written.path());
  const auto b = simulateCases(cases, unrounded.path(), writeUnrounded);
  std::printf("%-42s %14s %14s\n", "design", "written (dB)", "unrounded (dB)");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::printf("%-42s %14.4f %14.2e\n", cases[i].name.c_str(),
                std::max(a[i].comparison.worstPass, a[i].comparison.worstSkirt),
                std::max(b[i].comparison.worstPass, b[i].comparison.worstSkirt));
    EXPECT_LT(b[i].comparison.worstPass, kExactDrawing) << cases[i].name;
  }
}

}  // namespace
