// Request checks: each refusal, and which one wins when several apply.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "Backend/Backend.h"

namespace korvelin {
namespace {

ConvertedRequest soundRequest() {
  ConvertedRequest r;
  r.fclass = "lp";
  r.ftype = "but";
  r.ftopo = "sk";
  r.op = "phase";
  r.order = 2;
  r.fc = 1000;
  r.pAtt = 10000;
  r.att = 60;
  r.rip = 1;
  r.CV = 10000;
  r.lcorner = 1000;
  r.ucorner = 2000;
  r.timp = 50;
  r.tname = "MyFilter";
  r.kicad = true;
  return r;
}

constexpr const char* kOrder = "Filter order: must be at least 1; write a whole number such as 4";
constexpr const char* kEmptyCutoff = "Cutoff frequency: empty; write 1.5k, 4n7 or 1e3";
constexpr const char* kEmptyStop = "Stop-band frequency: empty; write 1.5k, 4n7 or 1e3";
constexpr const char* kEmptyImpedance = "Target impedance: empty; write 50, 600 or 1k";
constexpr const char* kEmptyOrder = "Filter order: empty; write a whole number such as 4";
constexpr const char* kEmptyRipple = "Pass-band ripple: empty; write decibels such as 1 or 0.5";
constexpr const char* kEmptyAttenuation =
    "Stop-band attenuation: empty; write decibels such as 60 or 40.5";
constexpr const char* kOddBp =
    "Sorry, a band-pass filter of lowpass and highpass halves takes even orders only: choose the "
    "band realisation \"sections\" or \"auto\" for an odd order";
constexpr const char* kOddBs =
    "Sorry, a band-stop filter of lowpass and highpass halves takes even orders only: choose the "
    "band realisation \"sections\" or \"auto\" for an odd order";
constexpr const char* kFormat =
    "Please choose an output format: KiCAD, KiCad 6+, LTspice, Textfile, SPICE netlist or Bill of "
    "materials";

struct Case {
  const char* name;
  std::function<void(ConvertedRequest&)> change;
  const char* expected;  // nullptr: accepted
};

class Sanitycheck : public ::testing::TestWithParam<Case> {};

TEST_P(Sanitycheck, AnswersTheFirstRefusalThatApplies) {
  ConvertedRequest r = soundRequest();
  GetParam().change(r);
  const StatusPair answer = sanitycheck(r);
  if (GetParam().expected) {
    EXPECT_EQ(answer, (StatusPair{-1, GetParam().expected}));
  } else {
    EXPECT_EQ(answer, (StatusPair{1, ""}));
  }
}

const std::string& cornerMessage() {
  static const std::string message = [] {
    ConvertedRequest r = soundRequest();
    r.lcorner = 2000;
    r.ucorner = 1000;
    return sanitycheck(r).message;
  }();
  return message;
}

TEST(SanitycheckCorner, RefusesWithItsOwnSentence) {
  EXPECT_FALSE(cornerMessage().empty());
  EXPECT_NE(cornerMessage().find("corner"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Sanitycheck,
    ::testing::Values(
        Case{"sound", [](auto&) {}, nullptr},
        Case{"absent_fc", [](auto& r) { r.fc.reset(); }, kEmptyCutoff},
        Case{"absent_stop_frequency", [](auto& r) { r.pAtt.reset(); }, kEmptyStop},
        Case{"absent_impedance", [](auto& r) { r.timp.reset(); }, kEmptyImpedance},
        Case{"absent_order", [](auto& r) { r.order.reset(); }, kEmptyOrder},
        Case{"first_absent_in_window_order", [](auto& r) { r.timp.reset(); r.fc.reset(); }, kEmptyCutoff},
        Case{"absent_beats_no_format",
             [](auto& r) {
               r.rip.reset();
               r.kicad = false;
             },
             kEmptyRipple},
        Case{"absent_beats_order", [](auto& r) { r.att.reset(); r.order = 0; }, kEmptyAttenuation},
        Case{"order_zero", [](auto& r) { r.order = 0; }, kOrder},
        Case{"order_negative", [](auto& r) { r.order = -2; }, kOrder},
        Case{"order_beats_corners",
             [](auto& r) {
               r.order = 0;
               r.lcorner = 5000;
             },
             kOrder},
        // Odd band designs are refused only where the halves are asked for.
        Case{"odd_bandpass_of_halves",
             [](auto& r) { r.order = 3; r.fclass = "bp"; r.bandForm = korvelin::BandForm::halves; }, kOddBp},
        Case{"odd_bandstop_of_halves",
             [](auto& r) { r.order = 3; r.fclass = "bs"; r.bandForm = korvelin::BandForm::halves; }, kOddBs},
        Case{"odd_bandpass_of_sections", [](auto& r) { r.order = 3; r.fclass = "bp"; }, nullptr},
        Case{"odd_bandstop_automatic", [](auto& r) { r.order = 3; r.fclass = "bs"; }, nullptr},
        Case{"odd_lumped_bandpass", [](auto& r) { r.order = 3; r.fclass = "bp"; r.ftopo = "lum"; },
             nullptr},
        Case{"odd_lumped_bandstop", [](auto& r) { r.order = 1; r.fclass = "bs"; r.ftopo = "lum"; },
             nullptr},
        Case{"odd_multiple_feedback_bandstop",
             [](auto& r) { r.order = 5; r.fclass = "bs"; r.ftopo = "mfb"; r.bandForm = korvelin::BandForm::halves; },
             kOddBs},
        Case{"odd_lowpass", [](auto& r) { r.order = 3; }, nullptr},
        Case{"odd_highpass", [](auto& r) { r.order = 3; r.fclass = "hp"; }, nullptr},
        Case{"odd_bandpass_beats_corners",
             [](auto& r) {
               r.order = 5;
               r.fclass = "bp";
               r.lcorner = 9000;
               r.bandForm = korvelin::BandForm::halves;
             },
             kOddBp},
        Case{"equal_corners", [](auto& r) { r.lcorner = 2000; }, nullptr},
        Case{"corners_beat_format",
             [](auto& r) {
               r.lcorner = 2000.5;
               r.kicad = false;
             },
             cornerMessage().c_str()},
        Case{"no_format", [](auto& r) { r.kicad = false; }, kFormat},
        Case{"only_text", [](auto& r) { r.kicad = false; r.ptxt = true; }, nullptr},
        Case{"only_ltspice", [](auto& r) { r.kicad = false; r.spice = true; }, nullptr},
        Case{"only_netlist", [](auto& r) { r.kicad = false; r.netlist = true; }, nullptr},
        Case{"only_kicad_six", [](auto& r) { r.kicad = false; r.kicadSch = true; }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SanitycheckBound, RefusesOrdersAboveTheLimitNamingIt) {
  ConvertedRequest r = soundRequest();
  r.order = kMaxOrder;
  EXPECT_EQ(sanitycheck(r).code, 1);
  r.order = kMaxOrder + 1;
  const StatusPair answer = sanitycheck(r);
  EXPECT_EQ(answer.code, -1);
  EXPECT_NE(answer.message.find("100"), std::string::npos);
  r.order = 1e300;
  EXPECT_EQ(sanitycheck(r), answer);
}

// An op-amp put into a request by hand is held to what the fields allow: a
// positive, finite gain-bandwidth and an open-loop gain from 0 dB (1 V/V) to
// kMaxOpenLoopDb.
struct OpAmpCase {
  const char* name;
  OpAmp opAmp;
  const char* field;  // the field the refusal names; nullptr: accepted
};

void PrintTo(const OpAmpCase& c, std::ostream* os) {
  *os << c.name << " (" << c.opAmp.gbwHz << " Hz, " << c.opAmp.a0 << " V/V)";
}

class SanitycheckOpAmp : public ::testing::TestWithParam<OpAmpCase> {};

TEST_P(SanitycheckOpAmp, ChecksTheNumbersAsTheFieldsDo) {
  ConvertedRequest r = soundRequest();
  r.opAmp = GetParam().opAmp;
  const StatusPair answer = sanitycheck(r);
  if (!GetParam().field) {
    EXPECT_EQ(answer, (StatusPair{1, ""}));
    return;
  }
  EXPECT_EQ(answer.code, -1);
  EXPECT_NE(answer.message.find(GetParam().field), std::string::npos) << answer.message;
}

const double kLargestGain = std::pow(10.0, kMaxOpenLoopDb / 20);

INSTANTIATE_TEST_SUITE_P(
    Table, SanitycheckOpAmp,
    ::testing::Values(
        OpAmpCase{"sound", {3e6, 1e5}, nullptr},
        OpAmpCase{"largest_gain", {3e6, kLargestGain}, nullptr},
        OpAmpCase{"unity_gain", {3e6, 1}, nullptr},
        OpAmpCase{"no_bandwidth", {0, 1e5}, "op-amp gain-bandwidth"},
        OpAmpCase{"negative_bandwidth", {-3e6, 1e5}, "op-amp gain-bandwidth"},
        OpAmpCase{"infinite_bandwidth", {INFINITY, 1e5}, "op-amp gain-bandwidth"},
        OpAmpCase{"nan_bandwidth", {NAN, 1e5}, "op-amp gain-bandwidth"},
        OpAmpCase{"gain_below_unity", {3e6, 0.5}, "op-amp open-loop gain"},
        OpAmpCase{"nan_gain", {3e6, NAN}, "op-amp open-loop gain"},
        OpAmpCase{"gain_above_limit", {3e6, kLargestGain * 1.001}, "op-amp open-loop gain"}),
    [](const auto& info) { return std::string(info.param.name); });

// The refusal of the typed op-amp fields comes after those of the other
// fields' values and before the output choice.
TEST(SanitycheckOpAmpRefusal, ComesAfterTheFieldsAndBeforeTheFormat) {
  ConvertedRequest r = soundRequest();
  r.opAmpRefusal = "the op-amp fields' refusal";
  r.kicad = false;
  EXPECT_EQ(sanitycheck(r), (StatusPair{-1, r.opAmpRefusal}));
  r.fc = -1;
  EXPECT_NE(sanitycheck(r).message, r.opAmpRefusal);
}

}  // namespace
}  // namespace korvelin
