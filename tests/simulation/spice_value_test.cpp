// Component texts as the schematics write them, turned into simulator values.
#include <gtest/gtest.h>

#include "spice_value.h"

namespace {

TEST(SpiceValue, KeepsWhatTheSimulatorReadsAndRewritesTheRest) {
  const std::pair<const char*, const char*> table[] = {
      {"10.0k", "10.0k"},      {"14.704n", "14.704n"}, {"2.2Meg", "2.2Meg"},
      {"1.5\u00B5", "1.5u"},   {"1.5u", "1.5u"},       {"470.0p", "470.0p"},
      {"3.3m", "3.3m"},        {"1.0G", "1.0G"},       {"2.0T", "2.0T"},
      {"4.7f", "4.7f"},        {"3.3P", "3.3e15"},     {"1.2a", "1.2e-18"},
      {"66", "66"},            {"0", "0"},             {"1e-05", "1e-05"},
      {"1.2345678901234e-08", "1.2345678901234e-08"},  {"-15", "-15"},
  };
  for (const auto& [written, spice] : table) EXPECT_EQ(simulation::spiceValue(written), spice) << written;
}

TEST(SpiceValue, RefusesTextThatIsNoValue) {
  for (const char* text : {"", "k", "Meg", "10kk", "ten", "1.0M"})
    EXPECT_THROW(simulation::spiceValue(text), std::invalid_argument) << text;
}

}  // namespace
