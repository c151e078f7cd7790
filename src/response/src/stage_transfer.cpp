#include "stage_transfer.h"

#include "korvelin/ladder_layout.h"
#include "opamp/opamp.h"

#include <array>
#include <optional>
#include <stdexcept>

namespace korvelin::response {
namespace {

// Sallen-Key, unity gain: R1 in, R2 to the follower input, C1 from there to
// ground, C2 from the middle node to the output.
Complex skLowpass(const StageValues& v, Complex s) {
  const double R1 = v.at(1), R2 = v.at(2), C1 = v.at(3), C2 = v.at(4);
  return 1.0 / (s * s * R1 * R2 * C1 * C2 + s * C1 * (R1 + R2) + 1.0);
}

// C1 in, C2 to the follower input, R2 from there to ground, R1 from the
// middle node to the output.
Complex skHighpass(const StageValues& v, Complex s) {
  const double C1 = v.at(1), C2 = v.at(2), R2 = v.at(3), R1 = v.at(4);
  const Complex ss = s * s * C1 * C2 * R1 * R2;
  return ss / (ss + s * R1 * (C1 + C2) + 1.0);
}

// R1 in to node A, R2 from A to the inverting input, C1 from there to the
// output, C2 from A to ground, R3 from A to the output.
Complex mfbLowpass(const StageValues& v, Complex s) {
  const double R1 = v.at(1), R2 = v.at(2), C1 = v.at(3), C2 = v.at(4), R3 = v.at(5);
  const Complex d = s * s * C2 * C1 * R2 + s * C1 * R2 * (1 / R1 + 1 / R2 + 1 / R3) + 1 / R3;
  return -(1 / R1) / d;
}

// C1 in to node A, C2 from A to the inverting input, R2 from A to ground,
// R1 from the inverting input to the output, C3 from A to the output.
Complex mfbHighpass(const StageValues& v, Complex s) {
  const double C1 = v.at(1), C2 = v.at(2), R2 = v.at(3), R1 = v.at(4), C3 = v.at(5);
  const Complex d = s * s * C3 * C2 * R1 + s * (C1 + C2 + C3) + 1 / R2;
  return -(s * s * C1 * C2 * R1) / d;
}

// The three-op-amp notch (the loop is derived in stage_values.cpp):
//   V1/Vin = -(s^2 Cf + Rb/(Rm R2 C2 R3)) / (s^2 C1 + s/Rq + Rb/(Ra R2 C2 R3)).
Complex notch(const StageValues& v, Complex s) {
  const double Cf = v.at(1), C1 = v.at(2), Rq = v.at(3), Ra = v.at(4), Rb = v.at(5),
               Rm = v.at(6), R2 = v.at(7), C2 = v.at(8), R3 = v.at(9);
  const double loop = Rb / (R2 * C2 * R3);
  return -(s * s * Cf + loop / Rm) / (s * s * C1 + s / Rq + loop / Ra);
}

// Multiple-feedback band-pass, the lowpass's places part for part (see
// stage_values.h): R1 in to node A, C1 from A to the inverting input, R2
// from there to the output, R3 from A to ground, C2 from A to the output.
Complex mfbBandpass(const StageValues& v, Complex s) {
  const double R1 = v.at(1), C1 = v.at(2), R2 = v.at(3), R3 = v.at(4), C2 = v.at(5);
  return -(s * C1 * R2 / R1) / (s * s * C1 * C2 * R2 + s * (C1 + C2) + 1 / R1 + 1 / R3);
}

// The notch stage's loop fed through Rin instead of Cf, without Rm:
//   V1/Vin = -(s/Rin) / (s^2 C1 + s/Rq + Rb/(Ra R2 C2 R3)).
Complex loopBandpass(const StageValues& v, Complex s) {
  const double Rin = v.at(1), C1 = v.at(2), Rq = v.at(3), Ra = v.at(4), Rb = v.at(5),
               R2 = v.at(6), C2 = v.at(7), R3 = v.at(8);
  return -(s / Rin) / (s * s * C1 + s / Rq + Rb / (Ra * R2 * C2 * R3));
}

// Sallen-Key band-pass (see stage_values.h): R1 in to node A, C1 from A to
// the non-inverting input B, R2 from B to ground, R3 from A to the output,
// R4 and C2 from A to ground, gain K = 1 + Rb/Ra. Node A's current balance
// with V_B = V_A s C1 R2 / (1 + s C1 R2) and Vout = K V_B gives
//   Vout/Vin = K s C1 R2 / R1 / (s^2 C1 C2 R2 + s (C1 + C2 + C1 R2 (G - K/R3)) + G),
//   G = 1/R1 + 1/R3 + 1/R4.
Complex skBandpass(const StageValues& v, Complex s) {
  const double R1 = v.at(1), C1 = v.at(2), R2 = v.at(3), R3 = v.at(4), R4 = v.at(5),
               C2 = v.at(6), Ra = v.at(7), Rb = v.at(8);
  const double K = 1 + Rb / Ra, G = 1 / R1 + 1 / R3 + 1 / R4;
  return K * s * C1 * R2 / R1 /
         (s * s * C1 * C2 * R2 + s * (C1 + C2 + C1 * R2 * (G - K / R3)) + G);
}

}  // namespace

StageKind stageKind(BandStage stage) {
  switch (stage) {
    case BandStage::mfbBandpass: return StageKind::mfbBandpass;
    case BandStage::loopBandpass: return StageKind::loopBandpass;
    case BandStage::notch: return StageKind::notch;
    case BandStage::skBandpass: return StageKind::skBandpass;
  }
  throw std::invalid_argument("not a band section");
}

opamp::StageCircuit circuitOf(StageKind kind) {
  switch (kind) {
    case StageKind::rcLowpass: return opamp::StageCircuit::rcLowpass;
    case StageKind::rcHighpass: return opamp::StageCircuit::rcHighpass;
    case StageKind::skLowpass: return opamp::StageCircuit::skLowpass;
    case StageKind::skHighpass: return opamp::StageCircuit::skHighpass;
    case StageKind::mfbLowpass: return opamp::StageCircuit::mfbLowpass;
    case StageKind::mfbHighpass: return opamp::StageCircuit::mfbHighpass;
    case StageKind::notch: return opamp::StageCircuit::notch;
    case StageKind::summing: return opamp::StageCircuit::summing;
    case StageKind::mfbBandpass: return opamp::StageCircuit::mfbBandpass;
    case StageKind::loopBandpass: return opamp::StageCircuit::loopBandpass;
    case StageKind::skBandpass: return opamp::StageCircuit::skBandpass;
  }
  throw std::invalid_argument("not a stage kind");
}

bool takesGainParts(StageKind kind) {
  return kind == StageKind::rcLowpass || kind == StageKind::rcHighpass ||
         kind == StageKind::skLowpass || kind == StageKind::skHighpass;
}

namespace {

// The Sallen-Key and first-order rows with gain parts are read through their
// nodal circuits (with ideal op-amps), which know every form.
bool withGainParts(StageKind kind, const StageValues& v) {
  return takesGainParts(kind) && opamp::unityForm(circuitOf(kind), v).withGainParts;
}

}  // namespace

Complex stageTransfer(StageKind kind, const StageValues& v, Complex s) {
  if (withGainParts(kind, v)) return opamp::stageTransfer(circuitOf(kind), v, s, std::nullopt);
  switch (kind) {
    case StageKind::rcLowpass: return 1.0 / (1.0 + s * v.at(1) * v.at(2));
    case StageKind::rcHighpass: {
      const Complex sRC = s * v.at(1) * v.at(2);
      return sRC / (1.0 + sRC);
    }
    case StageKind::skLowpass: return skLowpass(v, s);
    case StageKind::skHighpass: return skHighpass(v, s);
    case StageKind::mfbLowpass: return mfbLowpass(v, s);
    case StageKind::mfbHighpass: return mfbHighpass(v, s);
    case StageKind::notch: return notch(v, s);
    case StageKind::mfbBandpass: return mfbBandpass(v, s);
    case StageKind::loopBandpass: return loopBandpass(v, s);
    case StageKind::skBandpass: return skBandpass(v, s);
    case StageKind::summing: break;
  }
  throw std::invalid_argument("the summing stage adds two chains");
}

SummingWeights summingWeights(const StageValues& v) {
  return {v.at(3) / v.at(1), v.at(3) / v.at(2)};
}

namespace {

// A two-port [A B; C D] kept with its own scale.
struct TwoPort {
  std::array<Complex, 4> m{1.0, 0.0, 0.0, 1.0};
  double logScale = 0;

  void rescale() {
    double square = 0;
    for (const auto& e : m) square = std::max(square, std::norm(e));
    if (square > 1e100 || (square < 1e-100 && square > 0)) {
      const double size = std::sqrt(square);
      for (auto& e : m) e /= size;
      logScale += std::log(size);
    }
  }
  // Times [1 z; 0 1] and [1 0; y 1], written out: two products each.
  void series(Complex z) {
    m[1] += m[0] * z;
    m[3] += m[2] * z;
    rescale();
  }
  void shunt(Complex y) {
    m[0] += m[1] * y;
    m[2] += m[3] * y;
    rescale();
  }
};

// The impedance of an arm: series elements add, tank elements add admittances.
Complex seriesLC(double C, double L, Complex s) { return s * L + 1.0 / (s * C); }
Complex tankLC(double C, double L, Complex s) { return 1.0 / (s * C + 1.0 / (s * L)); }

// A lowpass or highpass arm at its slot: a plain element, or a series tank
// (capacitor, then inductor; in parallel in the line).
void addLineArm(TwoPort& chain, const std::string& fclass, const ladder_layout::ArmSlot& slot,
                const LadderValues& v, Complex s) {
  if (slot.tank) return chain.series(tankLC(v.at(slot.entry), v.at(slot.entry + 1), s));
  const bool shunt = slot.k % 2 == 1;  // odd positions stand to ground
  const double x = v.at(slot.entry);
  if (fclass == "lp") return shunt ? chain.shunt(s * x) : chain.series(s * x);
  return shunt ? chain.shunt(1.0 / (s * x)) : chain.series(1.0 / (s * x));
}

void addBandArm(TwoPort& chain, const std::string& fclass, const ladder_layout::ArmSlot& slot,
                const LadderValues& v, Complex s) {
  const std::size_t e = slot.entry;
  if (slot.tank)  // a parallel pair beside a series pair, all in the line
    return chain.series(1.0 / (1.0 / tankLC(v.at(e), v.at(e + 1), s) +
                               1.0 / seriesLC(v.at(e + 2), v.at(e + 3), s)));
  const bool shunt = slot.k % 2 == 1;
  const double C = v.at(e), L = v.at(e + 1);
  if (fclass == "bp")
    return shunt ? chain.shunt(1.0 / tankLC(C, L, s)) : chain.series(seriesLC(C, L, s));
  return shunt ? chain.shunt(1.0 / seriesLC(C, L, s)) : chain.series(tankLC(C, L, s));
}

}  // namespace

Scaled ladderTransfer(const std::string& fclass, int order, const LadderValues& v, Complex s) {
  TwoPort chain;
  if (fclass == "lp" || fclass == "hp")
    for (const auto& slot : ladder_layout::armSlots(order, v.size()))
      addLineArm(chain, fclass, slot, v, s);
  else
    for (const auto& slot : ladder_layout::bandArmSlots(order, v.size()))
      addBandArm(chain, fclass, slot, v, s);
  const double Rs = v.front(), RL = v.back();
  const auto& m = chain.m;
  Scaled h;
  h.multiply(RL / (m[0] * RL + m[1] + Rs * (m[2] * RL + m[3])));
  h.scaleBy(-chain.logScale);
  return h;
}

}  // namespace korvelin::response
