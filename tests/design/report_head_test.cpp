// The report's head states what was asked: under the class and topology
// lines, the design frequencies, the ripple and attenuation where the type
// uses them, the resistor value or the ladder's impedance, and the series.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Backend/Backend.h"
#include "scratch_folder.h"

namespace korvelin {
namespace {

struct HeadCase {
  const char* name;
  int fclass, ftype, ftopo;
  const char* order;
  const char* series;
  // Every line between "Filtertopology: ..." and "Units:".
  const char* lines;
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class ReportHead : public ::testing::TestWithParam<HeadCase> {};

// The head of the written report: from the topology line's end to "Units:".
std::string requestLines(const std::string& report) {
  const auto from = report.find('\n', report.find("Filtertopology: "));
  const auto to = report.find("Units:\n");
  if (from == std::string::npos || to == std::string::npos || to < from) return "(no head)";
  return report.substr(from + 1, to - from - 1);
}

TEST_P(ReportHead, StatesWhatWasAsked) {
  const HeadCase& c = GetParam();
  schematics_test::ScratchFolder folder;
  DesignRequest r;
  r.fclass = c.fclass;
  r.ftype = c.ftype;
  r.ftopo = c.ftopo;
  r.order = c.order;
  r.series = c.series;
  // Typed the ways the fields allow: the head gives the numbers read.
  r.fc = "2k2";
  r.lcorner = "1.5E3";
  r.ucorner = "4.7k";
  r.rip = "0.5";
  r.att = "45";
  r.CV = "22k";
  r.timp = "600";
  r.ptxt = true;
  r.tpath = folder.str();
  const StatusPair answer = netlists(r);
  ASSERT_TRUE(schematics_test::fs::exists(folder.path() / "MyFilter.txt")) << answer.message;
  EXPECT_EQ(requestLines(schematics_test::readFile(folder.path() / "MyFilter.txt")), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, ReportHead,
    ::testing::Values(
        HeadCase{"ButterworthLowpass", 0, 0, 0, "2", "exact",
                 "Cutoff frequency [Hz]: 2.2k\nResistor value [Ohm]: 22.0k\nSeries: exact\n"},
        HeadCase{"ChebyshevHighpassE24", 1, 2, 1, "3", "E24",
                 "Cutoff frequency [Hz]: 2.2k\nPass-band ripple [dB]: 0.5\n"
                 "Resistor value [Ohm]: 22.0k\nSeries: E24\n"},
        HeadCase{"InverseChebyshevBandPass", 2, 3, 0, "4", "exact",
                 "Lower corner frequency [Hz]: 1.5k\nUpper corner frequency [Hz]: 4.7k\nBand realisation: sections\n"
                 "Stop-band attenuation [dB]: 45.0\nResistor value [Ohm]: 22.0k\nSeries: exact\n"},
        HeadCase{"EllipticBandStopE12", 3, 4, 1, "4", "E12",
                 "Lower corner frequency [Hz]: 1.5k\nUpper corner frequency [Hz]: 4.7k\nBand realisation: sections\n"
                 "Pass-band ripple [dB]: 0.5\nStop-band attenuation [dB]: 45.0\n"
                 "Resistor value [Ohm]: 22.0k\nSeries: E12\n"},
        HeadCase{"BesselLadder", 0, 1, 2, "3", "exact",
                 "Cutoff frequency [Hz]: 2.2k\nBessel normalisation: phase\n"
                 "Source and load impedance [Ohm]: 600\nSeries: exact\n"},
        HeadCase{"EllipticLadderE6", 1, 4, 2, "5", "E6",
                 "Cutoff frequency [Hz]: 2.2k\nPass-band ripple [dB]: 0.5\n"
                 "Stop-band attenuation [dB]: 45.0\nSource and load impedance [Ohm]: 600\n"
                 "Series: E6\n"}),
    [](const ::testing::TestParamInfo<HeadCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvelin
