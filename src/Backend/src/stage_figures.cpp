#include "stage_figures.h"

#include <cmath>
#include <numbers>

#include "createSchematics/circuit.h"
#include "opamp/opamp.h"
#include "stage_gain.h"

namespace korvelin {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The root of a x^2 - b x + c = 0 nearest in ratio to `guess`; where the
// roots are complex, the double root's real part (the nearest the
// capacitors allow).
double rootNear(double a, double b, double c, double guess) {
  const double disc = b * b - 4 * a * c;
  if (disc <= 0) return b / (2 * a);
  const double hi = (b + std::sqrt(disc)) / (2 * a), lo = c / (a * hi);
  return std::abs(std::log(hi / guess)) < std::abs(std::log(lo / guess)) ? hi : lo;
}

// The positive root of a x^2 - b x + c = 0 (b, c > 0): the one nearest
// `guess` where a > 0, the only one where a < 0, c / b where a = 0.
double positiveRoot(double a, double b, double c, double guess) {
  if (a > 0) return rootNear(a, b, c, guess);
  if (a == 0) return c / b;
  return (b - std::sqrt(b * b - 4 * a * c)) / (2 * a);
}

// The resistors of a Sallen-Key or first-order row with gain parts, for its
// (snapped) capacitors: the amplifier's Rb from the gain asked, the filter's
// resistors for that gain; a divider's resistors from its Thevenin value.
void gainFormResistorsFor(RowKind kind, StageValues& v, const StageFigures& t) {
  const double w = kTwoPi * t.f0;
  const bool firstOrder = kind == RowKind::rcLow || kind == RowKind::rcHigh;
  const std::size_t base = firstOrder ? 3 : 5;
  const bool amplifier = v.size() >= base + 2;
  const double K = amplifier ? t.gain : 1;
  if (amplifier) v[base + 1] = (K - 1) * v[base];
  const double H = amplifier ? 1 : t.gain;
  switch (kind) {
    case RowKind::rcLow: {  // 0 R C [Ra Rb | Rsh]
      const double r = 1 / (w * v[2]);
      if (amplifier) v[1] = r;
      else v[1] = r / H, v[3] = r / (1 - H);
      break;
    }
    case RowKind::rcHigh:  // 0 C R [Ra Rb | Csh]
      v[2] = 1 / (w * (amplifier ? v[1] : v[1] + v[3]));
      break;
    case RowKind::skLow: {  // k R1 R2 C1 C2 [Ra Rb | Rsh]: a R1^2 - D R1 + C1 P = 0
      const double C1 = v[3], C2 = v[4], P = 1 / (w * w * C1 * C2), D = 1 / (w * t.Q);
      const double guess = amplifier ? v[1] : 1 / (1 / v[1] + 1 / v[5]);
      const double r1 = positiveRoot(C1 + C2 * (1 - K), D, C1 * P, guess);
      v[2] = P / r1;
      if (amplifier) v[1] = r1;
      else v[1] = r1 / H, v[5] = r1 / (1 - H);
      break;
    }
    case RowKind::skHigh: {  // k C1 C2 R2 R1 [Ra Rb | Csh]: a R2^2 - (w/Q) R2 + c = 0
      const double C1 = amplifier ? v[1] : v[1] + v[5], C2 = v[2];
      const double P = 1 / (w * w * C1 * C2);
      v[3] = positiveRoot((1 - K) / (P * C1), w / t.Q, (C1 + C2) / (C1 * C2), v[3]);
      v[4] = P / v[3];
      break;
    }
    default: break;
  }
}

}  // namespace

opamp::StageCircuit circuitOf(RowKind kind) {
  using opamp::StageCircuit;
  switch (kind) {
    case RowKind::rcLow: return StageCircuit::rcLowpass;
    case RowKind::rcHigh: return StageCircuit::rcHighpass;
    case RowKind::skLow: return StageCircuit::skLowpass;
    case RowKind::skHigh: return StageCircuit::skHighpass;
    case RowKind::mfbLow: return StageCircuit::mfbLowpass;
    case RowKind::mfbHigh: return StageCircuit::mfbHighpass;
    case RowKind::notchLow:
    case RowKind::notchHigh: return StageCircuit::notch;
    case RowKind::summing: return StageCircuit::summing;
    case RowKind::mfbBand: return StageCircuit::mfbBandpass;
    case RowKind::loopBand: return StageCircuit::loopBandpass;
    case RowKind::skBand: return StageCircuit::skBandpass;
  }
  return StageCircuit::summing;
}

std::vector<RowKind> rowKinds(const std::string& fclass, const std::string& ftopo, int order,
                              bool zeros) {
  std::vector<RowKind> kinds;
  if (order % 2 != 0) kinds.push_back(fclass == "hp" ? RowKind::rcHigh : RowKind::rcLow);
  const bool mfb = ftopo == "mfb";
  const auto half = [&](bool lowpass) {
    const RowKind kind = zeros ? (lowpass ? RowKind::notchLow : RowKind::notchHigh)
                         : mfb ? (lowpass ? RowKind::mfbLow : RowKind::mfbHigh)
                               : (lowpass ? RowKind::skLow : RowKind::skHigh);
    kinds.insert(kinds.end(), order / 2, kind);
  };
  if (fclass == "lp" || fclass == "bp" || fclass == "bs") half(true);
  if (fclass == "hp" || fclass == "bp" || fclass == "bs") half(false);
  if (fclass == "bs") kinds.push_back(RowKind::summing);
  return kinds;
}

std::vector<RowKind> sectionRowKinds(const std::vector<BandStage>& stages,
                                     const std::vector<bool>& zeroAbove) {
  std::vector<RowKind> kinds;
  for (std::size_t k = 0; k < stages.size(); ++k) {
    switch (stages[k]) {
      case BandStage::mfbBandpass: kinds.push_back(RowKind::mfbBand); break;
      case BandStage::loopBandpass: kinds.push_back(RowKind::loopBand); break;
      case BandStage::skBandpass: kinds.push_back(RowKind::skBand); break;
      case BandStage::notch:
        kinds.push_back(k < zeroAbove.size() && zeroAbove[k] ? RowKind::notchLow
                                                             : RowKind::notchHigh);
        break;
    }
  }
  return kinds;
}

StageFigures stageFigures(RowKind kind, const StageValues& row) {
  StageFigures f;
  // A Sallen-Key or first-order stage with gain parts reads as its
  // unity-gain form with an amplifier of K and an input divider of H.
  const UnityView view = unityView(kind, row);
  const StageValues& v = view.values;
  const double K = view.K;
  switch (kind) {
    case RowKind::rcLow:
    case RowKind::rcHigh:
      f.f0 = 1 / (kTwoPi * v.at(1) * v.at(2));
      f.gain = K * view.H;
      break;
    case RowKind::skLow: {  // k, R1, R2, C1, C2 (C1 the shunt, C2 the feedback)
      const double p = v.at(1) * v.at(2) * v.at(3) * v.at(4);
      f.f0 = 1 / (kTwoPi * std::sqrt(p));
      f.Q = std::sqrt(p) / (v[3] * (v[1] + v[2]) + (1 - K) * v[1] * v[4]);
      f.gain = K * view.H;
      break;
    }
    case RowKind::skHigh: {  // k, C1, C2, R2, R1 (R2 the shunt, R1 the feedback)
      const double p = v.at(1) * v.at(2) * v.at(3) * v.at(4);
      f.f0 = 1 / (kTwoPi * std::sqrt(p));
      f.Q = std::sqrt(p) / (v[4] * (v[1] + v[2]) + (1 - K) * v[2] * v[3]);
      f.gain = K * view.H;
      break;
    }
    case RowKind::mfbLow: {  // k, R1, R2, C1, C2, R3
      const double w0 = 1 / std::sqrt(v.at(5) * v.at(2) * v.at(3) * v.at(4));
      f.f0 = w0 / kTwoPi;
      f.Q = w0 * v[4] / (1 / v[1] + 1 / v[2] + 1 / v[5]);
      f.gain = v[5] / v[1];
      break;
    }
    case RowKind::mfbHigh: {  // k, C1, C2, R2, R1, C3
      const double w0 = 1 / std::sqrt(v.at(3) * v.at(5) * v.at(2) * v.at(4));
      f.f0 = w0 / kTwoPi;
      f.Q = w0 * v[5] * v[2] * v[4] / (v[1] + v[2] + v[5]);
      f.gain = v[1] / v[5];
      break;
    }
    case RowKind::notchLow:
    case RowKind::notchHigh: {  // k, Cf, C1, Rq, Ra, Rb, Rm, R2, C2, R3
      const double Cf = v.at(1), C1 = v.at(2), Rq = v.at(3), Ra = v.at(4), Rb = v.at(5),
                   Rm = v.at(6), R2 = v.at(7), C2 = v.at(8), R3 = v.at(9);
      const double loop = Rb / (R2 * C2 * R3);
      const double w0 = std::sqrt(loop / (Ra * C1));
      f.f0 = w0 / kTwoPi;
      f.Q = w0 * Rq * C1;
      f.fz = std::sqrt(loop / (Rm * Cf)) / kTwoPi;
      // A lowpass notch passes DC, a highpass notch high frequencies.
      f.gain = kind == RowKind::notchLow ? Ra / Rm : Cf / C1;
      break;
    }
    case RowKind::mfbBand: {  // k, R1, C1, R2, R3, C2
      const double R1 = v.at(1), C1 = v.at(2), R2 = v.at(3), R3 = v.at(4), C2 = v.at(5);
      const double w0 = std::sqrt((1 / R1 + 1 / R3) / (C1 * C2 * R2));
      f.f0 = w0 / kTwoPi;
      f.Q = w0 * C1 * C2 * R2 / (C1 + C2);
      f.gain = C1 * R2 / (R1 * (C1 + C2));
      break;
    }
    case RowKind::loopBand: {  // k, Rin, C1, Rq, Ra, Rb, R2, C2, R3
      const double Rin = v.at(1), C1 = v.at(2), Rq = v.at(3), Ra = v.at(4), Rb = v.at(5),
                   R2 = v.at(6), C2 = v.at(7), R3 = v.at(8);
      const double w0 = std::sqrt(Rb / (R2 * C2 * R3 * Ra * C1));
      f.f0 = w0 / kTwoPi;
      f.Q = w0 * Rq * C1;
      f.gain = Rq / Rin;
      break;
    }
    case RowKind::skBand: {  // k, R1, C1, R2, R3, R4, C2, Ra, Rb
      const double R1 = v.at(1), C1 = v.at(2), R2 = v.at(3), R3 = v.at(4), R4 = v.at(5),
                   C2 = v.at(6), K = 1 + v.at(8) / v.at(7);
      const double G = 1 / R1 + 1 / R3 + 1 / R4;
      const double a1 = C1 + C2 + C1 * R2 * (G - K / R3);
      const double w0 = std::sqrt(G / (C1 * C2 * R2));
      f.f0 = w0 / kTwoPi;
      f.Q = w0 * C1 * C2 * R2 / a1;
      f.gain = K * C1 * R2 / (R1 * a1);
      break;
    }
    case RowKind::summing:  // n, R1, R2, R3
      f.gain = v.at(3) / v.at(1);
      f.gain2 = v[3] / v.at(2);
      break;
  }
  return f;
}

double noiseGain(RowKind kind, const StageValues& v) {
  switch (kind) {
    case RowKind::mfbLow: return 1 + v.at(5) / v.at(1);
    case RowKind::mfbHigh: return 1 + v.at(1) / v.at(5);
    case RowKind::notchLow:
    case RowKind::notchHigh: return 1 + v.at(5) / v.at(4) + v.at(5) / v.at(6);
    case RowKind::summing: return 1 + v.at(3) / v.at(1) + v.at(3) / v.at(2);
    case RowKind::mfbBand: return 1 + v.at(3) * (1 / v.at(1) + 1 / v.at(4)) / 2;
    case RowKind::loopBand: return 1 + v.at(5) / v.at(4);
    case RowKind::skBand: return 1 + v.at(8) / v.at(7);
    case RowKind::rcLow:
    case RowKind::rcHigh:
    case RowKind::skLow:
    case RowKind::skHigh: return unityView(kind, v).K;
    default: return 1;
  }
}

std::string stageLabel(RowKind kind, std::size_t row, bool band) {
  using circuit::StageRole;
  const bool low = kind == RowKind::skLow || kind == RowKind::mfbLow || kind == RowKind::notchLow;
  const StageRole role = kind == RowKind::rcLow || kind == RowKind::rcHigh ? StageRole::firstOrder
                         : kind == RowKind::summing                        ? StageRole::summing
                         : !band                                           ? StageRole::section
                         : low ? StageRole::lowpassHalf
                               : StageRole::highpassHalf;
  return circuit::stageTitle(static_cast<int>(row), role);
}

std::vector<std::size_t> capacitorPositions(RowKind kind, const StageValues& v) {
  switch (kind) {
    case RowKind::rcLow: return {2};  // R, C
    case RowKind::rcHigh:  // C, R; an input divider's shunt capacitor after them
      return v.size() == 4 ? std::vector<std::size_t>{1, 3} : std::vector<std::size_t>{1};
    case RowKind::skLow:
    case RowKind::mfbLow: return {3, 4};
    case RowKind::skHigh:
      return v.size() == 6 ? std::vector<std::size_t>{1, 2, 5} : std::vector<std::size_t>{1, 2};
    case RowKind::mfbHigh: return {1, 2, 5};
    case RowKind::notchLow:
    case RowKind::notchHigh: return {1, 2, 8};
    case RowKind::summing: return {};
    case RowKind::mfbBand: return {2, 5};
    case RowKind::loopBand: return {2, 7};
    case RowKind::skBand: return {2, 6};
  }
  return {};
}

void resistorsFor(RowKind kind, StageValues& v, const StageFigures& t) {
  const double w = kTwoPi * t.f0;
  if (unityView(kind, v).values.size() != v.size()) return gainFormResistorsFor(kind, v, t);
  switch (kind) {
    case RowKind::skLow: {  // R1 R2 = 1/(w^2 C1 C2), R1 + R2 = 1/(w Q C1)
      const double p = 1 / (w * w * v[3] * v[4]), s = 1 / (w * t.Q * v[3]);
      v[1] = rootNear(1, s, p, v[1]);
      v[2] = p / v[1];
      break;
    }
    case RowKind::skHigh:  // w / Q = (C1 + C2) / (C1 C2 R2)
      v[3] = t.Q * (v[1] + v[2]) / (w * v[1] * v[2]);
      v[4] = 1 / (w * w * v[1] * v[2] * v[3]);
      break;
    case RowKind::mfbLow: {  // R1 = R3 for the gain; w^2 C1 C2 R^2 - (w C2 / Q) R + 2 = 0
      const double r = rootNear(w * w * v[3] * v[4], w * v[4] / t.Q, 2, v[1]);
      v[1] = v[5] = r;
      v[2] = 1 / (w * w * r * v[3] * v[4]);
      break;
    }
    case RowKind::mfbHigh:  // w / Q = (C1 + C2 + C3) / (C3 C2 R1)
      v[4] = t.Q * (v[1] + v[2] + v[5]) / (w * v[5] * v[2]);
      v[3] = 1 / (w * w * v[5] * v[2] * v[4]);
      break;
    case RowKind::notchLow:
    case RowKind::notchHigh: {  // Ra = Rb = R2 = R3 = R
      const double r = 1 / (w * std::sqrt(v[2] * v[8])), wz = kTwoPi * t.fz;
      v[4] = v[5] = v[7] = v[9] = r;
      v[3] = t.Q / (w * v[2]);
      v[6] = 1 / (wz * wz * r * v[8] * v[1]);
      break;
    }
    case RowKind::mfbBand: {  // R2 from Q, R1 from the gain, R3 from w0
      const double C1 = v[2], C2 = v[5];
      v[3] = t.Q * (C1 + C2) / (w * C1 * C2);
      v[1] = C1 * v[3] / (t.gain * (C1 + C2));
      v[4] = 1 / (w * w * C1 * C2 * v[3] - 1 / v[1]);
      break;
    }
    case RowKind::loopBand: {  // Ra = Rb = R2 = R3 = R, Rq from Q, Rin from the gain
      const double r = 1 / (w * std::sqrt(v[2] * v[7]));
      v[4] = v[5] = v[6] = v[8] = r;
      v[3] = t.Q / (w * v[2]);
      v[1] = v[3] / t.gain;
      break;
    }
    case RowKind::skBand: {  // R3 = R1 || R4 = R, R2 = 2 R; K from Q, the divider from the gain
      const double C1 = v[2], C2 = v[6];
      const double r = 1 / (w * std::sqrt(C1 * C2));
      const double a1 = 2 * w * C1 * C2 * r / t.Q;  // the s coefficient Q asks for
      const double K = 2 + (C1 + C2 - a1) / (2 * C1);
      v[3] = 2 * r;
      v[4] = r;
      v[8] = (K - 1) * v[7];
      v[1] = 2 * K * C1 * r / (t.gain * a1);
      v[5] = 1 / (1 / r - 1 / v[1]);
      break;
    }
    case RowKind::rcLow:
      v[1] = 1 / (w * v[2]);
      break;
    case RowKind::rcHigh:
      v[2] = 1 / (w * v[1]);
      break;
    case RowKind::summing:
      break;  // equal weights: the resistors only need to match
  }
}

}  // namespace korvelin
