#include "stage_gain.h"

#include "opamp/opamp.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace korvelin {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Where a gain is one, nothing is added to its stage.
bool unity(double gain) { return std::abs(gain - 1) < 1e-12; }

// The rule of stage_gain.h on a list of `count` stages.
std::vector<double> spread(double total, std::size_t count) {
  std::vector<double> gains(count, 1.0);
  if (count == 0 || unity(total)) return gains;
  if (total < 1) {
    gains.front() = total;
    return gains;
  }
  double remaining = total;
  for (std::size_t k = count; k-- > 0 && remaining > 1 + 1e-12;) {
    gains[k] = std::min(remaining, kMaxStageGain);
    remaining /= gains[k];
  }
  if (remaining > 1 + 1e-12) gains.back() *= remaining;
  return gains;
}

}  // namespace

std::vector<double> spreadGain(double total, const std::vector<RowKind>& kinds) {
  if (!kinds.empty() && kinds.back() == RowKind::summing) {
    std::vector<double> gains(kinds.size(), 1.0);
    gains.back() = total;
    return gains;
  }
  return spread(total, kinds.size());
}

void spreadSectionGain(std::vector<BandSection>& sections, double total) {
  if (sections.empty() || unity(total)) return;
  if (total < 1) {
    sections.front().gain *= total;
    return;
  }
  const double each = std::pow(total, 1.0 / static_cast<double>(sections.size()));
  for (auto& s : sections) s.gain *= each;
}

double sallenKeyRatio(double Q, double K) {
  // The positive root of (K - 1) x^2 + x / Q - 2 = 0, written so that K = 1
  // (x = 2 Q) needs no special case.
  return 4 / (1 / Q + std::sqrt(1 / (Q * Q) + 8 * (K - 1)));
}

StageValues stageWithGain(RowKind kind, const StageValues& v, double G) {
  if (unity(G)) return v;
  if (!(G > 0 && std::isfinite(G))) throw std::invalid_argument("a stage gain must be positive");
  const bool amplify = G > 1;
  const StageFigures f = stageFigures(kind, v);
  const double w = kTwoPi * f.f0;
  switch (kind) {
    case RowKind::rcLow:  // 0 R C
      if (amplify) return {v[0], v[1], v[2], v[1], (G - 1) * v[1]};
      return {v[0], v[1] / G, v[2], v[1] / (1 - G)};
    case RowKind::rcHigh:  // 0 C R
      if (amplify) return {v[0], v[1], v[2], v[2], (G - 1) * v[2]};
      return {v[0], G * v[1], v[2], (1 - G) * v[1]};
    case RowKind::skLow: {  // k R1 R2 C1 C2, equal resistors R
      const double R = v[2];
      if (!amplify) return {v[0], R / G, R, v[3], v[4], R / (1 - G)};
      const double x = sallenKeyRatio(f.Q, G), C1 = 1 / (w * R * x);
      return {v[0], R, R, C1, x * x * C1, R, (G - 1) * R};
    }
    case RowKind::skHigh: {  // k C1 C2 R2 R1, equal capacitors
      if (!amplify) return {v[0], G * v[1], v[2], v[3], v[4], (1 - G) * v[1]};
      const double R = v[3], y = sallenKeyRatio(f.Q, G), C = y / (w * R);
      return {v[0], C, C, R, R / (y * y), R, (G - 1) * R};
    }
    case RowKind::mfbLow: {  // k R1 R2 C1 C2 R3: R2 = R3 = R, R1 = R / G
      const double R = v[5], m = f.Q * f.Q * (G + 2) * (G + 2);
      const double C1 = 1 / (w * R * std::sqrt(m));
      return {v[0], R / G, R, C1, m * C1, R};
    }
    case RowKind::mfbHigh: {  // k C1 C2 R2 R1 C3: C2 = C3 = C, C1 = G C
      const double R1 = v[4], R2 = R1 / (f.Q * f.Q * (G + 2) * (G + 2));
      const double C = 1 / (w * std::sqrt(R1 * R2));
      return {v[0], G * C, C, R2, R1, C};
    }
    case RowKind::notchLow:
    case RowKind::notchHigh: {  // k Cf C1 Rq Ra Rb Rm R2 C2 R3
      StageValues out = v;
      out[1] *= G;
      out[6] /= G;
      return out;
    }
    case RowKind::summing: {  // n R1 R2 R3
      StageValues out = v;
      out[3] *= G;
      return out;
    }
    case RowKind::mfbBand:
    case RowKind::loopBand:
    case RowKind::skBand: break;
  }
  throw std::logic_error("a band section takes its gain in its section");
}

UnityView unityView(RowKind kind, const StageValues& v) {
  using opamp::StageCircuit;
  const bool firstOrder = kind == RowKind::rcLow || kind == RowKind::rcHigh;
  const bool sallenKey = kind == RowKind::skLow || kind == RowKind::skHigh;
  if (!firstOrder && !sallenKey) return {v};
  const bool low = kind == RowKind::rcLow || kind == RowKind::skLow;
  const StageCircuit circuit = firstOrder ? (low ? StageCircuit::rcLowpass : StageCircuit::rcHighpass)
                                          : (low ? StageCircuit::skLowpass : StageCircuit::skHighpass);
  const opamp::UnityForm form = opamp::unityForm(circuit, v);
  return {form.values, form.K, form.H};
}

double qSensitivityToGain(RowKind kind, const StageValues& v) {
  if (kind != RowKind::skLow && kind != RowKind::skHigh) return 0;
  const UnityView u = unityView(kind, v);
  if (u.K == 1) return 0;
  const StageFigures f = stageFigures(kind, v);
  const auto& w = u.values;
  // d(1/Q)/dK is minus the feedback part's share (see stage_gain.h).
  const double share = kind == RowKind::skLow ? std::sqrt(w[1] * w[4] / (w[2] * w[3]))
                                              : std::sqrt(w[2] * w[3] / (w[1] * w[4]));
  return u.K * f.Q * share;
}

}  // namespace korvelin
