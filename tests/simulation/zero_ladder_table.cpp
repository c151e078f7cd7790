#include "zero_ladder_table.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Backend/poles.h"
#include "full_responses.h"
#include "ladder_ideal.h"
#include "ladder_table.h"

namespace simulation {
namespace {

constexpr int kChebyshevII = 3;
constexpr int kMinOrder = 2, kMaxOrder = 10;

FullResponse fullOf(const ZeroKind& kind, int order) {
  return kind.ftype == kChebyshevII ? chebyshevIIZeros(order, kind.attDb)
                                    : ellipticZeros(order, kind.rippleDb, kind.attDb);
}

korvelin::PoleResult allPolesOf(const ZeroKind& kind, int order) {
  const auto poles = kind.ftype == kChebyshevII
                         ? korvelin::chebII_poles(order, kind.attDb)
                         : korvelin::ellip_poles(order, kind.rippleDb, kind.attDb);
  if (!poles) throw std::runtime_error("no poles for " + kind.label);
  korvelin::PoleResult allPole = *poles;
  allPole.zeros.clear();  // the zeros come from the closed forms
  return allPole;
}

// The squared frequencies the even-order modification pins: the lowest
// reflection zero (0 for Chebyshev II; for elliptic the reflection zeros are
// stopEdge / p_i, the lowest that of the highest zero) and the highest
// transmission zero.
struct Pins {
  double z1, p1;
};

Pins pinsOf(const ZeroKind& kind, const FullResponse& full) {
  const double p = *std::max_element(full.zeros.begin(), full.zeros.end());
  const double z = kind.ftype == kChebyshevII ? 0.0 : full.stopEdge / p;
  return {z * z, p * p};
}

// The original squared frequency that the modification moves to x'.
double originalSquare(double xPrime, const Pins& pins) {
  const double a = (1 - 1 / pins.p1) / (1 - pins.z1);
  return (xPrime + a * pins.z1) / (a + xPrime / pins.p1);
}

double modified(double x, const Pins& pins) {
  const double a = (1 - 1 / pins.p1) / (1 - pins.z1);
  return a * (x - pins.z1) / (1 - x / pins.p1);
}

}  // namespace

const std::vector<ZeroKind>& zeroLadderKinds() {
  static const std::vector<ZeroKind> kinds = {
      {"ch2-40dB", 3, 0.0, 40.0, "1", "40"},
      {"ch2-80dB", 3, 0.0, 80.0, "1", "80"},
      {"ell-0.1dB-40dB", 4, 0.1, 40.0, "0.1", "40"},
      {"ell-0.1dB-80dB", 4, 0.1, 80.0, "0.1", "80"},
      {"ell-1dB-40dB", 4, 1.0, 40.0, "1", "40"},
      {"ell-1dB-80dB", 4, 1.0, 80.0, "1", "80"},
  };
  return kinds;
}

const std::vector<DesignFrequency>& zeroLadderFrequencies() {
  static const std::vector<DesignFrequency> f = {{"1k", 1e3, "4k", 0}, {"10Meg", 1e7, "40Meg", 0}};
  return f;
}

double zeroLadderGain(const ZeroKind& kind, int order, double w) {
  const FullResponse full = fullOf(kind, order);
  // An even order's DC maps onto z1, a reflection zero: the peak of the
  // response, where the ladder passes the whole divider.
  const double x = order % 2 == 0 ? originalSquare(w * w, pinsOf(kind, full)) : w * w;
  const double original = std::sqrt(x);
  const double allPole = std::abs(prototypeLowpass(allPolesOf(kind, order), {0.0, original}));
  return fullGain(full, allPole, original);
}

double zeroLadderStopEdge(const ZeroKind& kind, int order) {
  const FullResponse full = fullOf(kind, order);
  const double x = full.stopEdge * full.stopEdge;
  return std::sqrt(order % 2 == 0 ? modified(x, pinsOf(kind, full)) : x);
}

bool zeroLadderBuilt(const ZeroKind& kind, int order) {
  return !(kind.ftype == kChebyshevII && kind.attDb < 50 && (order == 7 || order == 9));
}

ResponseKind responseKind(const ZeroKind& kind) {
  return {kind.label, kind.ftype, 0,
          [kind](int n) {
            return kind.ftype == kChebyshevII ? korvelin::chebII_poles(n, kind.attDb)
                                              : korvelin::ellip_poles(n, kind.rippleDb, kind.attDb);
          },
          kind.rippleText};
}

double lowpassFrequency(int fclass, double f, double f1, double f2) {
  if (fclass == 0) return f / f1;
  if (fclass == 1) return f1 / f;
  const double w = std::abs(f * f - f1 * f2) / (f * (f2 - f1));
  return fclass == 3 ? 1 / w : w;
}

SimCase zeroLadderCase(const ZeroKind& kind, int fclass, int order,
                       const DesignFrequency& frequency, const ResistorValue& timp, Format format) {
  SimCase c = baseCase(responseKind(kind), 2, fclass, order, frequency, format,
                       "ladder timp " + timp.text);
  c.request.att = kind.attText;
  c.request.timp = timp.text;
  c.resistorOhm = timp.ohm;
  c.outputNet = format == Format::kicad ? "SignalOut" : "Out";
  // Equal terminations: the divider of 1/2 where the response peaks.
  const double divider = ladderDividerGain(1.0);
  const double f1 = frequency.hz, f2 = frequency.upper();
  if (fclass >= 2) c.span = LinearSweep{f1, f2, 21};
  c.ideal = [kind, order, divider, fclass, f1, f2](double hz) {
    const double w = lowpassFrequency(fclass, hz, f1, f2);
    if (!std::isfinite(w)) return Complex(0.0);  // the band-stop's centre
    return Complex(divider * zeroLadderGain(kind, order, w));
  };
  return c;
}

std::vector<SimCase> zeroLadderCases(const DesignFrequency& frequency, Format format) {
  std::vector<SimCase> cases;
  for (const auto& kind : zeroLadderKinds())
    for (int fclass = 0; fclass < 2; ++fclass)
      for (int order = kMinOrder; order <= kMaxOrder; ++order)
        for (const auto& timp : ladderImpedances())
          if (zeroLadderBuilt(kind, order))
            cases.push_back(zeroLadderCase(kind, fclass, order, frequency, timp, format));
  return cases;
}

const std::vector<DesignFrequency>& zeroLadderBands() {
  static const std::vector<DesignFrequency> bands = {{"1k", 1e3, "4k", 4e3},
                                                     {"10k", 1e4, "1Meg", 1e6}};
  return bands;
}

std::vector<SimCase> zeroBandLadderCases(const DesignFrequency& band, Format format) {
  constexpr int kMaxBandOrder = 8;
  std::vector<SimCase> cases;
  for (const auto& kind : zeroLadderKinds())
    for (int fclass = 2; fclass < 4; ++fclass)
      for (int order = kMinOrder; order <= kMaxBandOrder; ++order)
        if (zeroLadderBuilt(kind, order))
          cases.push_back(
              zeroLadderCase(kind, fclass, order, band, ladderImpedances().front(), format));
  return cases;
}

}  // namespace simulation
