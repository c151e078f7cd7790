#include "step.h"

#include <Eigen/Dense>
#include <unsupported/Eigen/MatrixFunctions>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace korvelin::response {
namespace {

using Matrix = Eigen::MatrixXd;
using Vector = Eigen::VectorXd;

// Roots whose imaginary part is below this share of their size are real.
constexpr double kRealRoot = 1e-9;

bool isReal(Complex root) { return std::abs(root.imag()) <= kRealRoot * std::abs(root); }

// A real polynomial in s of degree 0 to 2, highest power first: {a2, a1, a0}.
struct Quadratic {
  double s2 = 0, s1 = 0, s0 = 1;
  int degree() const { return s2 != 0 ? 2 : (s1 != 0 ? 1 : 0); }
};

// The factors of a root list: one quadratic per complex pair (the root with
// the positive imaginary part stands for its conjugate), the real roots
// paired into quadratics, and a last linear one when their count is odd.
struct Factors {
  std::vector<Quadratic> quadratic;  // complex pairs
  std::vector<double> real;          // real roots
};

Factors factorsOf(const std::vector<Complex>& roots) {
  Factors f;
  for (const auto& r : roots) {
    if (isReal(r))
      f.real.push_back(r.real());
    else if (r.imag() > 0)
      f.quadratic.push_back({1.0, -2.0 * r.real(), std::norm(r)});
  }
  std::sort(f.real.begin(), f.real.end());
  return f;
}

// One section of the cascade: numerator and denominator of degree at most 2,
// the numerator's degree never above the denominator's, scaled so that the
// section's gain is near 1 (`gain` multiplies the numerator).
struct Section {
  Quadratic num{0, 0, 1}, den;
  double gain = 1;
};

Quadratic product(double a, double b) { return {1.0, -(a + b), a * b}; }
Quadratic linear(double a) { return {0.0, 1.0, -a}; }

// The pole sections: every complex pair, then the real poles two by two.
std::vector<Section> poleSections(const std::vector<Complex>& poles) {
  const Factors f = factorsOf(poles);
  std::vector<Section> sections;
  for (const auto& q : f.quadratic) sections.push_back({{0, 0, 1}, q});
  for (std::size_t i = 0; i < f.real.size(); i += 2)
    sections.push_back({{0, 0, 1}, i + 1 < f.real.size() ? product(f.real[i], f.real[i + 1])
                                                         : linear(f.real[i])});
  return sections;
}

double naturalFrequency(const Quadratic& q) {
  return q.degree() == 2 ? std::sqrt(std::abs(q.s0 / q.s2)) : std::abs(q.s0 / q.s1);
}

Quadratic times(const Quadratic& a, const Quadratic& b) {
  // Only ever called with a total degree of at most 2.
  return {a.s2 * b.s0 + a.s1 * b.s1 + a.s0 * b.s2, a.s1 * b.s0 + a.s0 * b.s1, a.s0 * b.s0};
}

// Gives every zero a section with room for it: each complex zero pair to the
// free second-order section nearest in frequency (a notch's zeros to its own
// poles), then the real zeros to whatever room remains. A proper function
// always fits: at most one section is of first order.
void placeZeros(const std::vector<Complex>& zeros, std::vector<Section>& sections) {
  const Factors f = factorsOf(zeros);
  for (const auto& q : f.quadratic) {
    Section* best = nullptr;
    const double w = std::log(naturalFrequency(q));
    for (auto& s : sections) {
      if (s.den.degree() != 2 || s.num.degree() != 0) continue;
      if (!best || std::abs(std::log(naturalFrequency(s.den)) - w) <
                       std::abs(std::log(naturalFrequency(best->den)) - w))
        best = &s;
    }
    if (best) best->num = q;
  }
  std::size_t next = 0;
  for (auto& s : sections)
    while (next < f.real.size() && s.num.degree() < s.den.degree())
      s.num = times(s.num, linear(f.real[next++]));
}

double magnitude(const Quadratic& q, Complex s) {
  return std::abs(q.s2 * s * s + q.s1 * s + q.s0);
}

// Scales every section to a peak near 1 (the largest of its gain at DC, at
// its natural frequency and at infinity) and returns the log of the gain left
// over, which the cascade's output carries.
double normalise(std::vector<Section>& sections, double logGain) {
  for (auto& s : sections) {
    const double w = naturalFrequency(s.den);
    double peak = magnitude(s.num, Complex{0, w}) / magnitude(s.den, Complex{0, w});
    if (s.den.s0 != 0) peak = std::max(peak, std::abs(s.num.s0 / s.den.s0));
    if (s.num.degree() == s.den.degree())
      peak = std::max(peak, std::abs((s.den.degree() == 2 ? s.num.s2 / s.den.s2 : s.num.s1 / s.den.s1)));
    if (!(peak > 0) || !std::isfinite(peak)) continue;
    s.gain = 1.0 / peak;
    logGain += std::log(peak);
  }
  return logGain;
}

// The cascade in state space, x' = A x + B u, y = C x + D u, in time scaled by
// `rate` (rad/s), so that every entry is of the order of 1. Each second-order
// section N(s)/(s^2 + a1 s + a0) takes the states of a lowpass of unit DC
// gain and its band-pass companion, x1' = w x2, x2' = -w x1 - a1 x2 + w u with
// w = sqrt(a0): both stay near the size of the input at any Q a filter has.
struct StateSpace {
  Matrix A;
  Vector B, C;
  double D = 0;
};

StateSpace cascade(const std::vector<Section>& sections, double rate) {
  int n = 0;
  for (const auto& s : sections) n += s.den.degree();
  StateSpace m{Matrix::Zero(n, n), Vector::Zero(n), Vector::Zero(n), 0};
  // The input of the next section as a combination of the states and the step.
  Vector inStates = Vector::Zero(n);
  double inStep = 1.0;
  int at = 0;
  for (const auto& s : sections) {
    const double k = s.gain;
    Vector outStates = Vector::Zero(n);
    double outStep = 0;
    if (s.den.degree() == 2) {
      const double a1 = s.den.s1 / s.den.s2 / rate, a0 = s.den.s0 / s.den.s2 / (rate * rate);
      const double w = std::sqrt(a0);
      const double b2 = k * s.num.s2 / s.den.s2, b1 = k * s.num.s1 / s.den.s2 / rate,
                   b0 = k * s.num.s0 / s.den.s2 / (rate * rate);
      m.A(at, at + 1) = w;
      m.A(at + 1, at) = -w;
      m.A(at + 1, at + 1) = -a1;
      m.A.row(at + 1) += w * inStates.transpose();
      m.B(at + 1) = w * inStep;
      // y = b2 u + (b0 - b2 a0) / w^2 x1 + (b1 - b2 a1) / w x2
      outStates = b2 * inStates;
      outStates(at) += (b0 - b2 * a0) / a0;
      outStates(at + 1) += (b1 - b2 * a1) / w;
      outStep = b2 * inStep;
    } else {
      // N(s)/(s + a): x' = -a x + a u, y = b1 u + (b0 - b1 a) / a x.
      const double a = s.den.s0 / s.den.s1 / rate;
      const double b1 = k * s.num.s1 / s.den.s1, b0 = k * s.num.s0 / s.den.s1 / rate;
      m.A(at, at) = -a;
      m.A.row(at) += a * inStates.transpose();
      m.B(at) = a * inStep;
      outStates = b1 * inStates;
      outStates(at) += (b0 - b1 * a) / a;
      outStep = b1 * inStep;
    }
    inStates = outStates;
    inStep = outStep;
    at += s.den.degree();
  }
  m.C = inStates;
  m.D = inStep;
  return m;
}

// The geometric mean of the poles' sizes: the time scale of the cascade.
double rateOf(const std::vector<Complex>& poles) {
  double logSum = 0;
  int count = 0;
  for (const auto& p : poles)
    if (std::abs(p) > 0) logSum += std::log(std::abs(p)), ++count;
  return count ? std::exp(logSum / count) : 1.0;
}

// Samples of one term's step response at times 0, dt, 2 dt, ...: the cascade
// advanced exactly from sample to sample (the step is constant in between),
// x(t + dt) = e^(A dt) x(t) + integral of e^(A tau) B over dt, both from the
// exponential of the matrix [[A, B], [0, 0]] dt.
std::vector<double> termStep(const PoleZeroTerm& term, double dt, int points) {
  auto sections = poleSections(term.poles);
  placeZeros(term.zeros, sections);
  const double outputGain = std::exp(normalise(sections, term.logGain));
  const double rate = rateOf(term.poles);
  const StateSpace m = cascade(sections, rate);
  const int n = static_cast<int>(m.A.rows());
  std::vector<double> y(points, outputGain * m.D);
  if (n == 0 || !std::isfinite(outputGain)) return y;
  Matrix augmented = Matrix::Zero(n + 1, n + 1);
  augmented.topLeftCorner(n, n) = m.A * (dt * rate);
  augmented.topRightCorner(n, 1) = m.B * (dt * rate);
  const Matrix e = augmented.exp();
  const Matrix advance = e.topLeftCorner(n, n);
  const Vector input = e.topRightCorner(n, 1);
  Vector x = Vector::Zero(n);
  for (int i = 0; i < points; ++i) {
    y[i] = outputGain * (m.C.dot(x) + m.D);
    x = advance * x + input;
  }
  return y;
}

// From 0 to the time the slowest pole has decayed to 1e-3 after the delay
// at DC (at most a hundred periods of the lowest pole frequency after it).
double settlingTime(const IdealFunction& ideal) {
  double slowest = std::numeric_limits<double>::infinity(), lowest = slowest, delay = 0;
  for (const auto& term : ideal) {
    double termDelay = 0;
    for (const auto& p : term.poles) {
      slowest = std::min(slowest, std::abs(p.real()));
      lowest = std::min(lowest, std::abs(p));
      if (std::abs(p) > 0) termDelay += std::abs(p.real()) / std::norm(p);
    }
    delay = std::max(delay, termDelay);
  }
  if (!(slowest > 0) || !std::isfinite(slowest)) return 1.0;
  return delay + std::min(std::log(1e3) / slowest, 100 * 2 * std::numbers::pi / lowest);
}

}  // namespace

Step stepResponse(const IdealFunction& ideal, int points) {
  const int n = std::max(points, 2);
  const double dt = settlingTime(ideal) / (n - 1);
  Step step;
  step.seconds.resize(n);
  step.value.assign(n, 0.0);
  for (int i = 0; i < n; ++i) step.seconds[i] = dt * i;
  for (const auto& term : ideal) {
    const auto y = termStep(term, dt, n);
    for (int i = 0; i < n; ++i) step.value[i] += y[i];
  }
  return step;
}

}  // namespace korvelin::response
