#include "predistortion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <Eigen/Dense>

#include "opamp/opamp.h"
#include "stage_gain.h"

namespace korvelin {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
using opamp::Complex;
using opamp::StageCircuit;

bool passesDc(RowKind kind) {
  return kind == RowKind::rcLow || kind == RowKind::skLow || kind == RowKind::mfbLow ||
         kind == RowKind::notchLow;
}
bool bandPass(RowKind kind) {
  return kind == RowKind::mfbBand || kind == RowKind::loopBand || kind == RowKind::skBand;
}

// The figures each kind's values can be recomputed for. A follower's gain
// (the first-order and Sallen-Key stages) is a0 / (1 + a0): no part sets it.
std::vector<double StageFigures::*> adjustable(RowKind kind, const StageValues& v) {
  using F = StageFigures;
  // An amplifier's Rb sets its gain; a divider's gain rests on its own ratio.
  const UnityView view = unityView(kind, v);
  if (view.values.size() != v.size() && view.K != 1) {
    if (kind == RowKind::rcLow || kind == RowKind::rcHigh) return {&F::f0, &F::gain};
    return {&F::f0, &F::Q, &F::gain};
  }
  switch (kind) {
    case RowKind::rcLow:
    case RowKind::rcHigh: return {&F::f0};
    case RowKind::skLow:
    case RowKind::skHigh: return {&F::f0, &F::Q};
    case RowKind::notchLow:
    case RowKind::notchHigh: return {&F::f0, &F::Q, &F::fz, &F::gain};
    case RowKind::summing: return {};
    default: return {&F::f0, &F::Q, &F::gain};
  }
}

// The stage's values for figures `t`, its capacitors kept where the kind's
// own resistor formulas can reach every figure, its resistors kept where
// only the capacitors can (a unity-gain Sallen-Key lowpass of equal
// resistors has the highest Q its capacitors allow; a multiple-feedback
// lowpass nearly so).
StageValues redesign(RowKind kind, StageValues v, const StageFigures& t) {
  const double w = kTwoPi * t.f0;
  if (unityView(kind, v).values.size() != v.size()) {  // a gain form: its capacitors kept
    resistorsFor(kind, v, t);
    return v;
  }
  switch (kind) {
    case RowKind::skLow: {  // k R1 R2 C1 C2: C2/C1 from Q, C1 C2 from w
      const double R1 = v[1], R2 = v[2];
      const double ratio = t.Q * t.Q * (R1 + R2) * (R1 + R2) / (R1 * R2);
      v[3] = std::sqrt(1 / (w * w * R1 * R2 * ratio));
      v[4] = ratio * v[3];
      return v;
    }
    case RowKind::mfbLow: {  // k R1 R2 C1 C2 R3: R1 from the gain, C2 from Q, C1 from w
      v[1] = v[5] / t.gain;
      v[4] = t.Q * (1 / v[1] + 1 / v[2] + 1 / v[5]) / w;
      v[3] = 1 / (w * w * v[5] * v[2] * v[4]);
      return v;
    }
    case RowKind::mfbHigh:  // k C1 C2 R2 R1 C3: the gain is C1/C3
      v[1] = t.gain * v[5];
      break;
    case RowKind::notchLow:
    case RowKind::notchHigh: {  // k Cf C1 Rq Ra Rb Rm R2 C2 R3
      const double C1 = v[2], C2 = v[8], wz = kTwoPi * t.fz;
      const double r = 1 / (w * std::sqrt(C1 * C2));
      v[4] = v[5] = v[7] = v[9] = r;
      v[3] = t.Q / (w * C1);
      // wz^2 = 1 / (Rm Cf r C2); the gain is Ra/Rm at DC or Cf/C1 at high frequency.
      if (kind == RowKind::notchLow) {
        v[6] = r / t.gain;
        v[1] = 1 / (wz * wz * r * C2 * v[6]);
      } else {
        v[1] = t.gain * C1;
        v[6] = 1 / (wz * wz * r * C2 * v[1]);
      }
      return v;
    }
    default: break;
  }
  resistorsFor(kind, v, t);
  return v;
}

bool usable(const StageValues& v) {
  for (std::size_t i = 1; i < v.size(); ++i)
    if (!(std::isfinite(v[i]) && v[i] > 0)) return false;
  return true;
}

// The summing stage's weights at DC with a finite open-loop gain.
StageFigures summingFigures(const StageValues& v, const std::optional<OpAmp>& amp) {
  const double loss = std::abs(opamp::summingLoss(v, 0.0, amp));
  StageFigures f;
  f.gain = v.at(3) / v.at(1) * loss;
  f.gain2 = v.at(3) / v.at(2) * loss;
  return f;
}

std::optional<StageValues> predistortSumming(const StageValues& ideal, const OpAmp& amp) {
  // Both input resistors shrink by the loss 1 + NG / a0, which they hardly move.
  StageValues v = ideal;
  for (int i = 0; i < 6; ++i) {
    const double loss = std::abs(opamp::summingLoss(v, 0.0, amp));
    v[1] = ideal[1] * loss;
    v[2] = ideal[2] * loss;
  }
  return v;
}

}  // namespace

std::optional<StageFigures> realisedFigures(RowKind kind, const StageValues& v,
                                            const std::optional<OpAmp>& amp) {
  if (kind == RowKind::summing) return summingFigures(v, amp);
  // A stage that blocks DC is judged where it passes, about its own f0.
  const double agreeAt = passesDc(kind) ? 0 : kTwoPi * stageFigures(kind, v).f0;
  const auto roots = opamp::dominantRoots(circuitOf(kind), v, amp, agreeAt);
  if (!roots || roots->poles.empty() || roots->poles.size() > 2) return std::nullopt;
  StageFigures f;
  const auto& p = roots->poles;
  double w0 = std::abs(p[0]);
  if (p.size() == 2) {
    w0 = std::sqrt(std::abs(p[0] * p[1]));
    f.Q = w0 / -(p[0] + p[1]).real();
  }
  f.f0 = w0 / kTwoPi;
  if (kind == RowKind::notchLow || kind == RowKind::notchHigh) {
    if (roots->zeros.size() != 2) return std::nullopt;
    f.fz = std::sqrt(std::abs(roots->zeros[0] * roots->zeros[1])) / kTwoPi;
  }
  f.gain = passesDc(kind) ? std::abs(roots->at(0.0))
           : bandPass(kind) ? std::abs(roots->at(Complex{0, w0}))
                            : std::abs(roots->k);
  if (!std::isfinite(f.f0) || !std::isfinite(f.Q) || !std::isfinite(f.gain)) return std::nullopt;
  return f;
}

namespace {

struct Solution {
  Eigen::VectorXd x;  // the logarithms of the figures the values are computed for
  StageValues values;
};

// Newton's method on the logarithms of the figures asked for, from `x`:
// the op-amp moves them by a few per cent, so the Jacobian is near the
// identity and a few steps settle to 1e-10.
std::optional<Solution> solveFigures(RowKind kind, const StageValues& ideal,
                                     const StageFigures& target, const OpAmp& amp,
                                     Eigen::VectorXd x) {
  const auto figures = adjustable(kind, ideal);
  const auto m = static_cast<Eigen::Index>(figures.size());
  struct Trial {
    StageValues values;
    Eigen::VectorXd residual;
  };
  const auto trial = [&](const Eigen::VectorXd& at) -> std::optional<Trial> {
    StageFigures asked = target;
    for (Eigen::Index i = 0; i < m; ++i) asked.*figures[i] = std::exp(at(i));
    Trial t{redesign(kind, ideal, asked), Eigen::VectorXd(m)};
    if (!usable(t.values)) return std::nullopt;
    const auto got = realisedFigures(kind, t.values, amp);
    if (!got) return std::nullopt;
    for (Eigen::Index i = 0; i < m; ++i)
      t.residual(i) = std::log((*got).*figures[i] / target.*figures[i]);
    if (!t.residual.allFinite()) return std::nullopt;  // an unstable pair has no Q
    return t;
  };
  auto now = trial(x);
  for (int iteration = 0; now && iteration < 40; ++iteration) {
    if (now->residual.cwiseAbs().maxCoeff() < 1e-10) return Solution{x, now->values};
    constexpr double h = 1e-7;
    Eigen::MatrixXd J(m, m);
    for (Eigen::Index j = 0; j < m; ++j) {
      Eigen::VectorXd xj = x;
      xj(j) += h;
      const auto moved = trial(xj);
      if (!moved) return std::nullopt;
      J.col(j) = (moved->residual - now->residual) / h;
    }
    const Eigen::VectorXd step = J.fullPivLu().solve(-now->residual);
    // Halve the step until it improves on where it stands.
    std::optional<Trial> next;
    double t = 1;
    for (int halving = 0; halving < 12 && !next; ++halving, t /= 2) {
      auto candidate = trial(x + t * step);
      if (candidate && candidate->residual.norm() < now->residual.norm()) {
        next = std::move(candidate);
        x += t * step;
      }
    }
    if (!next) return std::nullopt;
    now = std::move(next);
  }
  return std::nullopt;
}

}  // namespace

std::optional<StageValues> predistort(RowKind kind, const StageValues& ideal, const OpAmp& amp) {
  if (kind == RowKind::summing) return predistortSumming(ideal, amp);
  const auto target = realisedFigures(kind, ideal, std::nullopt);
  if (!target) return std::nullopt;
  const auto figures = adjustable(kind, ideal);
  Eigen::VectorXd x(static_cast<Eigen::Index>(figures.size()));
  for (Eigen::Index i = 0; i < x.size(); ++i) x(i) = std::log((*target).*figures[i]);
  if (const auto direct = solveFigures(kind, ideal, *target, amp, x)) return direct->values;
  // Where the op-amp moves the pair far (a loop of high Q that it would make
  // unstable), the op-amp is slowed in steps from one 1024 times faster,
  // each step starting where the last one settled.
  for (double factor = 1024; factor >= 1; factor /= 2) {
    const auto step = solveFigures(kind, ideal, *target, OpAmp{amp.gbwHz * factor, amp.a0}, x);
    if (!step) return std::nullopt;
    if (factor == 1) return step->values;
    x = step->x;
  }
  return std::nullopt;
}

double stageDeviationDb(RowKind kind, const StageValues& values, const StageValues& ideal,
                        const OpAmp& amp, const std::vector<Band>& bands) {
  const StageCircuit circuit = circuitOf(kind);
  double worst = 0;
  for (const auto& band : bands) {
    constexpr int kPerDecade = 50;
    const int steps = std::max(2, static_cast<int>(std::ceil(
                                      kPerDecade * std::log10(band.toHz / band.fromHz))));
    for (int i = 0; i <= steps; ++i) {
      const double f = band.fromHz * std::pow(band.toHz / band.fromHz, double(i) / steps);
      const Complex s{0, kTwoPi * f};
      double ratio;
      if (kind == RowKind::summing) {
        const double got = values.at(3) / values.at(1) * std::abs(opamp::summingLoss(values, s, amp));
        ratio = got / (ideal.at(3) / ideal.at(1));
      } else {
        ratio = std::abs(opamp::stageTransfer(circuit, values, s, amp) /
                         opamp::stageTransfer(circuit, ideal, s, std::nullopt));
      }
      const double db = std::abs(20 * std::log10(ratio));
      worst = std::isfinite(db) ? std::max(worst, db) : worst;
    }
  }
  return worst;
}

namespace {

// Pre-distorted within the pass band's allowance, or none.
std::optional<StageValues> withinAllowance(RowKind kind, const StageValues& ideal,
                                           const OpAmp& amp, const std::vector<Band>& bands) {
  const auto values = predistort(kind, ideal, amp);
  if (!values || !(stageDeviationDb(kind, *values, ideal, amp, bands) <= kStageDeviationDb))
    return std::nullopt;
  return values;
}

}  // namespace

double sufficientGbw(RowKind kind, const StageValues& ideal, const OpAmp& amp,
                     const std::vector<Band>& bands) {
  double low = amp.gbwHz, high = 2 * amp.gbwHz;
  const auto fits = [&](double gbw) {
    return withinAllowance(kind, ideal, OpAmp{gbw, amp.a0}, bands).has_value();
  };
  while (!fits(high)) {
    low = high;
    high *= 2;
    if (high > 1e15) return high;
  }
  while (high / low > 1.01) {
    const double mid = std::sqrt(low * high);
    (fits(mid) ? high : low) = mid;
  }
  return high;
}

PredistortedStage predistortStage(RowKind kind, const StageValues& ideal, const OpAmp& amp,
                                  const std::vector<Band>& bands) {
  PredistortedStage stage{ideal, false, stageDeviationDb(kind, ideal, ideal, amp, bands), 0};
  // Pre-distortion is kept wherever it brings the stage nearer its ideal:
  // what remains beyond the allowance is the op-amp's own poles (or a gain
  // no part of the stage sets), which the ideal values would keep as well.
  if (const auto values = predistort(kind, ideal, amp)) {
    const double db = stageDeviationDb(kind, *values, ideal, amp, bands);
    if (db <= stage.deviationDb) stage = {*values, true, db, 0};
  }
  if (stage.deviationDb > kStageDeviationDb) stage.sufficientGbwHz = sufficientGbw(kind, ideal, amp, bands);
  return stage;
}

}  // namespace korvelin
