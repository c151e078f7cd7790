// Values that would need a prefix below femto: a 100 GHz Sallen-Key lowpass
// with 10 kohm resistors has capacitors of about a hundred attofarads. Both
// schematics write them in exponent form, the report keeps its prefixes, and
// ngspice, reading the values exactly as written, puts the -3 dB point on
// the design frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "ngspice_run.h"
#include "run_program.h"
#include "scratch_folder.h"
#include "spice_circuit.h"

namespace {

using namespace simulation;
namespace fs = std::filesystem;

constexpr double kDesignHz = 1e11;

// The capacitor values a file writes, each as its whole value text.
std::vector<std::string> capacitorValues(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> values;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
    values.push_back((*it)[1]);
  return values;
}

double gainAt(const Trace& trace, double hz) {
  for (std::size_t i = 0; i < trace.hz.size(); ++i)
    if (std::abs(trace.hz[i] / hz - 1) < 1e-9) return trace.gain[i];
  throw std::runtime_error("no point at " + std::to_string(hz) + " Hz");
}

TEST(FarPrefixValues, SubFemtoCapacitorsAreWrittenInExponentFormAndSimulateAsDesigned) {
  schematics_test::ScratchFolder folder;
  const auto r = korvelin::testing::runProgram(
      KORVELIN_CLI, {"design", "--fc", "100G", "--resistor", "10k", "--kicad", "--ltspice",
                     "--text", "--out", folder.str(), "--name", "Far"},
      folder.str());
  ASSERT_TRUE(fs::exists(folder.path() / "Far.sch")) << r.out << r.err;
  const std::string sch = schematics_test::readFile(folder.path() / "Far.sch");
  const std::string asc = schematics_test::readFile(folder.path() / "Far.asc");
  const std::string report = schematics_test::readFile(folder.path() / "Far.txt");

  // Shown value and simulator field of each KiCad capacitor; each LTspice one.
  const std::regex kicadCap(R"re(L Device:C C\d+\n(?:.*\n){3}F 1 "([^"]*)")re");
  const std::regex ascCap(R"(SYMATTR InstName C\d+\nSYMATTR Value (.*)\n)");
  const std::regex exponentForm(R"(\d+(\.\d+)?e-1[78])");
  const auto shown = capacitorValues(sch, kicadCap);
  const auto drawn = capacitorValues(asc, ascCap);
  ASSERT_EQ(shown.size(), 2u);
  ASSERT_EQ(drawn.size(), 2u);
  for (const auto& value : shown) {
    EXPECT_TRUE(std::regex_match(value, exponentForm)) << value;
    EXPECT_NE(sch.find("F 5 \"" + value + "\""), std::string::npos) << value;
  }
  for (const auto& value : drawn) EXPECT_TRUE(std::regex_match(value, exponentForm)) << value;
  EXPECT_EQ(sch.find("a\" H"), std::string::npos);  // no value with an atto prefix
  // The report keeps the prefixed texts.
  EXPECT_TRUE(std::regex_search(report, std::regex(R"(\nC1 = \d+(\.\d+)?a\n)"))) << report;

  Deck deck;
  deck.includes.push_back((folder.path() / "idealOpAmp.lib").string());
  deck.models = ltspiceOpAmpModel();
  deck.circuits = {kicadCircuit(folder.path() / "Far.sch", "k", "OutStage0"),
                   ltspiceCircuit(folder.path() / "Far.asc", "l", "OutStage0")};
  // ngspice gets each value as the file writes it.
  for (const auto& circuit : deck.circuits) {
    int capacitors = 0;
    for (const auto& line : circuit.lines)
      if (line.rfind("C", 0) == 0) {
        ++capacitors;
        EXPECT_TRUE(std::regex_search(line, std::regex(R"( \d+(\.\d+)?e-1[78]$)"))) << line;
      }
    EXPECT_EQ(capacitors, 2);
  }
  deck.sweep = {1e9, 1e12, 20};
  const LinearSweep atDesign{0.99 * kDesignHz, 1.01 * kDesignHz, 3};
  deck.spans = {atDesign, atDesign};
  const auto traces = runDeck(deck, folder.path());
  ASSERT_EQ(traces.size(), 2u);
  for (const auto& trace : traces) {
    EXPECT_NEAR(gainAt(trace, 1e9), 1.0, 1e-3);
    EXPECT_NEAR(20 * std::log10(gainAt(trace, kDesignHz)), -3.0103, 0.01);
  }
}

}  // namespace
