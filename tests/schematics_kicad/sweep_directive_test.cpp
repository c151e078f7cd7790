// Every file that simulates a design sweeps it the same way: 100 points a
// decade from a hundredth of the cutoff (or lower corner) to a hundred times
// the cutoff (or upper corner), so that a simulator shows the pass band and
// two decades of each stop band. Checked on the files korvelin-cli writes.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "run_program.h"
#include "scratch_folder.h"

namespace kicad_test {
namespace {

struct SweepCase {
  std::string fclass;    // as the command line takes it
  std::string topology;  // sallen-key, mfb or lumped
  std::string type;
  std::string order;
  double low, high;  // the design frequencies: the cutoff twice, or the corners
};

void PrintTo(const SweepCase& c, std::ostream* os) {
  *os << c.fclass << " " << c.topology << " " << c.type << " order " << c.order << " " << c.low
      << " Hz to " << c.high << " Hz";
}

std::string caseName(const ::testing::TestParamInfo<SweepCase>& info) {
  const auto& c = info.param;
  std::string topology = c.topology == "sallen-key" ? "sk" : c.topology;
  return c.fclass + "_" + topology + "_" + c.type + "_order" + c.order + "_" +
         std::to_string(static_cast<long long>(c.low)) + "_" +
         std::to_string(static_cast<long long>(c.high));
}

std::vector<SweepCase> cases() {
  std::vector<SweepCase> all;
  for (const char* topology : {"sallen-key", "mfb", "lumped"}) {
    all.push_back({"lowpass", topology, "elliptic", "6", 1000, 1000});
    all.push_back({"highpass", topology, "chebyshev1", "5", 250, 250});
    all.push_back({"bandpass", topology, "butterworth", "4", 1000, 1100});
    all.push_back({"bandstop", topology, "elliptic", "6", 1000, 4000});
  }
  all.push_back({"lowpass", "sallen-key", "bessel", "3", 33000, 33000});
  return all;
}

// The analysis a file sets, with its three numbers as ngspice reads them.
struct Sweep {
  std::string perDecade;
  double start = 0, stop = 0;
};

// The one ".ac" directive of `text`; fails the test unless there is exactly one.
Sweep sweepOf(const std::string& text, const std::string& file) {
  static const std::regex directive(R"(\.ac (\w+) (\w+) ([0-9.eE+-]+) ([0-9.eE+-]+))");
  std::vector<Sweep> found;
  for (std::sregex_iterator it(text.begin(), text.end(), directive), end; it != end; ++it)
    found.push_back({(*it)[1].str() + " " + (*it)[2].str(), std::stod((*it)[3].str()),
                     std::stod((*it)[4].str())});
  EXPECT_EQ(found.size(), 1u) << file;
  return found.empty() ? Sweep{} : found.front();
}

class SweepDirective : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SweepDirective, EveryFileSweepsTwoDecadesBeyondTheDesignFrequencies) {
  const auto& c = GetParam();
  schematics_test::ScratchFolder folder;
  std::vector<std::string> args{"design",  "--class", c.fclass, "--topology", c.topology,
                                "--type",  c.type,    "--order", c.order,   "--kicad",
                                "--kicad-sch", "--ltspice", "--netlist", "--out", folder.str(),
                                "--name", "Sweep"};
  const bool band = c.fclass == "bandpass" || c.fclass == "bandstop";
  const auto hz = [](double f) { return std::to_string(f); };
  if (band) {
    args.insert(args.end(), {"--lower", hz(c.low), "--upper", hz(c.high)});
  } else {
    const double fs = c.fclass == "highpass" ? c.low / 3 : c.low * 3;
    args.insert(args.end(), {"--fc", hz(c.low), "--fs", hz(fs)});
  }
  const auto run = korvelin::testing::runProgram(KORVELIN_CLI, args);
  ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.out;
  for (const char* file : {"Sweep.sch", "Sweep.kicad_sch", "Sweep.asc", "Sweep.cir"}) {
    SCOPED_TRACE(file);
    const Sweep s = sweepOf(schematics_test::readFile(folder.path() / file), file);
    EXPECT_EQ(s.perDecade, "dec 100");
    EXPECT_NEAR(s.start, c.low / 100, c.low * 1e-12);
    EXPECT_NEAR(s.stop, c.high * 100, c.high * 1e-8);
  }
}

INSTANTIATE_TEST_SUITE_P(Designs, SweepDirective, ::testing::ValuesIn(cases()), caseName);

}  // namespace
}  // namespace kicad_test
