// The bill of materials as text: RFC 4180 fields and one row per part of a
// circuit, whatever its values hold.
#include "createSchematics/detail/bom.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using korvelin::bom::bomText;
using korvelin::bom::csvField;
using korvelin::circuit::Circuit;
using korvelin::circuit::Kind;
using korvelin::circuit::Part;
using korvelin::SupplyKind;
using korvelin::SupplyNetwork;

struct FieldCase {
  const char* name;
  std::string text;
  std::string field;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class CsvField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvField, QuotedOnlyWhereRfc4180AsksIt) {
  EXPECT_EQ(csvField(GetParam().text), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CsvField,
    ::testing::Values(FieldCase{"Plain", "10.0k", "10.0k"}, FieldCase{"Empty", "", ""},
                      FieldCase{"MicroSign", "4.7\u00B5", "4.7\u00B5"},
                      FieldCase{"Blank", "a b", "a b"}, FieldCase{"Comma", "1,5k", "\"1,5k\""},
                      FieldCase{"Quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
                      FieldCase{"LoneQuote", "\"", "\"\"\"\""},
                      FieldCase{"LineFeed", "a\nb", "\"a\nb\""},
                      FieldCase{"CarriageReturn", "a\rb", "\"a\rb\""}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

Circuit activeCircuit() {
  Circuit c;
  c.sources.push_back({"V1", Kind::source, "DC 0 AC 1", {"SignalIn", "GND"}});
  c.parts = {{"R1", Kind::resistor, "10.0k", {"SignalIn", "S0_X"}, 0, 1},
             {"C1", Kind::capacitor, "1,5n", {"S0_X", "GND"}, 0, 2},
             {"U1", Kind::opAmp, "idealOpAmp", {"S0_X", "OutStage0", "OutStage0", "V+", "V-"}, 0},
             {"R3", Kind::resistor, "4\"7k", {"OutStage0", "S1_A"}, 1, 1},
             {"L2", Kind::inductor, "2.2m\r\n", {"S1_A", "OutStage1"}, 1, 2}};
  return c;
}

// Sources are left out; every part keeps its drawing order; fields with a
// comma, a quote or a line end are quoted; every line ends with CR LF.
TEST(BomText, OneQuotedRowPerPartOfAnActiveCircuit) {
  EXPECT_EQ(bomText(activeCircuit(), false, "E12"),
            "designator,value,series,kind,stage,footprint\r\n"
            "R1,10.0k,E12,resistor,1,\r\n"
            "C1,\"1,5n\",E12,capacitor,1,\r\n"
            "U1,idealOpAmp,,op-amp,1,\r\n"
            "R3,\"4\"\"7k\",E12,resistor,2,\r\n"
            "L2,\"2.2m\r\n\",E12,inductor,2,\r\n");
}

// A ladder is one stage; its source and load resistors keep the impedance
// typed, the elements take the series.
TEST(BomText, LadderPartsAreStageOneAndItsTerminationsExact) {
  Circuit c;
  c.parts = {{"R1", Kind::resistor, "50", {"SignalIn", "N1"}, 0, 0},
             {"C1", Kind::capacitor, "3.3\u00B5", {"N1", "GND"}, 0, 1},
             {"L1", Kind::inductor, "15.0m", {"N1", "N2"}, 0, 2},
             {"R2", Kind::resistor, "50", {"N2", "GND"}, 0, 3}};
  EXPECT_EQ(bomText(c, true, "E6"),
            "designator,value,series,kind,stage,footprint\r\n"
            "R1,50,exact,resistor,1,\r\n"
            "C1,3.3\u00B5,E6,capacitor,1,\r\n"
            "L1,15.0m,E6,inductor,1,\r\n"
            "R2,50,exact,resistor,1,\r\n");
}

// A single supply's reference and coupling parts stand in no stage and take
// E6 values, whatever the filter's series.
TEST(BomText, TheSupplyNetworkHasNoStageAndE6Values) {
  SupplyNetwork supply;
  supply.kind = SupplyKind::single;
  supply.volts = 5;
  supply.buffered = true;
  supply.coupled = true;
  supply.inputCoupling = 4.7e-6;
  supply.bias = supply.load = 100e3;
  supply.outputCoupling = 470e-9;
  Circuit c;
  c.parts = {{"R1", Kind::resistor, "10.0k", {"BiasIn", "S0_A"}, 0, 1}};
  for (const auto& part : korvelin::circuit::supplyParts(supply, "OutStage0")) c.parts.push_back(part);
  EXPECT_EQ(bomText(c, false, "E96"),
            "designator,value,series,kind,stage,footprint\r\n"
            "R1,10.0k,E96,resistor,1,\r\n"
            "RR1,100k,E6,resistor,,\r\n"
            "RR2,100k,E6,resistor,,\r\n"
            "CR1,10u,E6,capacitor,,\r\n"
            "UR1,idealOpAmp,,op-amp,,\r\n"
            "CC1,4.7u,E6,capacitor,,\r\n"
            "RB1,100k,E6,resistor,,\r\n"
            "CC2,470n,E6,capacitor,,\r\n"
            "RL1,100k,E6,resistor,,\r\n");
}

TEST(BomText, AnEmptyCircuitIsTheHeaderAlone) {
  EXPECT_EQ(bomText(Circuit{}, false, "exact"), "designator,value,series,kind,stage,footprint\r\n");
}

// With footprints every part's row ends with the one its KiCad symbol
// carries: by kind, in the size chosen.
TEST(BomText, EachPartEndsWithItsFootprint) {
  EXPECT_EQ(bomText(activeCircuit(), false, "E12", korvelin::Footprints::tht),
            "designator,value,series,kind,stage,footprint\r\n"
            "R1,10.0k,E12,resistor,1,Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal\r\n"
            "C1,\"1,5n\",E12,capacitor,1,Capacitor_THT:C_Rect_L7.0mm_W3.5mm_P5.00mm\r\n"
            "U1,idealOpAmp,,op-amp,1,Package_DIP:DIP-8_W7.62mm\r\n"
            "R3,\"4\"\"7k\",E12,resistor,2,Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal\r\n"
            "L2,\"2.2m\r\n\",E12,inductor,2,Inductor_THT:L_Radial_D7.0mm_P3.00mm\r\n");
  EXPECT_EQ(bomText(activeCircuit(), false, "E12", korvelin::Footprints::smd0603),
            "designator,value,series,kind,stage,footprint\r\n"
            "R1,10.0k,E12,resistor,1,Resistor_SMD:R_0603_1608Metric\r\n"
            "C1,\"1,5n\",E12,capacitor,1,Capacitor_SMD:C_0603_1608Metric\r\n"
            "U1,idealOpAmp,,op-amp,1,Package_SO:SOIC-8_3.9x4.9mm_P1.27mm\r\n"
            "R3,\"4\"\"7k\",E12,resistor,2,Resistor_SMD:R_0603_1608Metric\r\n"
            "L2,\"2.2m\r\n\",E12,inductor,2,Inductor_SMD:L_1210_3225Metric\r\n");
}

}  // namespace
