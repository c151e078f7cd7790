// The nodal equations of a stage as a linear matrix pencil in s:
//   (G + s C) x = -(g + s c) Vin,
// x the voltages of every node but ground and the input, then one output
// current per op-amp. An op-amp's row is its own equation,
//   (1/a0 + s/wt) Vout - (V+ - V-) = 0,
// which is linear in s as well (ideal: V+ = V-), so the poles are the
// generalised eigenvalues of (G, -C) and the zeros those of the pencil
// bordered by the input column and the output row (Rosenbrock's system
// matrix). Both are then refined by Newton's method on the determinant.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <tuple>

#include <Eigen/Dense>
#include <Eigen/Eigenvalues>

#include "opamp/opamp.h"
#include "stage_circuits.h"

namespace korvelin::opamp {
namespace {

using Matrix = Eigen::MatrixXd;
using CMatrix = Eigen::MatrixXcd;
using CVector = Eigen::VectorXcd;

// The pencil of a stage, the input's column and the output's row appended
// as the last column and row (used by the zeros only).
struct Pencil {
  Matrix G, C;  // (n + 1) x (n + 1)
  int n = 0;    // unknowns of the stage's own equations
  int out = 0;  // the output's unknown
  double wr = 1;  // the reference frequency the pencil is scaled to (rad/s)
};

double valueAt(const StageValues& v, std::size_t i) {
  if (i >= v.size()) throw std::out_of_range("a stage's values are too few");
  return v[i];
}

// The angular frequency the stage works around: 1 / (R C) with R and C the
// geometric means of its parts, so that s / wr is of order one.
double referenceFrequency(const StageNetwork& net, const StageValues& v) {
  double logR = 0, logC = 0;
  int nR = 0, nC = 0;
  for (const auto& p : net.parts) {
    const double x = std::log(valueAt(v, p.value));
    if (p.capacitor) logC += x, ++nC;
    else logR += x, ++nR;
  }
  return std::exp(-(nR ? logR / nR : 0.0) - (nC ? logC / nC : 0.0));
}

Pencil buildPencil(const StageNetwork& net, const StageValues& v, const std::optional<OpAmp>& amp) {
  Pencil p;
  const int nodes = net.nodes - 2;  // ground and input are not unknowns
  p.n = nodes + static_cast<int>(net.amps.size());
  p.out = net.output - 2;
  p.wr = referenceFrequency(net, v);
  const int in = p.n;  // the input's column
  p.G = Matrix::Zero(p.n + 1, p.n + 1);
  p.C = Matrix::Zero(p.n + 1, p.n + 1);
  const auto column = [&](int node) { return node == 1 ? in : node - 2; };
  for (const auto& part : net.parts) {
    const double x = valueAt(v, part.value);
    if (!(x > 0) || !std::isfinite(x)) throw std::domain_error("a part is not positive");
    // C is stamped times wr: the pencil is in s / wr.
    Matrix& m = part.capacitor ? p.C : p.G;
    const double y = part.capacitor ? x * p.wr : 1 / x;
    for (const auto& [row, col, sign] : {std::tuple{part.a, part.a, 1.0}, {part.b, part.b, 1.0},
                                         {part.a, part.b, -1.0}, {part.b, part.a, -1.0}}) {
      if (row < 2 || col == 0) continue;  // no equation for ground or the input
      m(row - 2, column(col)) += sign * y;
    }
  }
  for (std::size_t k = 0; k < net.amps.size(); ++k) {
    const auto& a = net.amps[k];
    const int row = nodes + static_cast<int>(k);
    p.G(a.out - 2, row) -= 1;  // the op-amp drives its output node
    if (a.plus != 0) p.G(row, column(a.plus)) -= 1;
    if (a.minus != 0) p.G(row, column(a.minus)) += 1;
    if (amp) {
      p.G(row, a.out - 2) += 1 / amp->a0;
      p.C(row, a.out - 2) += p.wr / (2 * std::numbers::pi * amp->gbwHz);
    }
  }
  p.G(p.n, p.out) = 1;  // the bordering output row
  return p;
}

// Rows and columns scaled to comparable sizes, so that the eigenvalues of
// a stage of 1 Mohm and 1 pF come out as precisely as those of 1 ohm and 1 F.
void equilibrate(Matrix& G, Matrix& C) {
  for (int pass = 0; pass < 3; ++pass) {
    for (Eigen::Index i = 0; i < G.rows(); ++i) {
      const double m = std::max(G.row(i).cwiseAbs().maxCoeff(), C.row(i).cwiseAbs().maxCoeff());
      if (m > 0) G.row(i) /= m, C.row(i) /= m;
    }
    for (Eigen::Index j = 0; j < G.cols(); ++j) {
      const double m = std::max(G.col(j).cwiseAbs().maxCoeff(), C.col(j).cwiseAbs().maxCoeff());
      if (m > 0) G.col(j) /= m, C.col(j) /= m;
    }
  }
}

// The finite generalised eigenvalues of A x = lambda B x.
std::vector<Complex> finiteEigenvalues(const Matrix& A, const Matrix& B) {
  Eigen::GeneralizedEigenSolver<Matrix> solver(A, B, false);
  std::vector<Complex> roots;
  if (solver.info() != Eigen::Success) return roots;
  for (Eigen::Index i = 0; i < A.rows(); ++i) {
    const Complex alpha = solver.alphas()(i);
    const double beta = solver.betas()(i);
    if (beta == 0) continue;
    const Complex lambda = alpha / beta;
    if (std::isfinite(lambda.real()) && std::isfinite(lambda.imag()) && std::abs(lambda) < 1e9)
      roots.push_back(lambda);
  }
  return roots;
}

// Newton's method on det(G + p C): the step is -1 / tr((G + p C)^-1 C).
// A root keeps its eigenvalue where the refinement wanders off.
Complex refine(const Matrix& G, const Matrix& C, Complex root) {
  Complex p = root;
  for (int i = 0; i < 40; ++i) {
    const CMatrix M = G.cast<Complex>() + p * C.cast<Complex>();
    const Eigen::PartialPivLU<CMatrix> lu(M);
    const Complex trace = lu.solve(C.cast<Complex>()).trace();
    if (trace == 0.0 || !std::isfinite(std::abs(trace))) break;
    const Complex step = -1.0 / trace;
    p += step;
    if (std::abs(step) <= 1e-15 * std::max(std::abs(p), 1e-300)) break;
  }
  const bool stayed = std::abs(p - root) <= 1e-4 * std::max(std::abs(root), 1e-6);
  return std::isfinite(std::abs(p)) && stayed ? p : root;
}

std::vector<Complex> roots(Matrix G, Matrix C, double wr) {
  equilibrate(G, C);
  std::vector<Complex> found = finiteEigenvalues(G, -C);
  for (auto& r : found) r = refine(G, C, r) * wr;
  return found;
}

Complex transferOf(const Pencil& p, Complex s) {
  const int n = p.n;
  const CMatrix M = p.G.topLeftCorner(n, n).cast<Complex>() +
                    (s / p.wr) * p.C.topLeftCorner(n, n).cast<Complex>();
  const CVector b = -(p.G.col(n).head(n).cast<Complex>() +
                      (s / p.wr) * p.C.col(n).head(n).cast<Complex>());
  return Eigen::PartialPivLU<CMatrix>(M).solve(b)(p.out);
}

}  // namespace

Complex openLoopGain(const OpAmp& amp, Complex s) {
  return amp.a0 / (1.0 + s * amp.a0 / (2 * std::numbers::pi * amp.gbwHz));
}

Complex Roots::at(Complex s) const {
  Complex h = k;
  for (const auto& z : zeros) h *= s - z;
  for (const auto& p : poles) h /= s - p;
  return h;
}

Complex stageTransfer(StageCircuit kind, const StageValues& v, Complex s,
                      const std::optional<OpAmp>& amp) {
  try {
    return transferOf(buildPencil(stageNetwork(kind, v.size()), v, amp), s);
  } catch (const std::domain_error&) {  // a part of no size is no circuit
    return {std::nan(""), std::nan("")};
  }
}

Complex summingLoss(const StageValues& v, Complex s, const std::optional<OpAmp>& amp) {
  if (!amp) return 1.0;
  const double noiseGain = 1 + v.at(3) / v.at(1) + v.at(3) / v.at(2);
  return 1.0 / (1.0 + noiseGain / openLoopGain(*amp, s));
}

std::optional<Roots> stageRoots(StageCircuit kind, const StageValues& v,
                                const std::optional<OpAmp>& amp) {
  try {
    const Pencil p = buildPencil(stageNetwork(kind, v.size()), v, amp);
    Roots r;
    r.poles = roots(p.G.topLeftCorner(p.n, p.n), p.C.topLeftCorner(p.n, p.n), p.wr);
    r.zeros = roots(p.G, p.C, p.wr);
    // The constant from one evaluation away from every root.
    const Complex s{0.0, 1.1 * p.wr};
    r.k = 1.0;
    r.k = transferOf(p, s) / r.at(s);
    if (!std::isfinite(std::abs(r.k))) return std::nullopt;
    return r;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

namespace {

// Takes from `pool` the root nearest each of `wanted`, within half its size.
// A root at the origin (a stage that blocks DC) may leave it by about
// 1/a0 of the stage's frequency `scale` (an integrator of finite gain).
std::vector<Complex> nearest(const std::vector<Complex>& wanted, std::vector<Complex>& pool,
                             double scale) {
  std::vector<Complex> taken;
  for (const auto& w : wanted) {
    if (pool.empty()) return {};
    const auto best = std::min_element(pool.begin(), pool.end(), [&](Complex a, Complex b) {
      return std::abs(a - w) < std::abs(b - w);
    });
    if (std::abs(*best - w) > 0.5 * std::max(std::abs(w), 1e-2 * scale)) return {};
    taken.push_back(*best);
    pool.erase(best);
  }
  return taken;
}

}  // namespace

std::optional<Roots> dominantRoots(StageCircuit kind, const StageValues& v,
                                   const std::optional<OpAmp>& amp, double agreeAt) {
  const auto ideal = stageRoots(kind, v, std::nullopt);
  if (!amp || !ideal) return ideal;
  auto all = stageRoots(kind, v, amp);
  if (!all) return std::nullopt;
  double scale = 0;
  for (const auto& p : ideal->poles) scale = std::max(scale, std::abs(p));
  Roots d;
  d.poles = nearest(ideal->poles, all->poles, scale);
  d.zeros = nearest(ideal->zeros, all->zeros, scale);
  if (d.poles.size() != ideal->poles.size() || d.zeros.size() != ideal->zeros.size())
    return std::nullopt;
  // E over the op-amps' own roots (those left in the pools), normalised by
  // prod(-z) / prod(-p), its value at DC, which is real.
  Roots extra{1.0, all->poles, all->zeros};
  const Complex e0 = extra.at(0.0);
  const Complex e = agreeAt > 0 ? std::abs(extra.at(Complex{0, agreeAt})) * (e0.real() < 0 ? -1.0 : 1.0) : e0;
  d.k = all->k * e;
  return d;
}

}  // namespace korvelin::opamp
