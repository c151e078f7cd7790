// The plain SPICE deck: values every simulator reads, and a deck that holds
// what "ngspice -b" needs to run it as it is.
#include <gtest/gtest.h>

#include "createSchematics/circuit.h"
#include "createSchematics/detail/spice_deck.h"

namespace {

using korvelin::circuit::Circuit;
using korvelin::circuit::Kind;
using korvelin::netlist::DeckInfo;
using korvelin::netlist::spiceDeck;
using korvelin::netlist::spiceValue;

struct ValueCase {
  const char* name;
  const char* table;
  const char* written;
};

class SpiceValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SpiceValue, IsWrittenAsSimulatorsReadIt) {
  EXPECT_EQ(spiceValue(GetParam().table), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpiceValue,
    ::testing::Values(ValueCase{"nano", "4.7n", "4.7n"}, ValueCase{"micro", "100.0\u00B5", "100.0u"},
                      ValueCase{"mega", "2.2Meg", "2.2Meg"}, ValueCase{"femto", "15.9f", "15.9f"},
                      ValueCase{"atto", "159.2a", "159.2e-18"}, ValueCase{"zepto", "3z", "3e-21"},
                      ValueCase{"yocto", "1.5y", "1.5e-24"}, ValueCase{"peta", "2.5P", "2.5e15"},
                      ValueCase{"exa", "7E", "7e18"}, ValueCase{"zetta", "1.0Z", "1.0e21"},
                      ValueCase{"yotta", "9Y", "9e24"}, ValueCase{"tera", "1.2T", "1.2T"},
                      ValueCase{"plain", "50", "50"}, ValueCase{"exponent", "1e-120", "1e-120"},
                      ValueCase{"lone_letter", "a", "a"}, ValueCase{"not_a_number", "xa", "xa"}),
    [](const auto& info) { return std::string(info.param.name); });

Circuit activeCircuit() {
  Circuit c;
  c.sources = {{"V1", Kind::source, "DC 0 AC 1", {"SignalIn", "GND"}},
               {"V2", Kind::source, "DC 15", {"V+", "GND"}},
               {"V3", Kind::source, "DC -15", {"V-", "GND"}}};
  c.parts = {{"R1", Kind::resistor, "10.0k", {"SignalIn", "S0_X"}},
             {"C1", Kind::capacitor, "159.2a", {"S0_X", "GND"}},
             {"U1", Kind::opAmp, "idealOpAmp", {"S0_X", "OutStage0", "OutStage0", "V+", "V-"}}};
  c.output = "OutStage0";
  return c;
}

TEST(SpiceDeck, HoldsTitleModelCircuitSweepAndControlBlock) {
  const std::string deck = spiceDeck(activeCircuit(), {"F: a test\ndeck", 1000, 2000});
  // The first line is the title, whatever it holds, on one line.
  EXPECT_EQ(deck.substr(0, deck.find('\n')), "F: a test deck");
  EXPECT_NE(deck.find("\n.SUBCKT idealOpAmp "), std::string::npos);
  EXPECT_NE(deck.find("\nV1 SignalIn 0 DC 0 AC 1\n"), std::string::npos);
  EXPECT_NE(deck.find("\nV3 V- 0 DC -15\n"), std::string::npos);
  EXPECT_NE(deck.find("\nC1 S0_X 0 159.2e-18\n"), std::string::npos);
  EXPECT_NE(deck.find("\nXU1 S0_X OutStage0 OutStage0 V+ V- idealOpAmp\n"), std::string::npos);
  EXPECT_NE(deck.find("\n.ac dec 100 10.0 200000.0\n"), std::string::npos);
  const std::string tail = ".control\nset nobreak\nrun\nprint vdb(OutStage0)\nquit\n.endc\n.end\n";
  ASSERT_GE(deck.size(), tail.size());
  EXPECT_EQ(deck.substr(deck.size() - tail.size()), tail);
}

TEST(SpiceDeck, LadderWithoutOpAmpsDefinesNoSubcircuit) {
  Circuit c;
  c.sources = {{"V1", Kind::source, "DC 0 AC 1", {"SignalIn", "GND"}}};
  c.parts = {{"R1", Kind::resistor, "50", {"SignalIn", "SignalOut"}},
             {"L1", Kind::inductor, "1.0m", {"SignalOut", "GND"}}};
  c.output = "SignalOut";
  const std::string deck = spiceDeck(c, {"L", 1e6, 1e6});
  EXPECT_EQ(deck.find(".SUBCKT"), std::string::npos);
  EXPECT_NE(deck.find("\nL1 SignalOut 0 1.0m\n"), std::string::npos);
  EXPECT_NE(deck.find("\n.ac dec 100 10000.0 100000000.0\n"), std::string::npos);
}

TEST(SpiceDeck, RefusesFrequenciesThatGiveNoSweep) {
  for (const auto& [low, high] : {std::pair{0.0, 1000.0}, {2000.0, 1000.0}, {-1.0, 1.0}})
    EXPECT_THROW(spiceDeck(activeCircuit(), {"F", low, high}), std::invalid_argument)
        << low << " " << high;
}

}  // namespace
