// Writing values as engineering text: prefixes, rounding and the odd cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "Backend/notation.h"
#include "log_capture.h"
#include "numerics/format.h"

namespace korvelin {
namespace {

struct WriteCase {
  double value;
  const char* expected;
};

class WritesText : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WritesText, FourPlaces) {
  const auto text = ctEE(GetParam().value, 4);
  ASSERT_TRUE(text.has_value());
  ASSERT_TRUE(std::holds_alternative<std::string>(*text));
  EXPECT_EQ(std::get<std::string>(*text), GetParam().expected)
      << numerics::ShortestDecimal(GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WritesText,
    ::testing::Values(
        WriteCase{1500, "1.5k"}, WriteCase{1000, "1.0k"}, WriteCase{10000, "10.0k"},
        WriteCase{1e6, "1.0Meg"}, WriteCase{15915.494309189533, "15.9155k"},
        WriteCase{1591.5494309189535, "1.5915k"}, WriteCase{0.5, "500.0m"},
        WriteCase{0.001, "1.0m"}, WriteCase{0.0001, "100.0\u00B5"}, WriteCase{1e-6, "1.0\u00B5"},
        WriteCase{4.7e-9, "4.7n"}, WriteCase{4.700000000000001e-09, "4.7n"},
        WriteCase{1.23456789e-7, "123.4568n"}, WriteCase{1.1253953951963828e-08, "11.2539n"},
        WriteCase{3.3e-11, "33.0p"}, WriteCase{-1500, "-1.5k"}, WriteCase{1e24, "1.0Y"},
        WriteCase{1e-21, "1.0z"}, WriteCase{1e-24, "1.0y"}, WriteCase{5e-22, "500.0y"},
        WriteCase{47.9, "47.9"}, WriteCase{999.99, "999.99"}, WriteCase{999.9999996, "1.0k"},
        WriteCase{0.99999996, "1"}, WriteCase{0.9999999, "999.9999m"}, WriteCase{0, "0"},
        WriteCase{12, "12"}, WriteCase{-47.9, "-47.9"}, WriteCase{1.99996, "2"},
        WriteCase{1.99994, "1.9999"}, WriteCase{-0.0, "0"}, WriteCase{1e26, "100.0Y"},
        WriteCase{66.98729810778065, "66.9873"}, WriteCase{50, "50"}, WriteCase{3.000049, "3"},
        WriteCase{25.200900000001, "25.2009"},
        WriteCase{2.2508e-8, "22.508n"}, WriteCase{2.25079079039e-08, "22.5079n"}));

TEST(WritesText, NoPrefixGivesAbsentAndOneRecord) {
  for (double value : {1e27, 1e-25, -3e50, 9.99e98, 1e-99}) {
    testing::LogCapture log;
    EXPECT_FALSE(ctEE(value, 4).has_value()) << value;
    EXPECT_EQ(log.count(), 1u);
    EXPECT_EQ(log.countContaining("Failed in make_sk"), 1u);
  }
}

TEST(WritesText, ThreeDigitExponentsAndNonFiniteComeBackAsNumbers) {
  struct Case {
    double value, expected;
  };
  for (const auto& c : {Case{1e100, 1e100}, Case{1e-100, 1e-100},
                        Case{1.23456789e200, 1.234568e200},
                        Case{std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::infinity()}}) {
    const auto result = ctEE(c.value, 4);
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(std::holds_alternative<double>(*result));
    EXPECT_EQ(std::get<double>(*result), c.expected);
  }
  const auto nan = ctEE(std::nan(""), 4);
  ASSERT_TRUE(nan && std::holds_alternative<double>(*nan));
  EXPECT_TRUE(std::isnan(std::get<double>(*nan)));
}

TEST(WritesText, ReadingWrittenTextsBack) {
  EXPECT_EQ(cEEn("10.0\u00B5"), 10 * 1e-6);
  EXPECT_EQ(cEEn("1.5k"), 1500);
  EXPECT_EQ(cEEn("1.0Meg"), 1e6);
}

// Every text ctEE writes, from 1y to the top of yotta, reads back as the
// number it shows: its mantissa times the prefix's power of ten (within the
// one rounding of that product), within the four places it keeps of the value.
TEST(WritesText, EveryWrittenTextReadsBack) {
  for (double exponent = -24; exponent < 27; exponent += 0.0137) {
    const double value = std::pow(10.0, exponent);
    const auto text = ctEE(value, 4);
    ASSERT_TRUE(text && std::holds_alternative<std::string>(*text)) << value;
    const std::string& written = std::get<std::string>(*text);
    std::size_t digits = 0;
    while (digits < written.size() && (std::isdigit(static_cast<unsigned char>(written[digits])) ||
                                       written[digits] == '.'))
      ++digits;
    const std::string prefix = written.substr(digits);
    const auto read = cEEn(written);
    ASSERT_TRUE(read.has_value()) << written;
    if (!prefix.empty()) {
      // "µ" is two bytes and "Meg" three: count the groups, not the bytes.
      static const std::vector<std::string> groups = {"y", "z", "a", "f", "p", "n", "\u00B5", "m",
                                                      "",  "k", "Meg", "G", "T", "P", "E", "Z", "Y"};
      const auto at = std::find(groups.begin(), groups.end(), prefix);
      ASSERT_NE(at, groups.end()) << written;
      const double expected = std::strtod((written.substr(0, digits) + "e" +
                                           std::to_string(3 * (at - groups.begin()) - 24)).c_str(),
                                          nullptr);
      EXPECT_NEAR(*read, expected, 4e-16 * expected) << written;
    }
    EXPECT_NEAR(*read, value, 5e-5 * value) << written;
  }
}

// The plain numbers of the files (ShortestDecimal) read back bit for bit.
TEST(WritesText, ShortestDecimalsReadBackExactly) {
  for (const double value : {1e-05, 1.5e+16, 1e300, 1e-300, 123.456, 1000.0, 0.1, 66.99,
                             2.2250738585072014e-308, 1.7976931348623157e308})
    EXPECT_EQ(cEEn(numerics::ShortestDecimal(value)), value) << numerics::ShortestDecimal(value);
}

// Values exactly halfway after scaling round to the even digit; values that
// only look halfway are decided by their exact binary expansion.
TEST(RoundToPlaces, TiesToEvenOnTheExactValue) {
  EXPECT_EQ(numerics::roundToPlaces(0.5, 0), 0.0);
  EXPECT_EQ(numerics::roundToPlaces(1.5, 0), 2.0);
  EXPECT_EQ(numerics::roundToPlaces(2.5, 0), 2.0);
  EXPECT_EQ(numerics::roundToPlaces(0.125, 2), 0.12);
  EXPECT_EQ(numerics::roundToPlaces(0.375, 2), 0.38);
  EXPECT_EQ(numerics::roundToPlaces(2.675, 2), 2.67);  // 2.67499999... in binary
  EXPECT_EQ(numerics::roundToPlaces(11.25395, 4), 11.2539);
  EXPECT_EQ(numerics::roundToPlaces(-1.00005, 4), -1.0001);  // -1.0000500000000001...
}

TEST(ShortestDecimal, RoundTripTexts) {
  struct Case {
    double value;
    const char* text;
  };
  for (const auto& c : {Case{1000, "1000.0"}, Case{0.7071067811865474, "0.7071067811865474"},
                        Case{1e-05, "1e-05"}, Case{1.5e16, "1.5e+16"}, Case{1e16, "1e+16"},
                        Case{9999999999999998.0, "9999999999999998.0"}, Case{0.0001, "0.0001"},
                        Case{0.1, "0.1"}, Case{-2.5, "-2.5"}, Case{0.0, "0.0"},
                        Case{-0.0, "-0.0"}, Case{1e300, "1e+300"}, Case{123.456, "123.456"},
                        Case{1000 - 1000 * 0.9, "100.0"}, Case{1 - 1 * 0.9, "0.09999999999999998"},
                        Case{5e-324, "5e-324"}, Case{1.7976931348623157e308, "1.7976931348623157e+308"},
                        Case{std::numeric_limits<double>::infinity(), "inf"}}) {
    EXPECT_EQ(numerics::ShortestDecimal(c.value), c.text);
  }
}

}  // namespace
}  // namespace korvelin
