// The op-amp fields as the window hands them in: the gain-bandwidth and the
// open-loop gain are read like every field, a text that gives no op-amp is
// refused by naming its field and nothing is written, and the op-amp that is
// accepted is the one the written files model.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <regex>
#include <string>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "log_capture.h"
#include "scratch_folder.h"

namespace korvelin {
namespace {

namespace fs = schematics_test::fs;

constexpr const char* kGbwField = "op-amp gain-bandwidth";
constexpr const char* kAolField = "op-amp open-loop gain";
constexpr const char* kNotANumber = "is not a number";
constexpr const char* kNotPositive = "positive, finite number";

constexpr int kSallenKey = 0;
constexpr int kLadder = 2;

// A request for every file that simulates, written into `folder`.
DesignRequest everyFormat(const fs::path& folder, const std::string& gbw, const std::string& aol) {
  DesignRequest r;
  r.kicad = r.kicadSch = r.spice = r.netlist = r.ptxt = r.bom = true;
  r.tpath = folder.string();
  r.gbw = gbw;
  r.aol = aol;
  return r;
}

// ---- refused ----------------------------------------------------------------

struct Refused {
  const char* name;
  std::string gbw, aol;
  const char* field;   // the field the answer names
  std::string phrase;  // what it says of it
};

void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.name << " (gain-bandwidth \"" << c.gbw << "\", open-loop gain \"" << c.aol << "\")";
}

class RefusedOpAmp : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedOpAmp, NamesTheFieldAndWritesNothing) {
  const auto& c = GetParam();
  schematics_test::ScratchFolder folder;
  const testing::LogCapture quiet;
  const StatusPair answer = netlists(everyFormat(folder.path(), c.gbw, c.aol));
  EXPECT_EQ(answer.code, -1);
  EXPECT_NE(answer.message.find(c.field), std::string::npos) << answer.message;
  EXPECT_NE(answer.message.find(c.phrase), std::string::npos) << answer.message;
  // A gain-bandwidth refusal shows how one is typed.
  if (std::string(c.field) == kGbwField) {
    EXPECT_NE(answer.message.find("\"3Meg\""), std::string::npos) << answer.message;
  }
  EXPECT_TRUE(fs::is_empty(folder.path())) << "a refused design wrote a file";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedOpAmp,
    ::testing::Values(
        Refused{"gbw_word", "fast", "", kGbwField, kNotANumber},
        Refused{"gbw_decimal_comma", "1,5Meg", "", kGbwField, kNotANumber},
        Refused{"gbw_nan", "nan", "", kGbwField, kNotANumber},
        Refused{"gbw_inf_text", "inf", "", kGbwField, kNotANumber},
        Refused{"gbw_ideal_misspelt", "idael", "", kGbwField, kNotANumber},
        Refused{"gbw_ideal_with_more", "ideal op-amp", "", kGbwField, kNotANumber},
        Refused{"gbw_zero", "0", "", kGbwField, kNotPositive},
        Refused{"gbw_negative_zero", "-0", "", kGbwField, kNotPositive},
        Refused{"gbw_negative", "-3Meg", "", kGbwField, kNotPositive},
        Refused{"gbw_infinite", "1e999", "", kGbwField, kNotPositive},
        Refused{"gbw_before_aol", "x", "y", kGbwField, kNotANumber},
        Refused{"aol_word", "3Meg", "high", kAolField, kNotANumber},
        Refused{"aol_unreadable_with_ideal_op_amp", "ideal", "x", kAolField, kNotANumber},
        Refused{"aol_zero", "3Meg", "0", kAolField, kNotPositive},
        Refused{"aol_negative", "3Meg", "-6", kAolField, kNotPositive},
        Refused{"aol_infinite", "3Meg", "1e999", kAolField, kNotPositive},
        Refused{"aol_just_above_limit", "3Meg", "200.001", kAolField, "at most 200 dB"},
        Refused{"aol_kilo", "3Meg", "1k", kAolField, "at most 200 dB"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- accepted ---------------------------------------------------------------

struct Accepted {
  const char* name;
  std::string gbw, aol;
  int topology;
  // The op-amp the files model: gbwHz 0 for the ideal one.
  double gbwHz, aolDb;
};

void PrintTo(const Accepted& c, std::ostream* os) {
  *os << c.name << " (gain-bandwidth \"" << c.gbw << "\", open-loop gain \"" << c.aol << "\")";
}

// The value of the model line that starts with `element` ("Rx n1 0").
double modelValue(const std::string& model, const std::string& element) {
  std::smatch m;
  if (!std::regex_search(model, m, std::regex("\n" + element + " (\\S+)\n")))
    throw std::runtime_error("the model has no line " + element + ":\n" + model);
  return std::stod(m[1]);
}

// A figure of the model's comment, "3 MHz" or "97.5 dB", as a number.
double figure(const std::string& text, const std::string& unit) {
  if (!text.ends_with(unit)) throw std::runtime_error("no " + unit + " in " + text);
  std::string number = text.substr(0, text.size() - unit.size());
  std::erase(number, ' ');
  const auto value = cEEn(number);
  if (!value) throw std::runtime_error("no figure in " + text);
  return *value;
}

class AcceptedOpAmp : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedOpAmp, DesignsWithTheOpAmpItReads) {
  const auto& c = GetParam();
  schematics_test::ScratchFolder folder;
  DesignRequest r = everyFormat(folder.path(), c.gbw, c.aol);
  r.ftopo = c.topology;
  EXPECT_EQ(netlists(r), (StatusPair{0, "Success"}));
  const bool ideal = c.gbwHz == 0;
  EXPECT_EQ(fs::exists(folder.path() / "idealOpAmp.lib"), ideal);
  EXPECT_EQ(fs::exists(folder.path() / "onePoleOpAmp.lib"), !ideal);
  if (ideal) return;
  const std::string model = schematics_test::readFile(folder.path() / "onePoleOpAmp.lib");
  // A0 ohms and 1 / (2 pi GBW) farads behind a transconductance of 1 S.
  const double a0 = std::pow(10.0, c.aolDb / 20);
  EXPECT_NEAR(modelValue(model, "Rx n1 0"), a0, a0 * 1e-9) << model;
  const double farads = 1 / (2 * std::numbers::pi * c.gbwHz);
  EXPECT_NEAR(modelValue(model, "Cx n1 0"), farads, farads * 1e-9) << model;
  // Its comment gives the figures to four significant digits, a reader's units.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(
      model, m,
      std::regex(R"(^\* One-pole op-amp: gain-bandwidth (\S+ \S*Hz), open-loop gain (\S+ dB), )"
                 R"(pole at (\S+ \S*Hz)\n)")))
      << model;
  EXPECT_NEAR(figure(m[1].str(), "Hz"), c.gbwHz, c.gbwHz * 5e-4) << m[1];
  EXPECT_NEAR(figure(m[2].str(), "dB"), c.aolDb, c.aolDb * 5e-4) << m[2];
  EXPECT_NEAR(figure(m[3].str(), "Hz"), c.gbwHz / a0, c.gbwHz / a0 * 5e-4) << m[3];
  // The deck simulates the same model.
  const std::string deck = schematics_test::readFile(folder.path() / "MyFilter.cir");
  EXPECT_NE(deck.find(model), std::string::npos) << deck;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AcceptedOpAmp,
    ::testing::Values(
        Accepted{"mega_default_gain", "3Meg", "", kSallenKey, 3e6, 100},
        Accepted{"exponent", "1e7", "80", kSallenKey, 1e7, 80},
        Accepted{"blanks_around_both", " 2.5Meg ", "\t90 ", kSallenKey, 2.5e6, 90},
        Accepted{"blank_gain", "500k", "  ", kSallenKey, 500e3, 100},
        Accepted{"gain_at_limit", "10Meg", "200", kSallenKey, 10e6, 200},
        Accepted{"fractional_decibels", "4Meg", "97.5", kSallenKey, 4e6, 97.5},
        Accepted{"empty", "", "", kSallenKey, 0, 0},
        Accepted{"ideal_in_blanks", " ideal ", "", kSallenKey, 0, 0},
        Accepted{"ideal_in_capitals", "IDEAL", "", kSallenKey, 0, 0},
        // Numbers that are not used are not checked, as for every field.
        Accepted{"ideal_ignores_gain_value", "Ideal", "-5", kSallenKey, 0, 0},
        Accepted{"ladder_has_no_op_amp", "-1", "0", kLadder, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvelin
