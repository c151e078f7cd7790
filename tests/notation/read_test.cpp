// Reading typed texts: every prefix, the decimal-point rule and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Backend/notation.h"
#include "log_capture.h"

namespace korvelin {
namespace {

struct ReadCase {
  const char* text;
  double expected;
};

class ReadsNumber : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadsNumber, ExactDouble) {
  testing::LogCapture log;
  const auto value = cEEn(GetParam().text);
  ASSERT_TRUE(value.has_value()) << GetParam().text;
  // Bit-exact: a prefix multiplies in double precision.
  EXPECT_EQ(*value, GetParam().expected) << GetParam().text;
  EXPECT_EQ(log.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadsNumber,
    ::testing::Values(
        ReadCase{"4n7", 4.700000000000001e-09}, ReadCase{"100n", 1.0000000000000001e-07},
        ReadCase{"10u", 9.999999999999999e-06}, ReadCase{"1k", 1000}, ReadCase{"60", 60},
        ReadCase{"1y", 1e-24}, ReadCase{"1z", 1e-21}, ReadCase{"1a", 1e-18},
        ReadCase{"1h", 100}, ReadCase{"1c", 0.01}, ReadCase{"1d", 0.1},
        ReadCase{"1k5", 1500}, ReadCase{"2M2", 2.2e6}, ReadCase{"5m6", 0.0056},
        ReadCase{"1da5", 15}, ReadCase{"10k", 10000}, ReadCase{"2.2m", 2.2 * 0.001},
        ReadCase{"1u", 1e-6}, ReadCase{"1\u00B5", 1e-6}, ReadCase{"-1k", -1000},
        ReadCase{"1 k", 1000}, ReadCase{"1da", 10}, ReadCase{"1M", 1e6},
        ReadCase{"1Meg", 1e6}, ReadCase{"2Meg2", 2.2e6}, ReadCase{"1E3", 1000},
        ReadCase{"1e3", 1000}, ReadCase{"1e-3", 0.001}, ReadCase{" 2 ", 2},
        ReadCase{"+3", 3}, ReadCase{".5", 0.5}, ReadCase{"1.", 1}, ReadCase{"-0", -0.0},
        ReadCase{"1E", 1e18}, ReadCase{"4\u00B57", 4.7e-6}, ReadCase{"1Y", 1e24}, ReadCase{"1Z", 1e21}, ReadCase{"1P", 1e15},
        ReadCase{"1T", 1e12}, ReadCase{"1G", 1e9}, ReadCase{"1f", 1e-15},
        ReadCase{"1p", 1e-12}, ReadCase{"2.9", 2.9}, ReadCase{"3k", 3000},
        // Scientific notation in either case; "E" between digits is never exa.
        ReadCase{"1.5E3", 1500}, ReadCase{"4E7", 4e7}, ReadCase{"2e-9", 2e-9},
        ReadCase{"1E-3", 0.001}, ReadCase{"-2.5E+2", -250}, ReadCase{"1e-05", 1e-05},
        ReadCase{"1.5e+16", 1.5e16},
        // A prefix of several letters that ends a number is its factor.
        ReadCase{"1.5Meg", 1.5 * 1e6}, ReadCase{"2.0Meg", 2e6}, ReadCase{"1.2609Meg", 1.2609 * 1e6},
        ReadCase{"1.5da", 15}, ReadCase{"15.9155n", 15.9155 * 1e-9}, ReadCase{"2.0E", 2e18},
        ReadCase{"100.0\u00B5", 100.0 * 1e-6}));

TEST(ReadsNumber, BeyondDoubleRangeIsInfinite) {
  EXPECT_EQ(cEEn("1e999"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(cEEn("-1e999"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(cEEn("1e-999"), 0.0);
}

class RefusesText : public ::testing::TestWithParam<std::string> {};

TEST_P(RefusesText, AbsentWithOneCriticalRecord) {
  testing::LogCapture log;
  EXPECT_FALSE(cEEn(GetParam()).has_value()) << GetParam();
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.countContaining("CRITICAL:root:cEEn failed to Convert the string to something Usefull"),
            1u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusesText,
    ::testing::Values("1k5k", "4n7n", "1,5", "1,5k", "k", "", "inf", "nan", "1dak", "1E3k",
                      "4.5k7", "k10", "E3", "1e3e", "abc", "1e", "e3", ".", "+", "1 2", "1e3.5", "--1", "1\u00B5\u00B5",
                      std::string("1\0" "2", 3), "\xff\xfe", std::string(10000, '9') + "x",
                      "1_000", "0x10", "   "));

TEST(ReadsNumber, LongDigitStringsStillRead) {
  EXPECT_EQ(cEEn(std::string(400, '9')), std::numeric_limits<double>::infinity());
  EXPECT_EQ(cEEn("0." + std::string(500, '0') + "1"), 0.0);
}

TEST(ReadsNumber, LogRecordStaysOnOneLine) {
  testing::LogCapture log;
  EXPECT_FALSE(cEEn("a\nb\rc").has_value());
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
  EXPECT_EQ(log.lines()[0].find('\r'), std::string::npos);
}

}  // namespace
}  // namespace korvelin
