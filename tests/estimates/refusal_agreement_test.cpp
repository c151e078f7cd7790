// One request, one answer: what the design refuses, the estimates refuse
// with the same words, and the other way round.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Backend/Backend.h"

namespace {

using korvelin::DesignRequest;
using korvelin::StatusPair;

// Each case applies its change to a default request with ptxt set, and expects every path it
// checks to answer status -1 with exactly this message, word for word.
struct RefusalCase {
  const char* name;
  std::function<void(DesignRequest&)> change;
  bool orderReadsIt;  // the order estimate has no order field to refuse
  std::string message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints only the case name in
// failure output, rather than the raw bytes of the struct.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Only the answer of designValues is compared, so the design and both estimates are held to the
// same StatusPair.
StatusPair design(const DesignRequest& r) { return korvelin::designValues(r).answer; }
// getN is not passed r.order, so cases that only spoil the order cannot reach it; this is what
// orderReadsIt records.
StatusPair order(const DesignRequest& r) {
  return korvelin::getN(r.fc, r.fs, r.att, r.ftype, r.fclass, r.rip, r.lcorner, r.ucorner, r.op,
                        r.bandForm);
}
// getSatt takes both the order and the attenuation, so it is checked against every case.
StatusPair attenuation(const DesignRequest& r) {
  return korvelin::getSatt(r.fc, r.fs, r.order, r.ftype, r.fclass, r.rip, r.lcorner, r.ucorner,
                           r.att, r.op, r.bandForm);
}

class RefusedAlike : public ::testing::TestWithParam<RefusalCase> {};

// The design and the attenuation estimate are checked for every case; the order estimate only when
// the changed field is one it reads.
TEST_P(RefusedAlike, ByTheDesignAndBothEstimates) {
  DesignRequest r;
  r.ptxt = true;
  GetParam().change(r);
  const StatusPair refused{-1, GetParam().message};
  EXPECT_EQ(design(r), refused);
  EXPECT_EQ(attenuation(r), refused);
  if (GetParam().orderReadsIt) {
    EXPECT_EQ(order(r), refused);
  }
}

// The last argument names each instance after its case, so case names must stay distinct and
// consist of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Requests, RefusedAlike,
    ::testing::Values(
        RefusalCase{"FractionalOrder", [](DesignRequest& r) { r.order = "2.5"; }, false,
                    "Please choose a whole number as the order: a filter has no fractional order."},
        RefusalCase{"OrderAboveTheLimit", [](DesignRequest& r) { r.order = "1000"; }, false,
                    "Sorry, orders above 100 are not supported: the order must lie between 1 and "
                    "100"},
        RefusalCase{"LegendreAboveItsLimit",
                    [](DesignRequest& r) {
                      // Order 26 is refused with ftype 5 although it lies below the limit of 100
                      // that OrderAboveTheLimit shows for the default ftype.
                      r.ftype = 5;
                      r.order = "26";
                    },
                    false,
                    "Sorry, orders above 25 are not supported: the order must lie between 1 and "
                    "25"},
        RefusalCase{"NegativeAttenuation",
                    [](DesignRequest& r) {
                      // The order estimate reads att, so this case expects it to refuse with the
                      // same words.
                      r.ftype = 3;
                      r.att = "-5";
                    },
                    true,
                    "Stop-band attenuation: must be a positive, finite number; write decibels such "
                    "as 60 or 40.5"},
        RefusalCase{"ZeroRipple",
                    [](DesignRequest& r) {
                      r.ftype = 2;
                      r.rip = "0";
                    },
                    true,
                    "Pass-band ripple: must be a positive, finite number; write decibels such as 1 "
                    "or 0.5"},
        RefusalCase{"UnreadableCutoff", [](DesignRequest& r) { r.fc = "1,5k"; }, true,
                    "Cutoff frequency: \"1,5k\" is not a number; write 1.5k, 4n7 or 1e3"},
        RefusalCase{"EmptyStopFrequency", [](DesignRequest& r) { r.fs = ""; }, true,
                    "Stop-band frequency: empty; write 1.5k, 4n7 or 1e3"},
        RefusalCase{"UnreadableOrder", [](DesignRequest& r) { r.order = "abc"; }, false,
                    "Filter order: \"abc\" is not a number; write a whole number such as 4"},
        RefusalCase{"OrderZero", [](DesignRequest& r) { r.order = "0"; }, false,
                    "Filter order: must be at least 1; write a whole number such as 4"},
        RefusalCase{"NegativeCutoff", [](DesignRequest& r) { r.fc = "-1k"; }, true,
                    "Cutoff frequency: must be a positive, finite number; write 1.5k, 4n7 or 1e3"},
        RefusalCase{"OddBandPassOfHalves",
                    [](DesignRequest& r) {
                      // The odd order 3 with BandForm::halves is what gets refused; the order
                      // estimate is skipped because getN is not given the order.
                      r.fclass = 2;
                      r.order = "3";
                      r.fs = "100";
                      r.bandForm = korvelin::BandForm::halves;
                    },
                    false,
                    "Sorry, a band-pass filter of lowpass and highpass halves takes even orders "
                    "only: choose the band realisation \"sections\" or \"auto\" for an odd order"},
        RefusalCase{"CornersReversed",
                    [](DesignRequest& r) {
                      // Both corners reach getN, so a reversed pair has to be refused by all three
                      // paths.
                      r.fclass = 2;
                      r.lcorner = "2k";
                      r.ucorner = "1k";
                    },
                    true,
                    "Please choose a lower corner frequency that is not above the upper corner "
                    "frequency"}),
    [](const auto& info) { return std::string(info.param.name); });

// A stop-band frequency on the pass side is refused by both estimates alike;
// the attenuation may still be asked at the edge itself.
TEST(StopBandFrequency, OnThePassSideRefusedByBothEstimates) {
  // The default request is a lowpass with a 1 kHz cutoff; only fs is changed here.
  DesignRequest r;
  r.fs = "500";  // below the 1 kHz cutoff of a lowpass
  const StatusPair refused{-1, "Please set the stop band frequency above the cutoff frequency."};
  EXPECT_EQ(order(r), refused);
  EXPECT_EQ(attenuation(r), refused);
  // A stop frequency equal to the cutoff is no longer refused by the attenuation estimate, which
  // returns status 0 and the loss at that point.
  r.fs = "1k";
  EXPECT_EQ(attenuation(r), (StatusPair{0, "3"}));  // Butterworth: 3 dB at its cutoff
}

// Where no order reaches the attenuation, the answer names the order that
// comes closest, judged before rounding to whole decibels.
TEST(Unreachable, NamesTheOrderThatReachesTheMost) {
  // With the stop edge only 0.0001k above the 1k cutoff, even order 100 gets to about 3 dB, far
  // short of the 200 dB asked, so the refusal names that best order and its loss.
  const auto answer = korvelin::getN("1k", "1.0001k", "200", 0, 0, "1", "1k", "2k");
  EXPECT_EQ(answer, (StatusPair{-1, "No order up to 100 reaches 200 dB at the stop-band frequency: "
                                    "the most this filter reaches there is 3 dB, with order 100."}));
}

}  // namespace
