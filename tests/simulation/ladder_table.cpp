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
  const auto poles = kind.poles(order);
  if (!poles) throw std::runtime_error("no poles for " + kind.label);
  const bool band = fclass >= 2;
  const double upper = frequency.hz * kBandRatio;

  SimCase c;
  c.name = kind.label + " ladder " + className(fclass) + " order " + std::to_string(order) +
           " f " + frequency.text + (band ? "/" + frequency.upperText : "") + " timp " +
           timp.text + (format == Format::kicad ? " KiCad" : " LTspice");
  auto& r = c.request;
  r.fclass = fclass;
  r.ftype = kind.ftype;
  r.ftopo = kLadderTopology;
  r.op = kind.op;
  r.order = std::to_string(order);
  r.fc = frequency.text;
  r.lcorner = frequency.text;
  r.ucorner = frequency.upperText;
  r.rip = kind.ripple;
  r.att = kAttenuation;
  r.timp = timp.text;
  c.format = format;
  c.order = order;
  c.fHz = frequency.hz;
  c.upperHz = upper;
  c.resistorOhm = timp.ohm;
  c.outputNet = format == Format::kicad ? "SignalOut" : "Out";
  c.compareFrom = frequency.hz / 100;
  c.compareTo = (band ? upper : frequency.hz) * 100;
  const double divider = ladderFlatGain(kind, order);
  const IdealResponse ideal{*poles, shapeOf(fclass), frequency.hz, band ? upper : frequency.hz};
  c.ideal = [ideal, divider](double hz) { return divider * ideal.at(hz); };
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
