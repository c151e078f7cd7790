#include "ladder_table.h"

#include <stdexcept>

#include "Backend/poles.h"
#include "ladder_ideal.h"

namespace simulation {
namespace {

constexpr int kChebyshevI = 2;

}  // namespace

const std::vector<ResponseKind>& ladderKinds() {
  static const std::vector<ResponseKind> kinds = {
      {"but", 0, 0, [](int n) { return korvelin::butter_poles(n); }},
      {"ch1-0.5dB", 2, 0, [](int n) { return korvelin::chebI_poles(n, 0.5); }, "0.5"},
      {"ch1-1dB", 2, 0, [](int n) { return korvelin::chebI_poles(n, 1.0); }, "1"},
      {"bes-phase", 1, 0, [](int n) { return korvelin::bessel_poles(n, "phase"); }},
      {"bes-mag", 1, 1, [](int n) { return korvelin::bessel_poles(n, "mag"); }},
      {"bes-delay", 1, 2, [](int n) { return korvelin::bessel_poles(n, "delay"); }},
      {"leg", 5, 0, [](int n) { return korvelin::legendre_poles(n); }},
  };
  return kinds;
}

const std::vector<ResistorValue>& ladderImpedances() {
  static const std::vector<ResistorValue> r = {{"50", 50.0}, {"600", 600.0}};
  return r;
}

double ladderFlatGain(const ResponseKind& kind, int order) {
  return ladderDividerGain(
      ladderLoadRatio(kind.ftype == kChebyshevI, order, std::stod(kind.ripple)));
}

SimCase ladderCase(const ResponseKind& kind, int fclass, int order,
                   const DesignFrequency& frequency, const ResistorValue& timp, Format format) {
  SimCase c = baseCase(kind, kLadderTopology, fclass, order, frequency, format,
                       "ladder timp " + timp.text);
  c.request.timp = timp.text;
  c.resistorOhm = timp.ohm;
  c.outputNet = format == Format::kicad ? "SignalOut" : "Out";
  // A doubly terminated ladder passes the divider of its terminations.
  const double divider = ladderFlatGain(kind, order);
  c.ideal = [prototype = c.ideal, divider](double hz) { return divider * prototype(hz); };
  return c;
}

std::vector<SimCase> ladderCases(const DesignFrequency& frequency, Format format) {
  std::vector<SimCase> cases;
  for (const auto& kind : ladderKinds())
    for (int fclass = 0; fclass < 2; ++fclass)
      for (int order = 1; order <= kMaxLadderOrder; ++order)
        for (const auto& timp : ladderImpedances())
          cases.push_back(ladderCase(kind, fclass, order, frequency, timp, format));
  return cases;
}

}  // namespace simulation
