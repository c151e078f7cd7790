// getN and getSatt with the window's defaults and the cases around them.
// Expected figures are worked out by hand from the closed forms, e.g.
//   Butterworth getN lowpass: ln((10^6 - 1)/(10^0.3 - 1)) / (2 ln 10) = 3.0010  -> 4
//   Butterworth getN "3k":    ln((10^300 - 1)/(10^0.3 - 1)) / (2 ln 10) = 150.0004 -> 151
//   band-stop, stop 1.5k in 1k..2k: prototype stop 1.5k*1k/|2M - 2.25M| = 6,
//     13.8203 / (2 ln 6) = 3.857 -> 4
//   band-pass, stop 500 below 1k..2k: |0.25M - 2M| / (500*1k) = 3.5, 13.8203 / (2 ln 3.5) = 5.516
//   -> 6 getSatt Chebyshev I, ripple 3: eps^2 = 0.995262, acosh(1/eps) = 0.068953,
//     10 ln(1 + 0.995262*81*10*0.068953/2) = 33.60 -> 33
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
constexpr const char* kAnyFailure = "";  // code -1 with some non-empty text of our own

enum Type { but, bes, ch1, ch2, ell, leg };
enum Class { lp, hp, bp, bs };

// The window's fields; the defaults are the window's own.
struct Fields {
  std::string fc = "1k", fs = "10k", third, rip = "1", lcorner = "1k", ucorner = "2k";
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

const Fields N60 = with("60");
const Fields S2 = with("2");

const Case kCases[] = {
    {"getN lowpass Butterworth", true, but, lp, N60, 0, "4"},
    {"getN lowpass Bessel", true, bes, lp, N60, 0, "4"},
    {"getN lowpass Chebyshev I", true, ch1, lp, N60, 0, "3"},
    {"getN lowpass Chebyshev II", true, ch2, lp, N60, 0, "3"},
    {"getN lowpass elliptic", true, ell, lp, N60, 0, "3"},
    {"getN lowpass Legendre", true, leg, lp, N60, 0, "4"},
    {"getN highpass Butterworth", true, but, hp, N60, 0, "4"},
    {"getN highpass Bessel", true, bes, hp, N60, 0, "4"},
    {"getN highpass Chebyshev I", true, ch1, hp, N60, 0, "3"},
    {"getN highpass Chebyshev II", true, ch2, hp, N60, 0, "3"},
    {"getN highpass elliptic", true, ell, hp, N60, 0, "3"},
    {"getN highpass Legendre", true, leg, hp, N60, 0, "4"},
    {"getN highpass, stop below cutoff", true, ch1, hp, with("60", "1k", "1", "10k"), 0, "3"},
    {"getN lowpass class, stop below cutoff", true, but, lp, with("60", "100"), 0, "4"},
    {"getN bandpass, stop above the band", true, but, bp, N60, -1, kStopBetween},
    {"getN bandpass elliptic, stop above", true, ell, bp, N60, -1, kStopBetween},
    {"getN bandstop, stop above the band", true, but, bs, N60, -1, kStopBetween},
    {"getN bandstop Chebyshev II, stop above", true, ch2, bs, N60, -1, kStopBetween},
    {"getN bandstop, stop on upper corner", true, but, bs, with("60", "2k"), -1, kStopBetween},
    {"getN bandstop, stop inside the band", true, but, bs, with("60", "1.5k"), 0, "4"},
    {"getN bandpass, stop below the band", true, but, bp, with("60", "500"), 0, "6"},
    {"getN bandstop, stop below the band", true, but, bs, with("60", "500"), 0, "6"},
    {"getN bandpass, stop inside the band", true, but, bp, with("60", "1.5k"), -1, kAnyFailure},
    {"getN bandpass, stop on upper corner", true, but, bp, with("60", "2k"), -1, kAnyFailure},
    {"getN attenuation 3001", true, but, lp, with("3001"), -1, kTooHigh},
    {"getN attenuation 3k", true, but, lp, with("3k"), 0, "151"},
    {"getN attenuation unreadable", true, but, lp, with("abc"), -1, kAnyFailure},
    {"getSatt lowpass Butterworth", false, but, lp, S2, 0, "46"},
    {"getSatt lowpass Bessel", false, bes, lp, S2, 0, "33"},
    {"getSatt lowpass Chebyshev I", false, ch1, lp, S2, 0, "49"},
    {"getSatt lowpass Chebyshev II", false, ch2, lp, S2, 0, "46"},
    {"getSatt lowpass elliptic", false, ell, lp, S2, 0, "49"},
    {"getSatt lowpass Legendre", false, leg, lp, S2, 0, "46"},
    {"getSatt highpass Butterworth", false, but, hp, S2, 0, "0"},
    {"getSatt highpass Bessel", false, bes, hp, S2, 0, "-22"},
    {"getSatt highpass Chebyshev I", false, ch1, hp, S2, 0, "8"},
    {"getSatt bandpass Butterworth", false, but, bp, S2, 0, "32"},
    {"getSatt bandpass Bessel", false, bes, bp, S2, 0, "25"},
    {"getSatt bandpass Chebyshev I", false, ch1, bp, S2, 0, "42"},
    {"getSatt bandstop Butterworth", false, but, bs, S2, 0, "46"},
    {"getSatt order 301", false, but, lp, with("301"), -1, kTooHigh},
    {"getSatt order 300", false, but, lp, with("300"), 0, "6907"},
    {"getSatt order 0 Butterworth", false, but, lp, with("0"), 0, "6"},
    {"getSatt order 0 Chebyshev I", false, ch1, lp, with("0"), -1, kAnyFailure},
    {"getSatt Chebyshev I ripple 3.1", false, ch1, lp, with("2", "10k", "3.1"), -1, kAnyFailure},
    {"getSatt Chebyshev I ripple 3", false, ch1, lp, with("2", "10k", "3"), 0, "33"},
    {"getSatt elliptic ripple 3.1", false, ell, lp, with("2", "10k", "3.1"), -1, kAnyFailure},
    {"getSatt fractional order", false, but, lp, with("2.5"), 0, "57"},
};

StatusPair run(const Case& c) {
  const Fields& f = c.fields;
  if (c.order)
    return korvelin::getN(f.fc, f.fs, f.third, c.type, c.fclass, f.rip, f.lcorner, f.ucorner);
  return korvelin::getSatt(f.fc, f.fs, f.third, c.type, c.fclass, f.rip, f.lcorner, f.ucorner);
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
    EXPECT_EQ(korvelin::getSatt("1k", "10k", "0", 2, 0, "1", "1k", "2k").code, -1);  // 1/0
    EXPECT_EQ(korvelin::getN("1k", "10k", "3001", 0, 0, "1", "1k", "2k").code, -1);
    EXPECT_TRUE(log.records.empty());
  }
  {
    // The ripple is read and its failure logged by the conversion, but getN
    // does not use it; the attenuation it does use fails the call.
    LogCount log;
    EXPECT_EQ(korvelin::getN("1k", "10k", "60", 0, 0, "x", "1k", "2k"), (StatusPair{0, "4"}));
    EXPECT_EQ(log.records.size(), 1u);
    EXPECT_EQ(korvelin::getN("1k", "10k", "sixty", 0, 0, "1", "1k", "2k").code, -1);
    EXPECT_EQ(log.records.size(), 2u);
  }
  {
    // Corners that do not read are not used by a lowpass.
    LogCount log;
    EXPECT_EQ(korvelin::getSatt("1k", "10k", "2", 0, 0, "1", "?", "?"), (StatusPair{0, "46"}));
    EXPECT_EQ(log.records.size(), 2u);
  }
}

TEST(EstimateCases, IndicesOutsideTheCodeTablesFailWithAText) {
  for (auto [type, fclass] : {std::pair{6, 0}, {-1, 0}, {0, 4}, {0, -1}, {1000000, 1000000}}) {
    SCOPED_TRACE(std::to_string(type) + " " + std::to_string(fclass));
    for (const StatusPair& got :
         {korvelin::getN("1k", "10k", "60", type, fclass, "1", "1k", "2k"),
          korvelin::getSatt("1k", "10k", "2", type, fclass, "1", "1k", "2k")}) {
      EXPECT_EQ(got.code, -1);
      EXPECT_FALSE(got.message.empty());
    }
  }
}

}  // namespace
