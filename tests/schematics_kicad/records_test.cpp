// KiCad records: component records byte for byte, the running stamp, and the
// wire, junction and label records.
#include <gtest/gtest.h>

#include "createSchematics/detail/kicad_records.h"
#include "log_capture.h"

namespace korvelin {
namespace {

std::string component(const std::string& name, const std::string& value, int x, int y, int r) {
  const auto text = create_eeschema_component(name, value, x, y, r);
  EXPECT_TRUE(text.has_value()) << name;
  return text.value_or("");
}

// The line of `text` that starts with `prefix`, or "" when there is none.
std::string lineStarting(const std::string& text, const std::string& prefix) {
  for (std::size_t at = 0; at < text.size();) {
    const auto end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    if (line.rfind(prefix, 0) == 0) return line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return "";
}

TEST(KicadComponentRecord, ResistorExampleByteForByte) {
  uid = 0;
  EXPECT_EQ(component("R1", "10.0k", 2350, 1900, 0),
            "$Comp\n"
            "L Device:R R1\n"
            "U 1 1 00000000\n"
            "P 2350 1900\n"
            "F 0 \"R1\" V 2550 1900 50  0000 C CNN\n"
            "F 1 \"10.0k\" V 2450 1900 50  0000 C CNN\n"
            "F 2 \"\" V 2350 1900 50  0001 C CNN\n"
            "F 3 \"~\" H 2350 1900 50  0001 C CNN\n"
            "F 4 \"R\" H 2350 1900 50  0001 C CNN \"Spice_Primitive\"\n"
            "F 5 \"10.0k\" H 2350 1900 50  0001 C CNN \"Spice_Model\"\n"
            "F 6 \"Y\" H 2350 1900 50  0001 C CNN \"Spice_Netlist_Enabled\"\n"
            " 1    2350 1900\n"
            " 0    -1    -1    0\n"
            "$EndComp\n");
}

TEST(KicadComponentRecord, GroundExampleByteForByte) {
  uid = 5;
  EXPECT_EQ(component("P1", "", 3800, 2600, 0),
            "$Comp\n"
            "L power:GND #PWR01\n"
            "U 1 1 00000005\n"
            "P 3800 2600\n"
            "F 0 \"#PWR01\" H 3800 2600 50  0001 C CNN\n"
            "F 1 \"\" H 3800 2450 50  0000 C CNN\n"
            "F 2 \"\" V 3800 2600 50  0001 C CNN\n"
            "F 3 \"~\" H 3800 2600 50  0001 C CNN\n"
            " 1    3800 2600\n"
            " 1     0     0    -1\n"
            "$EndComp\n");
}

TEST(KicadComponentRecord, StampCountsEveryRecordInLowercaseHex) {
  uid = 0;
  for (int i = 0; i < 16; ++i) component("R" + std::to_string(i + 1), "1k", 0, 0, 0);
  EXPECT_EQ(lineStarting(component("C17", "1n", 0, 0, 1), "U 1 1"), "U 1 1 00000010");
  uid = 26;
  EXPECT_EQ(lineStarting(component("U2", "", 0, 0, 0), "U 1 1"), "U 1 1 0000001a");
  EXPECT_EQ(uid, 27u);
  uid = 0xfffffffful;  // the stamp grows past eight digits instead of wrapping
  EXPECT_EQ(lineStarting(component("P1", "", 0, 0, 0), "U 1 1"), "U 1 1 ffffffff");
  EXPECT_EQ(lineStarting(component("P1", "", 0, 0, 0), "U 1 1"), "U 1 1 100000000");
}

struct LayoutCase {
  std::string name, value;
  int x, y, r;
  std::string symbol, field0, field1, matrix;
  int spiceFields;  // number of F lines beyond field 3
};

TEST(KicadComponentRecord, FieldLayoutsAndMatricesByKindAndRotation) {
  const std::vector<LayoutCase> cases = {
      {"C3", "4.7n", 3800, 2350, 1, "L Device:C C3", "F 0 \"C3\" H 3700 2300 50  0000 R CNN",
       "F 1 \"4.7n\" H 3700 2400 50  0000 R CNN", " -1    0    0    1", 3},
      {"C2", "1n", 1000, 500, 0, "L Device:C C2", "F 0 \"C2\" V 1250 500 50  0000 C CNN",
       "F 1 \"1n\" V 1150 500 50  0000 C CNN", " 0    -1    -1    0", 3},
      {"R7", "2.2k", 1000, 500, 1, "L Device:R R7", "F 0 \"R7\" H 950 450 50  0000 R CNN",
       "F 1 \"2.2k\" H 950 550 50  0000 R CNN", " -1    0    0    1", 3},
      {"U2", "", 4350, 1800, 0, "L Simulation_SPICE:OPAMP U2",
       "F 0 \"U2\" H 4500 1700 50  0000 C CNN", "F 1 \"\" H 4350 1800 50  0000 C CNN",
       " 1     0     0    1", 4},
      {"U9", "", 100, 200, 1, "L Simulation_SPICE:OPAMP U9", "F 0 \"U9\" H 250 100 50  0000 R CNN",
       "F 1 \"\" H 100 200 50  0000 R CNN", " 1     0     0    -1", 4},
      {"P12", "", 100, 200, 1, "L power:GND #PWR012", "F 0 \"#PWR012\" H 100 200 50  0001 R CNN",
       "F 1 \"\" H 100 50 50  0000 R CNN", " 1     0     0    1", 0},
      {"L4", "1.5m", 600, 700, 0, "L Device:L L4", "F 0 \"L4\" V 800 700 50  0000 C CNN",
       "F 1 \"1.5m\" V 700 700 50  0000 C CNN", " 0    -1    -1    0", 3},
      {"X1", "v", 600, 700, 0, "L Device:X X1", "F 0 \"X1\" V 800 700 50  0000 C CNN",
       "F 1 \"v\" V 700 700 50  0000 C CNN", " 0    -1    -1    0", 0},
  };
  for (const auto& c : cases) {
    const std::string text = component(c.name, c.value, c.x, c.y, c.r);
    EXPECT_EQ(lineStarting(text, "L "), c.symbol) << c.name;
    EXPECT_EQ(lineStarting(text, "F 0 "), c.field0) << c.name;
    EXPECT_EQ(lineStarting(text, "F 1 "), c.field1) << c.name;
    const auto end = text.rfind("\n$EndComp\n");
    const auto start = text.rfind('\n', end - 1) + 1;
    EXPECT_EQ(text.substr(start, end - start), c.matrix) << c.name;
    int extra = 0;
    for (const char* f : {"F 4 ", "F 5 ", "F 6 ", "F 7 ", "F 8 "})
      extra += !lineStarting(text, f).empty();
    EXPECT_EQ(extra, c.spiceFields) << c.name;
  }
}

TEST(KicadComponentRecord, SpiceFieldsNameTheModelFileAndTheValue) {
  const std::string opamp = component("U2", "", 4350, 1800, 0);
  EXPECT_EQ(lineStarting(opamp, "F 4 "),
            "F 4 \"X\" H 4350 1800 50  0001 C CNN \"Spice_Primitive\"");
  EXPECT_EQ(lineStarting(opamp, "F 5 "),
            "F 5 \"idealOpAmp\" H 4350 1800 50  0001 C CNN \"Spice_Model\"");
  EXPECT_EQ(lineStarting(opamp, "F 6 "),
            "F 6 \"Y\" H 4350 1800 50  0001 C CNN \"Spice_Netlist_Enabled\"");
  EXPECT_EQ(lineStarting(opamp, "F 7 "),
            "F 7 \"idealOpAmp.lib\" H 4350 1800 50  0001 C CNN \"Spice_Lib_File\"");
  const std::string coil = component("L1", "3.3\xb5", 10, 20, 1);  // the micro sign as one byte
  EXPECT_EQ(lineStarting(coil, "F 4 "), "F 4 \"L\" H 10 20 50  0001 C CNN \"Spice_Primitive\"");
  EXPECT_EQ(lineStarting(coil, "F 5 "), "F 5 \"3.3\xb5\" H 10 20 50  0001 C CNN \"Spice_Model\"");
}

// A design for a real op-amp: every op-amp names the other model and its
// file, nothing else of the sheet changes, and a sheet with other op-amps
// than the design has is no sheet of that design.
TEST(KicadOpAmpModel, EveryOpAmpNamesTheModelAndNothingElseChanges) {
  const std::string sheet = component("U1", "", 4350, 1800, 0) +
                            component("R1", "idealOpAmp", 0, 0, 0) +
                            component("U2", "", 8700, 1800, 0) + "$EndSCHEMATC";
  const std::string named = withEeschemaOpAmpModel(sheet, "onePoleOpAmp", "onePoleOpAmp.lib", 2);
  std::string expected = sheet;
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"\"idealOpAmp.lib\" H 4350",
                                                                     "\"onePoleOpAmp.lib\" H 4350"},
                                 {"\"idealOpAmp.lib\" H 8700", "\"onePoleOpAmp.lib\" H 8700"},
                                 {"\"idealOpAmp\" H 4350", "\"onePoleOpAmp\" H 4350"},
                                 {"\"idealOpAmp\" H 8700", "\"onePoleOpAmp\" H 8700"}}) {
    const auto at = expected.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    expected.replace(at, from.size(), to);
  }
  EXPECT_EQ(named, expected);
  for (const std::size_t opAmps : {1, 3})
    EXPECT_THROW(withEeschemaOpAmpModel(sheet, "onePoleOpAmp", "onePoleOpAmp.lib", opAmps),
                 std::logic_error)
        << opAmps;
}

TEST(KicadComponentRecord, EmptyNameFailsBeforeTheCounterMoves) {
  testing::LogCapture log;
  const auto before = uid;
  EXPECT_FALSE(create_eeschema_component("", "1k", 0, 0, 0).has_value());
  EXPECT_EQ(uid, before);
  EXPECT_EQ(log.count(), 1u);
  EXPECT_EQ(log.countContaining("failed in create_eeschema_component"), 1u);
}

TEST(KicadWireRecords, WireJunctionAndLabel) {
  EXPECT_EQ(draw_wireelement({{2500, 1900, 2850, 1900}, {}}, "wire", "eeschema"),
            "Wire Wire Line\n  2500 1900 2850 1900\n");
  EXPECT_EQ(draw_wireelement({{2850, 1900}, {}}, "junction", "eeschema"),
            "Connection ~ 2850 1900\n");
  EXPECT_EQ(draw_wireelement({{900, 1900}, "SignalIn"}, "label", "eeschema"),
            "Text Label 900 1900 0    50   ~ 0\nSignalIn\n");
  EXPECT_EQ(draw_wireelement({{-5, 0}, "OutStage12"}, "label", "eeschema"),
            "Text Label -5 0 0    50   ~ 0\nOutStage12\n");
}

TEST(DrawWireElement, SpiceAppWritesTheLtspiceRecords) {
  EXPECT_EQ(draw_wireelement({{-96, 128, -288, 128}, {}}, "wire", "spice"),
            "WIRE -96 128 -288 128\n");
  EXPECT_EQ(draw_wireelement({{16, 32}, "V+"}, "label", "spice"), "FLAG 16 32 V+\n");
  EXPECT_EQ(draw_wireelement({{16, 32}, {}}, "junction", "spice"), "");
}

TEST(KicadWireRecords, UnknownAppOrElementSaysSoAndWritesNothing) {
  testing::LogCapture log;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(draw_wireelement({{1, 2, 3, 4}, {}}, "wire", "gschem"), "");
  EXPECT_EQ(draw_wireelement({{1, 2}, {}}, "bus", "eeschema"), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "unknown App\nunknown Element bus\n");
  EXPECT_EQ(log.count(), 0u);
}

TEST(KicadWireRecords, WrongCoordinateCountFailsWithOneRecord) {
  testing::LogCapture log;
  EXPECT_FALSE(draw_wireelement({{1, 2, 3}, {}}, "wire", "eeschema").has_value());
  EXPECT_FALSE(draw_wireelement({{1, 2, 3, 4}, "x"}, "label", "eeschema").has_value());
  EXPECT_EQ(log.countContaining("strip_list_string"), 2u);
}

TEST(StripListString, NumbersAndTexts) {
  EXPECT_EQ(strip_list_string(std::vector<int>{2500, 1900, 2850, 1900}), "2500 1900 2850 1900");
  EXPECT_EQ(strip_list_string(std::vector<int>{-7}), "-7");
  EXPECT_EQ(strip_list_string(std::vector<int>{}), "");
  EXPECT_EQ(strip_list_string(std::string("[900, 1900, 'V+']")), "900 1900 'V+'");
}

}  // namespace
}  // namespace korvelin
