// Request checks: each refusal, and which one wins when several apply.
#include <gtest/gtest.h>

#include <functional>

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

constexpr const char* kFillOut = "Please fill out all Entry fields.\n";
constexpr const char* kOrder = "Please choose a order grater than 0";
constexpr const char* kOddBp =
    "Sorry, a band-pass filter of lowpass and highpass halves takes even orders only: choose the "
    "band realisation \"sections\" or \"auto\" for an odd order";
constexpr const char* kOddBs =
    "Sorry, a band-stop filter of lowpass and highpass halves takes even orders only: choose the "
    "band realisation \"sections\" or \"auto\" for an odd order";
constexpr const char* kFormat = "Please choose a output format";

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
        Case{"absent_fc", [](auto& r) { r.fc.reset(); }, kFillOut},
        Case{"absent_stop_frequency", [](auto& r) { r.pAtt.reset(); }, kFillOut},
        Case{"absent_impedance", [](auto& r) { r.timp.reset(); }, kFillOut},
        Case{"absent_order", [](auto& r) { r.order.reset(); }, kFillOut},
        Case{"absent_beats_no_format",
             [](auto& r) {
               r.rip.reset();
               r.kicad = false;
             },
             kFillOut},
        Case{"absent_beats_order", [](auto& r) { r.att.reset(); r.order = 0; }, kFillOut},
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

}  // namespace
}  // namespace korvelin
