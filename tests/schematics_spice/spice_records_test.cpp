// LTspice record lines of single components, wires, junctions and labels.
#include "createSchematics/detail/spice_records.h"

#include <gtest/gtest.h>

#include "log_capture.h"

namespace {

using korvelin::create_spice_component;
using korvelin::spice_wireelement;
using korvelin::testing::LogCapture;

struct ComponentCase {
  const char* name;
  const char* value;
  int x, y, r;
  const char* record;
};

TEST(SpiceRecords, ComponentRecordsByKindAndTurn) {
  const ComponentCase cases[] = {
      {"R1", "10.0k", 0, 112, 0,
       "SYMBOL res 0 112 R90\nWINDOW 0 0 56 VBottom 2\nWINDOW 3 32 56 VTop 2\n"
       "SYMATTR InstName R1\nSYMATTR Value 10.0k\n"},
      {"R1", "10.0k", 0, 112, 1, "SYMBOL res 0 112 R0\nSYMATTR InstName R1\nSYMATTR Value 10.0k\n"},
      {"C12", "4.7n", -32, 224, 0,
       "SYMBOL cap -32 224 R90\nWINDOW 0 0 32 VBottom 2\nWINDOW 3 32 32 VTop 2\n"
       "SYMATTR InstName C12\nSYMATTR Value 4.7n\n"},
      {"C3", "1.0\u00B5", 224, 160, 1,
       "SYMBOL cap 224 160 R0\nSYMATTR InstName C3\nSYMATTR Value 1.0\u00B5\n"},
      {"L2", "3.3m", 64, -16, 0,
       "SYMBOL ind 64 -16 R90\nWINDOW 0 5 56 VBottom 2\nWINDOW 3 32 56 VTop 2\n"
       "SYMATTR InstName L2\nSYMATTR Value 3.3m\n"},
      {"L2", "3.3m", 64, -16, 7, "SYMBOL ind 64 -16 R0\nSYMATTR InstName L2\nSYMATTR Value 3.3m\n"},
      // The op-amp never turns and shows no value; the ground is a FLAG on net 0.
      {"U3", "ignored", 352, 112, 1,
       "SYMBOL Opamps\\UniversalOpamp2 352 112 R0\nSYMATTR InstName U3\n"},
      {"U1", "", -848, 608, 0, "SYMBOL Opamps\\UniversalOpamp2 -848 608 R0\nSYMATTR InstName U1\n"},
      {"P7", "", 240, 240, 0, "FLAG 240 240 0\n"},
      {"Pxyz", "1k", -128, 352, 1, "FLAG -128 352 0\n"},
      {"Q1", "1k", 0, 0, 0, ""},
      {"r1", "1k", 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(create_spice_component(c.name, c.value, c.x, c.y, c.r), c.record);
  }
}

// A design for a real op-amp: every op-amp becomes LTspice's generic op-amp,
// its anchor 64 higher so that its pins stay where they were, naming the
// model; nothing else of the sheet changes.
TEST(SpiceRecords, OpAmpsNameTheModelAsTheGenericOpAmp) {
  const std::string sheet = "Version 4\n" + *create_spice_component("U1", "", 352, 112, 0) +
                            *create_spice_component("R1", "10.0k", 0, 112, 1) +
                            *create_spice_component("U2", "", -848, 608, 0) + "FLAG 0 0 V+";
  EXPECT_EQ(korvelin::withSpiceOpAmpModel(sheet, "onePoleOpAmp", 2),
            "Version 4\n"
            "SYMBOL Opamps\\opamp2 352 48 R0\nSYMATTR InstName U1\nSYMATTR Value onePoleOpAmp\n"
            "SYMBOL res 0 112 R0\nSYMATTR InstName R1\nSYMATTR Value 10.0k\n"
            "SYMBOL Opamps\\opamp2 -848 544 R0\nSYMATTR InstName U2\nSYMATTR Value onePoleOpAmp\n"
            "FLAG 0 0 V+");
  EXPECT_THROW(korvelin::withSpiceOpAmpModel(sheet, "onePoleOpAmp", 1), std::logic_error);
}

// A directive of several lines is one text, its lines joined by "\n".
TEST(SpiceRecords, DirectiveJoinsItsLines) {
  EXPECT_EQ(korvelin::spiceDirective(-1760, 96, "* a model\n.SUBCKT m a b\nR1 a b 1\n.ends"),
            "TEXT -1760 96 Left 2 !* a model\\n.SUBCKT m a b\\nR1 a b 1\\n.ends\n");
}

TEST(SpiceRecords, ComponentWithoutNameYieldsNoResult) {
  LogCapture log;
  EXPECT_EQ(create_spice_component("", "1k", 0, 0, 0), std::nullopt);
  ASSERT_EQ(log.count(), 1u);
  EXPECT_EQ(log.countContaining("failed in create_spice_component"), 1u);
}

TEST(SpiceRecords, WiresLabelsAndJunctions) {
  EXPECT_EQ(spice_wireelement({-96, 128, -288, 128}, "", "wire"), "WIRE -96 128 -288 128\n");
  EXPECT_EQ(spice_wireelement({560, 624}, "OutStage3", "label"), "FLAG 560 624 OutStage3\n");
  EXPECT_EQ(spice_wireelement({352, 80}, "V+", "label"), "FLAG 352 80 V+\n");
  EXPECT_EQ(spice_wireelement({10, 20}, "", "junction"), "");
  EXPECT_EQ(spice_wireelement({}, "", "junction"), "");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(spice_wireelement({1, 2, 3, 4}, "", "bus"), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "unknown Element bus\n");
}

TEST(SpiceRecords, ElementWithWrongCoordinateCountYieldsNoResult) {
  LogCapture log;
  EXPECT_EQ(spice_wireelement({1, 2}, "", "wire"), std::nullopt);
  EXPECT_EQ(spice_wireelement({1, 2, 3}, "SignalIn", "label"), std::nullopt);
  EXPECT_EQ(log.count(), 2u);
  EXPECT_EQ(log.countContaining("strip_list_string"), 2u);
}

}  // namespace
