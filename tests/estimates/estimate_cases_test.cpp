// getN and getSatt with the window's defaults and the cases around them.
// The estimates describe the designed response, relative to its DC gain.
// Expected figures are worked out by hand from the textbook responses, e.g.
//   Butterworth lowpass, r = 10:  A(n) = 10 log10(1 + 10^(2n)): n = 2 gives 40.0004 -> 40,
//     n = 3 gives 60.000004, enough for 60 dB -> getN 3; n = 4 gives 80; n = 300 gives 6000;
//     n = 100 gives 2000, the most any accepted order reaches (3000 dB: refused)
//   Chebyshev I, ripple 1, n = 2 (pass band from the bottom of the ripple):
//     10 log10(1 + 0.2589 * 199^2) - 10 log10(1.2589) = 40.11 - 1 = 39.11 -> 39;
//     ripple 3: 10 log10(1 + 0.9953 * 199^2) - 3 = 42.96 -> 42
//   band-pass 1k..2k at 10k, n = 2: lowpass at 5 (27.97) plus highpass at 0.1 (0.0004) -> 27
//   highpass at 10 times its cutoff: pass band, 10 log10(1 + 10^-4) -> 0
//   Chebyshev II asked for 40 dB, n = 4: ws = cosh(acosh(100) / 4) = 2.012, T4(ws / 10) = 0.689,
//     10 log10(1 + 10^4 / 0.689^2) = 43.2 -> 43
//   Bessel delay, n = 2: theta(s) = s^2 + 3s + 3, |theta(10j)|^2 / 9 = 10309 / 9 -> 30.6 -> 30
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Backend/Backend.h"
#include "korvelin/log.h"

namespace {

using korvelin::StatusPair;

constexpr const char* kTooHigh =
    "Sorry, the engine can't handle such high numbers. You can still increase n on your own if "
    "you'd like";
constexpr const char* kStopBetween =
    "Please set the stop band frequency somewhere in between the lower and the upper corner "
    "frequency.";
constexpr const char* kStopAboveHighpass =
    "Please set the stop band frequency below the cutoff frequency.";
constexpr const char* kStopBelowLowpass =
    "Please set the stop band frequency above the cutoff frequency.";
constexpr const char* kStopInBand =
    "Please set the stop band frequency below the lower or above the upper corner frequency.";
constexpr const char* kOrderBelowOne = "Filter order: must be at least 1; write a whole number such as 4";
constexpr const char* kFractionalOrder =
    "Please choose a whole number as the order: a filter has no fractional order.";
constexpr const char* kAnyFailure = "";  // code -1 with some non-empty text of our own

enum Type { but, bes, ch1, ch2, ell, leg };
enum Class { lp, hp, bp, bs };

// The window's fields; the defaults are the window's own.
struct Fields {
  std::string fc = "1k", fs = "10k", third, rip = "1", lcorner = "1k", ucorner = "2k", att = "60";
  int bessel = 0;
};

struct Case {
  const char* name;
  bool order;  // true: getN (third = attenuation); false: getSatt (third = order)
  Type type;
  Class fclass;
  Fields fields;
  int code;
  const char* message;
};

Fields with(std::string third, std::string fs = "10k", std::string rip = "1",
            std::string fc = "1k") {
  Fields f;
  f.third = std::move(third);
  f.fs = std::move(fs);
  f.rip = std::move(rip);
  f.fc = std::move(fc);
  return f;
}

Fields besselDelay(Fields f) {
  f.bessel = 2;
  return f;
}

Fields attenuation(Fields f, std::string att) {
  f.att = std::move(att);
  return f;
}

const Fields N60 = with("60");
const Fields S2 = with("2");

const Case kCases[] = {
    {"getN lowpass Butterworth", true, but, lp, N60, 0, "3"},
    {"getN lowpass Bessel", true, bes, lp, N60, 0, "3"},
    {"getN lowpass Chebyshev I", true, ch1, lp, N60, 0, "3"},
    {"getN lowpass Chebyshev II", true, ch2, lp, N60, 0, "3"},
    {"getN lowpass elliptic", true, ell, lp, N60, 0, "3"},
    {"getN lowpass Legendre", true, leg, lp, N60, 0, "3"},
    {"getN lowpass Butterworth, 81 dB", true, but, lp, with("81"), 0, "5"},
    {"getN lowpass Butterworth, 80 dB", true, but, lp, with("80"), 0, "4"},
    {"getN highpass Butterworth", true, but, hp, N60, -1, kStopAboveHighpass},
    {"getN highpass Bessel", true, bes, hp, N60, -1, kStopAboveHighpass},
    {"getN highpass Chebyshev I", true, ch1, hp, N60, -1, kStopAboveHighpass},
    {"getN highpass Chebyshev II", true, ch2, hp, N60, -1, kStopAboveHighpass},
    {"getN highpass elliptic", true, ell, hp, N60, -1, kStopAboveHighpass},
    {"getN highpass Legendre", true, leg, hp, N60, -1, kStopAboveHighpass},
    {"getN highpass, stop below cutoff", true, ch1, hp, with("60", "1k", "1", "10k"), 0, "3"},
    {"getN highpass Butterworth, stop below", true, but, hp, with("60", "1k", "1", "10k"), 0, "3"},
    {"getN lowpass class, stop below cutoff", true, but, lp, with("60", "100"), -1,
     kStopBelowLowpass},
    // Band designs answer for the band transform: 1k to 2k maps 10 kHz to
    // W = 9.8, 1.5 kHz (band-stop) to W = 6 and 500 Hz to W = 3.5.
    {"getN bandpass, stop above the band", true, but, bp, N60, 0, "4"},
    {"getN bandpass elliptic, stop above", true, ell, bp, N60, 0, "3"},
    {"getN bandstop, stop above the band", true, but, bs, N60, -1, kStopBetween},
    {"getN bandstop Chebyshev II, stop above", true, ch2, bs, N60, -1, kStopBetween},
    {"getN bandstop, stop on upper corner", true, but, bs, with("60", "2k"), -1, kStopBetween},
    {"getN bandstop, stop inside the band", true, but, bs, with("60", "1.5k"), 0, "4"},
    {"getN bandpass, stop below the band", true, but, bp, with("60", "500"), 0, "6"},
    {"getN bandstop, stop below the band", true, but, bs, with("60", "500"), -1, kStopBetween},
    {"getN bandpass, stop inside the band", true, but, bp, with("60", "1.5k"), -1, kStopInBand},
    {"getN bandpass, stop on upper corner", true, but, bp, with("60", "2k"), -1, kStopInBand},
    {"getN attenuation 3001", true, but, lp, with("3001"), -1, kTooHigh},
    {"getN attenuation 3k", true, but, lp, with("3k"), -1,
     "No order up to 100 reaches 3000 dB at the stop-band frequency: the most this filter "
     "reaches there is 2000 dB, with order 100."},
    {"getN attenuation unreadable", true, but, lp, with("abc"), -1, kAnyFailure},
    {"getN Bessel delay out of reach", true, bes, lp, besselDelay(with("60")), -1,
     "No order up to 100 reaches 60 dB at the stop-band frequency: the most this filter "
     "reaches there is 41 dB, with order 5."},
    {"getSatt lowpass Butterworth", false, but, lp, S2, 0, "40"},
    {"getSatt lowpass Butterworth order 4", false, but, lp, with("4"), 0, "80"},
    {"getSatt lowpass Bessel", false, bes, lp, S2, 0, "40"},
    {"getSatt lowpass Chebyshev I", false, ch1, lp, S2, 0, "39"},
    {"getSatt lowpass Chebyshev II", false, ch2, lp, S2, 0, "40"},
    {"getSatt lowpass elliptic", false, ell, lp, S2, 0, "40"},
    {"getSatt lowpass Legendre", false, leg, lp, S2, 0, "40"},
    {"getSatt highpass Butterworth", false, but, hp, S2, -1, kStopAboveHighpass},
    {"getSatt highpass Bessel", false, bes, hp, S2, -1, kStopAboveHighpass},
    {"getSatt highpass Chebyshev I", false, ch1, hp, S2, -1, kStopAboveHighpass},
    {"getSatt bandpass Butterworth", false, but, bp, S2, 0, "39"},
    {"getSatt bandpass Bessel", false, bes, bp, S2, 0, "39"},
    {"getSatt bandpass Chebyshev I", false, ch1, bp, S2, 0, "38"},
    {"getSatt bandstop Butterworth", false, but, bs, S2, -1, kStopBetween},
    {"getSatt order 101", false, but, lp, with("101"), -1,
     "Sorry, orders above 100 are not supported: the order must lie between 1 and 100"},
    {"getSatt order 100", false, but, lp, with("100"), 0, "2000"},
    {"getSatt order 0 Butterworth", false, but, lp, with("0"), -1, kOrderBelowOne},
    {"getSatt order 0 Chebyshev I", false, ch1, lp, with("0"), -1, kOrderBelowOne},
    {"getSatt Chebyshev I ripple 3.1", false, ch1, lp, with("2", "10k", "3.1"), 0, "43"},
    {"getSatt Chebyshev I ripple 3", false, ch1, lp, with("2", "10k", "3"), 0, "42"},
    {"getSatt elliptic ripple 3.1", false, ell, lp, with("2", "10k", "3.1"), 0, "45"},
    {"getSatt fractional order", false, but, lp, with("2.5"), -1, kFractionalOrder},
    // Odd orders are band designs of sections like any other.
    {"getSatt odd band-pass order", false, but, bp, with("3"), 0, "59"},
    {"getSatt odd band-stop order", false, but, bs, with("5"), -1, kStopBetween},
    {"getSatt Legendre order 26", false, leg, lp, with("26"), -1,
     "Sorry, orders above 25 are not supported: the order must lie between 1 and 25"},
    {"getSatt Bessel delay", false, bes, lp, besselDelay(with("2")), 0, "30"},
    {"getSatt Chebyshev II, 40 dB asked", false, ch2, lp, attenuation(with("4"), "40"), 0, "43"},
    {"getSatt Chebyshev II, 2 dB asked", false, ch2, lp, attenuation(with("4"), "2"), -1,
     kAnyFailure},
    {"getSatt elliptic below its ripple", false, ell, lp, attenuation(with("4"), "0.5"), -1,
     kAnyFailure},
};

StatusPair run(const Case& c) {
  const Fields& f = c.fields;
  if (c.order)
    return korvelin::getN(f.fc, f.fs, f.third, c.type, c.fclass, f.rip, f.lcorner, f.ucorner,
                          f.bessel);
  return korvelin::getSatt(f.fc, f.fs, f.third, c.type, c.fclass, f.rip, f.lcorner, f.ucorner,
                           f.att, f.bessel);
}

TEST(EstimateCases, DefaultsAndLimitsGiveTheDocumentedAnswers) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const StatusPair got = run(c);
    EXPECT_EQ(got.code, c.code) << got.message;
    if (std::string_view(c.message).empty()) {
      EXPECT_FALSE(got.message.empty());
      EXPECT_NE(got.message, kStopBetween);
      EXPECT_NE(got.message, kTooHigh);
    } else {
      EXPECT_EQ(got.message, c.message);
    }
  }
}

// Counts the log records written while it lives.
struct LogCount {
  std::vector<std::string> records;
  LogCount() {
    korvelin::log::setObserver([this](const std::string& line) { records.push_back(line); });
  }
  ~LogCount() { korvelin::log::setObserver({}); }
};

TEST(EstimateCases, OnlyUnreadableEntriesLeaveLogRecords) {
  {
    LogCount log;
    EXPECT_EQ(korvelin::getN("1k", "1.5k", "60", 0, 2, "1", "1k", "2k").code,
              -1);  // inside the band
    EXPECT_EQ(korvelin::getSatt("1k", "10k", "0", 2, 0, "1", "1k", "2k", "60").code, -1);  // order 0
    EXPECT_EQ(korvelin::getN("1k", "10k", "3001", 0, 0, "1", "1k", "2k").code, -1);
    EXPECT_TRUE(log.records.empty());
  }
  {
    // The ripple is read and its failure logged by the conversion, but a
    // Butterworth design does not use it; the attenuation it does use fails the call.
    LogCount log;
    EXPECT_EQ(korvelin::getN("1k", "10k", "60", 0, 0, "x", "1k", "2k"), (StatusPair{0, "3"}));
    EXPECT_EQ(log.records.size(), 1u);
    EXPECT_EQ(korvelin::getN("1k", "10k", "sixty", 0, 0, "1", "1k", "2k").code, -1);
    EXPECT_EQ(log.records.size(), 2u);
  }
  {
    // Corners that do not read are not used by a lowpass.
    LogCount log;
    EXPECT_EQ(korvelin::getSatt("1k", "10k", "2", 0, 0, "1", "?", "?", "60"), (StatusPair{0, "40"}));
    EXPECT_EQ(log.records.size(), 2u);
  }
}

TEST(EstimateCases, IndicesOutsideTheCodeTablesFailWithAText) {
  for (auto [type, fclass] : {std::pair{6, 0}, {-1, 0}, {0, 4}, {0, -1}, {1000000, 1000000}}) {
    SCOPED_TRACE(std::to_string(type) + " " + std::to_string(fclass));
    for (const StatusPair& got :
         {korvelin::getN("1k", "10k", "60", type, fclass, "1", "1k", "2k"),
          korvelin::getSatt("1k", "10k", "2", type, fclass, "1", "1k", "2k", "60")}) {
      EXPECT_EQ(got.code, -1);
      EXPECT_FALSE(got.message.empty());
    }
  }
}

}  // namespace
