/*
 * Gives the built circuit's transfer function at s from a design's value table. stageKinds names
 * each table row's stage kind in table order, and circuitValue expects exactly that list. Most
 * designs are one chain, so their stage values are multiplied. A band-stop built as halves runs a
 * lowpass chain and a highpass chain and adds them through the last row's summer. A ladder skips
 * the table and uses its first row alone.
 */
#include "circuit.h"

#include <stdexcept>

#include "opamp/opamp.h"

namespace korvelin::response {
namespace {

// One stage as built: the closed form with ideal op-amps, the stage's
// nodal circuit with the design's one-pole op-amps.
Complex stageValue(const Design& d, StageKind kind, const StageValues& v, Complex s) {
  // With no op-amp set, the stage's closed form is used; otherwise the op-amp model's nodal
  // circuit.
  if (!d.opAmp) return stageTransfer(kind, v, s);
  return opamp::stageTransfer(circuitOf(kind), v, s, d.opAmp);
}

StageKind sectionKind(const Design& d, bool lowpass) {
  // Any prototype zeros turn every section into a notch, whatever the topology.
  if (!d.prototype.zeros.empty()) return StageKind::notch;
  if (d.ftopo == "mfb") return lowpass ? StageKind::mfbLowpass : StageKind::mfbHighpass;
  return lowpass ? StageKind::skLowpass : StageKind::skHighpass;
}

}  // namespace

std::vector<StageKind> stageKinds(const Design& d) {
  std::vector<StageKind> kinds;
  if (!d.bandStages.empty()) {
    for (BandStage stage : d.bandStages) kinds.push_back(stageKind(stage));
    return kinds;
  }
  // An odd order puts one first-order RC stage ahead of the sections: highpass only for "hp",
  // lowpass for every other class.
  if (d.order % 2 != 0)
    kinds.push_back(d.fclass == "hp" ? StageKind::rcHighpass : StageKind::rcLowpass);
  const std::size_t sections = d.prototype.poles.size();
  // Each half adds one section per stored prototype pole entry; e.g. order 5 lowpass with two
  // entries gives rcLowpass plus two sections, three rows.
  const auto half = [&](bool lowpass) { kinds.insert(kinds.end(), sections, sectionKind(d, lowpass)); };
  if (d.fclass == "lp") half(true);
  if (d.fclass == "hp") half(false);
  if (d.fclass == "bp" || d.fclass == "bs") half(true), half(false);
  if (d.fclass == "bs") kinds.push_back(StageKind::summing);
  return kinds;
}

Scaled circuitValue(const Design& d, const std::vector<StageKind>& kinds, Complex s) {
  // A ladder reads only row 0, so the row count check below does not apply.
  if (d.ftopo == "lum") return ladderTransfer(d.fclass, d.order, d.values.at(0), s);
  if (kinds.size() != d.values.size())
    throw std::invalid_argument("the value table does not match the design's stages");
  if (d.fclass != "bs" || !d.bandStages.empty()) {
    Scaled h;
    for (std::size_t i = 0; i < kinds.size(); ++i) h.multiply(stageValue(d, kinds[i], d.values[i], s));
    return h;
  }
  // Band-stop: the lowpass chain, the highpass chain, then the summer.
  const std::size_t sections = d.prototype.poles.size();
  Scaled low, high;
  for (std::size_t i = 0; i < sections; ++i) {
    low.multiply(stageValue(d, kinds[i], d.values[i], s));
    // Lowpass row i pairs with highpass row sections + i, the layout stageKinds builds.
    high.multiply(stageValue(d, kinds[sections + i], d.values[sections + i], s));
  }
  const SummingWeights w = summingWeights(d.values.back());
  // Each chain is scaled by its negated summing weight, so the sum is -(wl·L + wh·H).
  low.multiply(-w.lowpass);
  high.multiply(-w.highpass);
  Scaled sum = low + high;
  // A real op-amp sums with the loss of its noise gain.
  if (d.opAmp) sum.multiply(opamp::summingLoss(d.values.back(), s, d.opAmp));
  return sum;
}

}  // namespace korvelin::response
