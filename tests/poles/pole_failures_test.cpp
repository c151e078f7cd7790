// Failures yield no result and exactly one CRITICAL record with the
// operation's context phrase.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Backend/poles.h"
#include "korvelin/log.h"

namespace {

struct RecordCounter {
  std::vector<std::string> records;
  RecordCounter() {
    korvelin::log::setObserver([this](const std::string& line) { records.push_back(line); });
  }
  ~RecordCounter() { korvelin::log::setObserver({}); }
};

struct FailureCase {
  std::string name;
  std::function<bool()> yieldsResult;
  std::string context;
};

TEST(PoleFailures, OneCriticalRecordAndNoResult) {
  using namespace korvelin;
  const std::vector<FailureCase> cases = {
      {"ripple 0", [] { return chebI_poles(4, 0).has_value(); }, "failed in chebI_poles"},
      {"ripple below 0", [] { return chebI_poles(3, -1).has_value(); }, "failed in chebI_poles"},
      {"attenuation 3 dB", [] { return chebII_poles(4, 3).has_value(); }, "failed in chebI_poles"},
      {"attenuation 0 dB", [] { return chebII_poles(5, 0).has_value(); }, "failed in chebI_poles"},
      {"elliptic attenuation below ripple", [] { return ellip_poles(4, 3, 2).has_value(); },
       "failed in ellip_poles"},
      {"elliptic ripple 0", [] { return ellip_poles(3, 0, 60).has_value(); }, "failed in ellip_poles"},
      {"unknown Bessel normalisation", [] { return bessel_poles(4, "group").has_value(); },
       "failed in bessel_poles"},
      {"Butterworth order 0", [] { return butter_poles(0).has_value(); }, "failed in butter_poles"},
      {"Bessel order -3", [] { return bessel_poles(-3, "mag").has_value(); }, "failed in bessel_poles"},
      {"no pole set", [] { return getQs(std::nullopt).has_value(); }, "failed in getQs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordCounter counter;
    EXPECT_FALSE(c.yieldsResult());
    ASSERT_EQ(counter.records.size(), 1u);
    EXPECT_EQ(counter.records[0].rfind("CRITICAL:root:" + c.context, 0), 0u) << counter.records[0];
  }
}

TEST(PoleFailures, ChebyshevIIJustAboveTheHalfPowerAttenuationWorks) {
  RecordCounter counter;
  const auto r = korvelin::chebII_poles(4, 3.0104);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->poles.size(), 2u);
  EXPECT_TRUE(counter.records.empty());
}

}  // namespace
