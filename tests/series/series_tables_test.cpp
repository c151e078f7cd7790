// The E-series tables against properties that follow from how the standard
// built them, not from the tables themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "series/series.h"

namespace korvelin::series {
namespace {

struct SeriesCase {
  Series series;
  int perDecade;
  int digits;
};

std::string caseName(const testing::TestParamInfo<SeriesCase>& info) {
  return nameOf(info.param.series);
}

class SeriesTable : public testing::TestWithParam<SeriesCase> {};

TEST_P(SeriesTable, HasOneDecadeOfAscendingMembersNearTheGeometricSteps) {
  const auto [s, count, digits] = GetParam();
  const auto table = decade(s);
  ASSERT_EQ(static_cast<int>(table.size()), count);
  const double first = std::pow(10.0, digits - 1);
  EXPECT_EQ(table.front(), first);
  EXPECT_LT(table.back(), 10 * first);
  const double step = std::pow(10.0, 1.0 / count);
  for (std::size_t i = 1; i < table.size(); ++i) {
    EXPECT_GT(table[i], table[i - 1]) << i;
    // Two-digit rounding (and E24's historical members) bends a step by up to
    // about a tenth; three-digit rounding by well under one per cent either side.
    const double ratio = static_cast<double>(table[i]) / table[i - 1];
    EXPECT_NEAR(ratio / step, 1.0, digits == 2 ? 0.12 : 0.012) << table[i];
  }
  // The wrap into the next decade is a step too.
  EXPECT_NEAR(10 * first / table.back() / step, 1.0, digits == 2 ? 0.12 : 0.012);
}

INSTANTIATE_TEST_SUITE_P(Series, SeriesTable,
                         testing::Values(SeriesCase{Series::E6, 6, 2}, SeriesCase{Series::E12, 12, 2},
                                         SeriesCase{Series::E24, 24, 2},
                                         SeriesCase{Series::E48, 48, 3},
                                         SeriesCase{Series::E96, 96, 3}),
                         caseName);

// Each coarser series is every other member of the next finer one.
TEST(SeriesTables, CoarserSeriesAreEveryOtherMemberOfTheFinerOne) {
  const std::pair<Series, Series> pairs[] = {
      {Series::E6, Series::E12}, {Series::E12, Series::E24}, {Series::E48, Series::E96}};
  for (const auto& [coarse, fine] : pairs) {
    const auto c = decade(coarse), f = decade(fine);
    ASSERT_EQ(2 * c.size(), f.size());
    for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i], f[2 * i]) << nameOf(coarse) << i;
  }
}

// E96 is 10^(i/96) rounded to three figures; E24 is 10^(i/24) rounded to two
// figures except for exactly its eight historical members.
TEST(SeriesTables, E96IsTheRoundedGeometricSequenceAndE24KeepsItsHistoricalMembers) {
  const auto e96 = decade(Series::E96);
  for (std::size_t i = 0; i < e96.size(); ++i)
    EXPECT_EQ(e96[i], std::lround(100 * std::pow(10.0, i / 96.0))) << i;
  std::set<int> offSequence;
  const auto e24 = decade(Series::E24);
  for (std::size_t i = 0; i < e24.size(); ++i)
    if (e24[i] != std::lround(10 * std::pow(10.0, i / 24.0))) offSequence.insert(e24[i]);
  EXPECT_EQ(offSequence, (std::set<int>{27, 30, 33, 36, 39, 43, 47, 82}));
}

TEST(SeriesTables, WellKnownMembers) {
  for (const double v : {1.0, 4.7, 6.8, 2.2e3, 470e-9, 1.5e6}) EXPECT_TRUE(isMember(v, Series::E6)) << v;
  for (const double v : {4.99e3, 8.06, 1.02e-9, 97.6}) EXPECT_TRUE(isMember(v, Series::E96)) << v;
  for (const double v : {5.6, 10e3, 3.3e-12}) EXPECT_TRUE(isMember(v, Series::E12)) << v;
  EXPECT_FALSE(isMember(5.6, Series::E6));
  EXPECT_FALSE(isMember(4.99e3, Series::E48));
  EXPECT_FALSE(isMember(5.0e3, Series::E96));
  EXPECT_FALSE(isMember(1.05e3, Series::E24));
}

struct SnapCase {
  const char* name;
  Series series;
  double value, below, above, nearest;
};

class Snapping : public testing::TestWithParam<SnapCase> {};

TEST_P(Snapping, FindsTheMembersEitherSideAndTheNearestInRatio) {
  const auto& c = GetParam();
  const Neighbours n = neighbours(c.value, c.series);
  EXPECT_DOUBLE_EQ(n.below, c.below);
  EXPECT_DOUBLE_EQ(n.above, c.above);
  EXPECT_DOUBLE_EQ(nearest(c.value, c.series), c.nearest);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Snapping,
    testing::Values(
        SnapCase{"E24_between", Series::E24, 11253.9, 11e3, 12e3, 11e3},
        SnapCase{"E24_member", Series::E24, 4.7e-9, 4.7e-9, 4.7e-9, 4.7e-9},
        SnapCase{"E6_decade_wrap", Series::E6, 8.5e3, 6.8e3, 10e3, 10e3},
        // The ratio's middle of 6.8 and 10 is 8.246: 8.2 stays below it.
        SnapCase{"E6_geometric_middle", Series::E6, 8.2, 6.8, 10, 6.8},
        SnapCase{"E6_power_of_ten", Series::E6, 1e-6, 1e-6, 1e-6, 1e-6},
        SnapCase{"E96_small", Series::E96, 1.0e-11 * 4.98, 4.87e-11, 4.99e-11, 4.99e-11},
        SnapCase{"E96_below_first", Series::E96, 99.0, 97.6, 100, 100},
        SnapCase{"E48_large", Series::E48, 2.0e6, 1.96e6, 2.05e6, 1.96e6},
        SnapCase{"exact_keeps", Series::exact, 11253.9, 11253.9, 11253.9, 11253.9}),
    [](const testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

TEST(SeriesNames, AreReadWithoutRegardToCaseAndRefuseOtherTexts) {
  EXPECT_EQ(names().front(), "exact");
  EXPECT_EQ(names().size(), 6u);
  EXPECT_EQ(named("e24"), Series::E24);
  EXPECT_EQ(named("E96"), Series::E96);
  EXPECT_EQ(named("EXACT"), Series::exact);
  for (const char* bad : {"", "E3", "E 24", "E240", "e24 ", "exactly"}) EXPECT_FALSE(named(bad)) << bad;
}

TEST(SeriesSnapping, LeavesUnusableValuesAlone) {
  EXPECT_EQ(nearest(-4.7, Series::E12), -4.7);
  EXPECT_EQ(nearest(0.0, Series::E12), 0.0);
  EXPECT_TRUE(std::isnan(nearest(std::nan(""), Series::E12)));
  EXPECT_TRUE(std::isinf(nearest(INFINITY, Series::E12)));
}

}  // namespace
}  // namespace korvelin::series
