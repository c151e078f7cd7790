#include "root_estimates.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <numbers>

namespace numerics::mp {
namespace {

using LCx = std::complex<long double>;

// log2 |x| for x != 0, from the mantissa and exponent (no overflow).
double log2Abs(const mpf_t x) {
  long exponent = 0;
  const double mantissa = mpf_get_d_2exp(&exponent, x);
  return std::log2(std::fabs(mantissa)) + static_cast<double>(exponent);
}

// Estimates of the root magnitudes from the Newton polygon of log2 |p_k|:
// on each edge of its upper hull from k = i to j, j - i roots of magnitude
// 2^((log2 |p_i| - log2 |p_j|) / (j - i)).
std::vector<double> polygonRadiiLog2(const Poly& p) {
  std::vector<int> hull;
  std::vector<double> l(p.size());
  for (size_t k = 0; k < p.size(); ++k) {
    if (p[k] == 0) continue;
    l[k] = log2Abs(p[k].backend().data());
    const int kk = static_cast<int>(k);
    while (hull.size() >= 2) {
      const int i = hull[hull.size() - 2], j = hull.back();
      if ((l[j] - l[i]) * (kk - i) <= (l[k] - l[i]) * (j - i)) hull.pop_back();
      else break;
    }
    hull.push_back(kk);
  }
  std::vector<double> radii;
  for (size_t h = 0; h + 1 < hull.size(); ++h) {
    const int i = hull[h], j = hull[h + 1];
    radii.insert(radii.end(), j - i, (l[i] - l[j]) / (j - i));
  }
  return radii;
}

// q(u) = p((1 + u) / 2) in Chebyshev polynomials of u, by Horner's
// scheme, where multiplying by u takes T_0 to T_1 and T_j to
// (T_(j+1) + T_(j-1)) / 2.
Poly chebyshevCoefficients(const Poly& p) {
  const size_t n = p.size() - 1;
  Poly t(n + 1, Real(0)), next(n + 1, Real(0));
  t[0] = p[n];
  Real half(0), quarter(0);
  for (size_t k = n, degree = 0; k-- > 0; ++degree) {
    // next = t (1 + u) / 2 + p_k
    for (size_t j = 0; j <= degree + 1; ++j) next[j] = 0;
    for (size_t j = 0; j <= degree; ++j) {
      mpf_div_2exp(half.backend().data(), t[j].backend().data(), 1);
      next[j] += half;
      if (j == 0) {
        next[1] += half;
        continue;
      }
      mpf_div_2exp(quarter.backend().data(), t[j].backend().data(), 2);
      next[j + 1] += quarter;
      next[j - 1] += quarter;
    }
    next[0] += p[k];
    std::swap(t, next);
  }
  return t;
}

// The Chebyshev coefficients of the derivative of the series a.
Poly chebyshevDerivative(const Poly& a) {
  const size_t n = a.size() - 1;
  Poly d(n, Real(0));
  for (size_t k = n; k-- > 0;) {
    d[k] = a[k + 1] * static_cast<unsigned long>(2 * (k + 1));
    if (k + 2 < n) d[k] += d[k + 2];
  }
  if (!d.empty()) d[0] /= 2;
  return d;
}

// A Chebyshev series in long double, scaled by a common power of 2 so that
// its largest coefficient is near 1.
std::vector<long double> toLongDouble(const Poly& a) {
  long top = LONG_MIN;
  for (const Real& c : a)
    if (c != 0) top = std::max(top, static_cast<long>(std::floor(log2Abs(c.backend().data()))));
  std::vector<long double> r;
  for (const Real& c : a) {
    long exponent = 0;
    const double mantissa = c == 0 ? 0.0 : mpf_get_d_2exp(&exponent, c.backend().data());
    r.push_back(std::ldexp(static_cast<long double>(mantissa), static_cast<int>(exponent - top)));
  }
  return r;
}

// Complex arithmetic written out: the library's operators guard against
// infinities at a cost that dominates these loops.
template <typename T>
struct Z {
  T re, im;
};
template <typename T>
Z<T> operator-(Z<T> a, Z<T> b) { return {a.re - b.re, a.im - b.im}; }
template <typename T>
Z<T> operator*(Z<T> a, Z<T> b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
// Smith's division: no square of the divisor, which would overflow a
// double for the large values of a high-degree series far from its roots.
template <typename T>
Z<T> operator/(Z<T> a, Z<T> b) {
  if (std::fabs(b.re) >= std::fabs(b.im)) {
    const T r = b.im / b.re, d = b.re + b.im * r;
    return {(a.re + a.im * r) / d, (a.im - a.re * r) / d};
  }
  const T r = b.re / b.im, d = b.re * r + b.im;
  return {(a.re * r + a.im) / d, (a.im * r - a.re) / d};
}
template <typename T>
T squaredMagnitude(Z<T> a) { return a.re * a.re + a.im * a.im; }

// The Chebyshev series a at u (Clenshaw's recurrence).
template <typename T>
Z<T> clenshaw(const std::vector<T>& a, Z<T> u) {
  Z<T> b1{0, 0}, b2{0, 0};
  const Z<T> u2{2 * u.re, 2 * u.im};
  for (size_t k = a.size(); k-- > 1;) {
    Z<T> b = u2 * b1 - b2;
    b.re += a[k];
    b2 = b1;
    b1 = b;
  }
  Z<T> v = u * b1 - b2;
  v.re += a[0];
  return v;
}

// Ehrlich-Aberth sweeps on the series a from z. A root is done when its
// relative correction is below `last` (squared), or has stopped shrinking
// once below 1e-4 (the rounding of the series sets the floor, high for
// crowded roots; the polishing takes it from there); false when some root
// never is.
template <typename T>
bool aberth(const std::vector<T>& a, std::vector<Z<T>>& z, T last, int maxSweeps, T* floor = nullptr) {
  std::vector<T> d(a.size() - 1, T(0));
  for (size_t k = d.size(); k-- > 0;) d[k] = (k + 2 < d.size() ? d[k + 2] : T(0)) + T(2) * T(k + 1) * a[k + 1];
  if (!d.empty()) d[0] /= 2;
  const size_t n = z.size();
  std::vector<T> previous(n, INFINITY);
  std::vector<bool> done(n, false);
  const Z<T> one{1, 0};
  for (int sweep = 0; sweep < maxSweeps; ++sweep) {
    bool all = true;
    for (size_t i = 0; i < n; ++i) {
      if (done[i]) continue;
      const Z<T> ratio = clenshaw(a, z[i]) / clenshaw(d, z[i]);
      // sum of 1 / (z_i - z_j), in two halves around j = i and two
      // accumulators each, so that the divisions overlap.
      T sumRe[2] = {0, 0}, sumIm[2] = {0, 0};
      auto add = [&](size_t from, size_t to) {
        for (size_t j = from; j < to; ++j) {
          const T dr = z[i].re - z[j].re, di = z[i].im - z[j].im;
          const T inverse = 1 / (dr * dr + di * di);
          sumRe[j & 1] += dr * inverse;
          sumIm[j & 1] -= di * inverse;
        }
      };
      add(0, i);
      add(i + 1, n);
      const Z<T> sum{sumRe[0] + sumRe[1], sumIm[0] + sumIm[1]};
      const Z<T> w = ratio / (one - ratio * sum);
      if (!std::isfinite(w.re) || !std::isfinite(w.im)) return false;
      z[i] = z[i] - w;
      const T relative = squaredMagnitude(w) / squaredMagnitude(z[i]);
      done[i] = relative < last || (relative < T(1e-8) && relative > previous[i] / 4);
      previous[i] = relative;
      all = all && done[i];
    }
    if (all) {
      if (floor) *floor = *std::max_element(previous.begin(), previous.end());
      return true;
    }
  }
  return false;
}

// The series in long double, scaled by a common power of 2 so that its
// largest coefficient is near 1, and rounded from there to T.
template <typename T>
std::vector<T> rounded(const std::vector<long double>& a) {
  return std::vector<T>(a.begin(), a.end());
}

// Ehrlich-Aberth estimates from the Newton-polygon magnitudes of p (taken
// to u = 2 x - 1), each circle turned off the real axis: the bulk of the
// sweeps in double, the last bits in long double.
struct Estimates {
  std::vector<LCx> z;
  long double floor;  // the largest last relative correction, squared
};
std::optional<Estimates> estimates(const std::vector<long double>& a,
                                   const std::vector<double>& radiiLog2) {
  const size_t n = radiiLog2.size();
  const int sweeps = 60 + 2 * static_cast<int>(n);
  std::vector<Z<long double>> start;
  for (size_t k = 0; k < n; ++k) {
    const long double angle = 2 * std::numbers::pi_v<long double> * (k + 0.25L) / n + 0.4L;
    const long double r = std::exp2(static_cast<long double>(radiiLog2[k]) + 1);
    start.push_back({r * std::cos(angle) - 1, r * std::sin(angle)});
  }
  std::vector<Z<double>> coarse;
  for (const auto& x : start) coarse.push_back({static_cast<double>(x.re), static_cast<double>(x.im)});
  // T_n(u) grows as (2 |u|)^n: far roots would overflow a double.
  const double farthest = *std::max_element(radiiLog2.begin(), radiiLog2.end()) + 2;
  const bool fitsDouble = static_cast<double>(n) * farthest < 900;
  std::vector<Z<long double>> fine;
  long double floor = 0;
  if (fitsDouble && aberth(rounded<double>(a), coarse, 1e-28, sweeps)) {
    for (const auto& x : coarse) fine.push_back({x.re, x.im});
    if (!aberth(a, fine, 1e-36L, 20, &floor)) return std::nullopt;
  } else {
    // The series overflows a double somewhere on the way (roots far out).
    fine = start;
    if (!aberth(a, fine, 1e-36L, sweeps, &floor)) return std::nullopt;
  }
  Estimates e{{}, floor};
  for (const auto& x : fine) e.z.push_back({x.re, x.im});
  return e;
}

// An mpf_t allocated at the full precision and worked at lower ones.
class Number {
 public:
  explicit Number(mp_bitcnt_t bits) : bits_(bits) { mpf_init2(v_, bits); }
  ~Number() {
    mpf_set_prec_raw(v_, bits_);
    mpf_clear(v_);
  }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  void workAt(mp_bitcnt_t bits) { mpf_set_prec_raw(v_, std::min(bits, bits_)); }
  mpf_ptr operator*() { return v_; }

 private:
  mp_bitcnt_t bits_;
  mpf_t v_;
};

// Newton's method on one root of a Chebyshev series at rising precision.
class Polisher {
 public:
  Polisher(const Poly& a, mp_bitcnt_t bits)
      : a_(a), d_(chebyshevDerivative(a)), bits_(bits), zr_(bits), zi_(bits), fourAlpha_(bits),
        twoBeta_(bits), vr_(bits), vi_(bits), dr_(bits), di_(bits), b1r_(bits), b1i_(bits),
        b2r_(bits), b2i_(bits), tr_(bits), ti_(bits), t_(bits), savedR_(bits), savedI_(bits) {}

  // The root near u (good to about `digits`), or nothing when the
  // corrections do not shrink to the full precision within a few dozen
  // steps. The precisions halve back from the full one to about twice the
  // estimate's digits, so that every step doubles the digits and the last
  // lands on the full precision; a step that falls short is done again at
  // its precision. An ill-conditioned root's corrections stall short of
  // the full precision: past half of it, that is as good as it gets (the
  // continued fraction's digit check judges whether it is good enough).
  //
  // With a `reach`, u is a closed form's root, known to be good to its
  // digits however crowded the roots are. Below the full precision a step
  // that contradicts it, moving the root by more than its claimed error or
  // further than `reach` from u, is the rounding that the root's neighbours
  // amplify there: it is undone and taken again at the next precision, and
  // a step that gains nothing moves up too. From then on the slope gets
  // every working digit, having lost as many to the neighbours.
  std::optional<Cx> polish(const Cx& u, double digits, std::optional<double> reach = std::nullopt) {
    mpf_set(*zr_, u.re.backend().data());
    mpf_set(*zi_, u.im.backend().data());
    const std::complex<double> start{mpf_get_d(*zr_), mpf_get_d(*zi_)};
    const double full = static_cast<double>(bits_) * std::log10(2.0) - 20;
    std::vector<double> schedule{full};
    while (schedule.back() > 40) schedule.push_back(schedule.back() / 2 + 5);
    size_t next = schedule.size() - 1;
    while (next > 0 && schedule[next] < std::min(full, digits + 10)) --next;
    double previous = 0;
    bool crowded = false;
    for (int step = 0; step < 40; ++step) {
      const double working = schedule[next];
      // The slope needs only the digits the root has gained so far: its
      // error enters the step multiplied by the root's.
      const double slope = crowded ? working : std::min(working, digits + 10);
      mpf_set(*savedR_, *zr_);
      mpf_set(*savedI_, *zi_);
      const double correction = newtonStep(bitsFor(working), bitsFor(slope));
      if (reach && next > 0 && (correction < digits - 3 || distanceFrom(start) > *reach)) {
        mpf_set(*zr_, *savedR_);
        mpf_set(*zi_, *savedI_);
        --next;
        crowded = true;
        continue;
      }
      digits = std::min(2 * correction - 2, working - 4);
      if (next == 0 && digits >= full - 10) return result();
      if (next == 0 && correction >= full / 2 && correction <= previous + 3) return result();
      const bool stalled = reach && step > 0 && correction <= previous + 1;
      crowded = crowded || stalled;
      if (next > 0 && (digits >= schedule[next - 1] / 2 || stalled)) --next;
      previous = correction;
    }
    return std::nullopt;
  }

  // q(u) / q'(u) at the full precision, nothing where q' vanishes.
  std::optional<Cx> ratio(const Cx& u) {
    mpf_set(*zr_, u.re.backend().data());
    mpf_set(*zi_, u.im.backend().data());
    if (!quotient(bits_, bits_)) return std::nullopt;
    Cx w{Real(0), Real(0)};
    mpf_set(w.re.backend().data(), *b1r_);
    mpf_set(w.im.backend().data(), *b1i_);
    return w;
  }

 private:
  static mp_bitcnt_t bitsFor(double digits) {
    return static_cast<mp_bitcnt_t>(digits / std::log10(2.0)) + 64;
  }

  void setPrecision(mp_bitcnt_t bits) {
    for (Number* x : {&fourAlpha_, &twoBeta_, &vr_, &vi_, &dr_, &di_, &b1r_, &b1i_, &b2r_, &b2i_, &tr_, &ti_, &t_})
      x->workAt(bits);
  }

  // (vr, vi) = the series at z by Clenshaw's recurrence
  // b_k = 2 u b_(k+1) - b_(k+2) + c_k worked modulo the real quadratic
  // (u - z)(u - conj z) = u^2 - 2 alpha u + beta, where every b_k is
  // p_k u + q_k with real p, q:
  //   p_k = 4 alpha p_(k+1) + 2 q_(k+1) - p_(k+2),
  //   q_k = c_k - 2 beta p_(k+1) - q_(k+2),
  // and the value z b_1 - b_2 + c_0 = (2 alpha p_1 + q_1 - p_2) z
  // + c_0 - beta p_1 - q_2: two real products a term where complex
  // arithmetic takes four. The three (p, q) take turns in the registers.
  // Needs fourAlpha_ = 4 Re z and twoBeta_ = 2 |z|^2.
  void evaluate(const Poly& c, Number& vr, Number& vi) {
    mpf_ptr p[3] = {*b1r_, *b2r_, *tr_}, q[3] = {*b1i_, *b2i_, *ti_};
    mpf_set_ui(p[0], 0), mpf_set_ui(q[0], 0), mpf_set_ui(p[1], 0), mpf_set_ui(q[1], 0);
    size_t b1 = 0, b2 = 1, b = 2;
    for (size_t k = c.size(); k-- > 1;) {
      mpf_mul(p[b], *fourAlpha_, p[b1]);
      mpf_mul_2exp(*t_, q[b1], 1);
      mpf_add(p[b], p[b], *t_);
      mpf_sub(p[b], p[b], p[b2]);
      mpf_mul(q[b], *twoBeta_, p[b1]);
      mpf_sub(q[b], c[k].backend().data(), q[b]);
      mpf_sub(q[b], q[b], q[b2]);
      const size_t free = b2;
      b2 = b1, b1 = b, b = free;
    }
    // r1 = 2 alpha p1 + q1 - p2 into p[b], r0 = c0 - beta p1 - q2 into q[b]
    mpf_mul(p[b], *fourAlpha_, p[b1]);
    mpf_div_2exp(p[b], p[b], 1);
    mpf_add(p[b], p[b], q[b1]);
    mpf_sub(p[b], p[b], p[b2]);
    mpf_mul(q[b], *twoBeta_, p[b1]);
    mpf_div_2exp(q[b], q[b], 1);
    mpf_sub(q[b], c[0].backend().data(), q[b]);
    mpf_sub(q[b], q[b], q[b2]);
    mpf_mul(*vr, p[b], *zr_);
    mpf_add(*vr, *vr, q[b]);
    mpf_mul(*vi, p[b], *zi_);
  }

  // (b1r, b1i) = q(z) / q'(z), the slope at its own precision; false
  // where the slope vanishes.
  bool quotient(mp_bitcnt_t working, mp_bitcnt_t slope) {
    setPrecision(working);
    mpf_mul_2exp(*fourAlpha_, *zr_, 2);
    mpf_mul(*t_, *zr_, *zr_);
    mpf_mul(*twoBeta_, *zi_, *zi_);
    mpf_add(*twoBeta_, *twoBeta_, *t_);
    mpf_mul_2exp(*twoBeta_, *twoBeta_, 1);
    evaluate(a_, vr_, vi_);
    setPrecision(slope);
    evaluate(d_, dr_, di_);
    setPrecision(working);
    // v / d = v conj(d) / |d|^2
    mpf_mul(*t_, *dr_, *dr_);
    mpf_mul(*tr_, *di_, *di_);
    mpf_add(*t_, *t_, *tr_);
    if (mpf_sgn(*t_) == 0) return false;
    mpf_mul(*b1r_, *vr_, *dr_);
    mpf_mul(*tr_, *vi_, *di_);
    mpf_add(*b1r_, *b1r_, *tr_);
    mpf_div(*b1r_, *b1r_, *t_);
    mpf_mul(*b1i_, *vi_, *dr_);
    mpf_mul(*tr_, *vr_, *di_);
    mpf_sub(*b1i_, *b1i_, *tr_);
    mpf_div(*b1i_, *b1i_, *t_);
    return true;
  }

  // z -= q(z) / q'(z); returns -log10 of the relative correction.
  double newtonStep(mp_bitcnt_t working, mp_bitcnt_t slope) {
    if (!quotient(working, slope)) return 0;
    const double size = magnitudeLog2(*zr_, *zi_);
    const double step = magnitudeLog2(*b1r_, *b1i_);
    mpf_sub(*zr_, *zr_, *b1r_);
    mpf_sub(*zi_, *zi_, *b1i_);
    if (std::isinf(step)) return static_cast<double>(bits_);
    return (size - step) * std::log10(2.0);
  }

  double distanceFrom(std::complex<double> u) {
    return std::abs(std::complex<double>(mpf_get_d(*zr_), mpf_get_d(*zi_)) - u);
  }

  static double magnitudeLog2(mpf_srcptr re, mpf_srcptr im) {
    const double a = mpf_sgn(re) == 0 ? -INFINITY : log2Abs(re);
    const double b = mpf_sgn(im) == 0 ? -INFINITY : log2Abs(im);
    return std::max(a, b);
  }

  Cx result() {
    Cx z{Real(0), Real(0)};
    mpf_set(z.re.backend().data(), *zr_);
    mpf_set(z.im.backend().data(), *zi_);
    return z;
  }

  const Poly& a_;
  const Poly d_;
  const mp_bitcnt_t bits_;
  Number zr_, zi_, fourAlpha_, twoBeta_, vr_, vi_, dr_, di_, b1r_, b1i_, b2r_, b2i_, tr_, ti_, t_;
  Number savedR_, savedI_;  // the root before a step that may be undone
};

// Crowded roots (the poles of a high-order elliptic response near the band
// edge) keep only a few digits in long double. Ehrlich-Aberth at `digits`
// from the estimates takes them to about half of those digits, or nothing
// when its corrections do not fall that far within 60 sweeps. Only the
// Newton quotient needs the digits: the sum over the other roots, which
// the quotient multiplies, is done in long double.
std::optional<std::vector<Cx>> refined(const Poly& a, const std::vector<LCx>& z, unsigned digits) {
  WorkingPrecision working(digits);
  Poly c;
  for (const Real& x : a) {
    c.emplace_back(0);
    mpf_set(c.back().backend().data(), x.backend().data());
  }
  Polisher series(c, mpf_get_prec(c.front().backend().data()));
  std::vector<Cx> u;
  for (const LCx& x : z) u.push_back({fromDouble(static_cast<double>(x.real())), fromDouble(static_cast<double>(x.imag()))});
  std::vector<LCx> near = z;
  const Real settled = tolerance(digits / 2);
  const Cx one{Real(1), Real(0)};
  // Most roots settle in a few sweeps; the crowded ones take dozens.
  std::vector<bool> done(u.size(), false);
  for (int sweep = 0; sweep < 60; ++sweep) {
    bool all = true;
    for (size_t i = 0; i < u.size(); ++i) {
      if (done[i]) continue;
      const auto ratio = series.ratio(u[i]);
      if (!ratio) return std::nullopt;
      LCx sum = 0;
      for (size_t j = 0; j < u.size(); ++j)
        if (j != i) sum += 1.0L / (near[i] - near[j]);
      const Cx s{fromDouble(static_cast<double>(sum.real())), fromDouble(static_cast<double>(sum.imag()))};
      const Cx w = *ratio / (one - *ratio * s);
      u[i] = u[i] - w;
      near[i] = {u[i].re.convert_to<long double>(), u[i].im.convert_to<long double>()};
      done[i] = abs(w) < settled * abs(u[i]);
      all = all && done[i];
    }
    if (all) return u;
  }
  return std::nullopt;
}

// Distance from the estimate x (one of z, or a real root set exactly real)
// to the second nearest of z: the nearest is x itself.
long double separation(const LCx& x, const std::vector<LCx>& z) {
  long double nearest = INFINITY, second = INFINITY;
  for (const LCx& y : z) {
    const long double d = std::abs(x - y);
    if (d < nearest) second = nearest, nearest = d;
    else second = std::min(second, d);
  }
  return second;
}

// The estimates as conjugate pairs (the one above the axis kept) and real
// ones (set exactly real: crowded roots keep only a few digits, and the
// imaginary part of a real one is that noise), or nothing when they do not
// pair up, each with its partner nearer than a quarter of the distance to
// any other estimate.
struct Classified {
  std::vector<LCx> upper, real;
};
std::optional<Classified> classify(const std::vector<LCx>& z) {
  Classified c;
  std::vector<LCx> lower;
  for (const LCx& x : z) {
    if (std::abs(x.imag()) <= 1e-6L * std::abs(x)) c.real.push_back({x.real(), 0.0L});
    else (x.imag() > 0 ? c.upper : lower).push_back(x);
  }
  if (c.upper.size() != lower.size()) return std::nullopt;
  std::vector<bool> used(lower.size(), false);
  for (const LCx& u : c.upper) {
    size_t best = lower.size();
    for (size_t j = 0; j < lower.size(); ++j)
      if (!used[j] && (best == lower.size() || std::abs(std::conj(u) - lower[j]) < std::abs(std::conj(u) - lower[best])))
        best = j;
    if (best == lower.size() || std::abs(std::conj(u) - lower[best]) > separation(u, z) / 4)
      return std::nullopt;
    used[best] = true;
  }
  return c;
}

}  // namespace

namespace {

// Estimates that a closed form gives: real ones exactly real, the others in
// exact conjugate pairs, however near the axis (a pole of very high Q).
// Nothing when they are not.
std::optional<Classified> exactPairs(const std::vector<LCx>& z) {
  Classified c;
  std::vector<LCx> lower;
  for (const LCx& x : z) {
    if (x.imag() == 0) c.real.push_back(x);
    else (x.imag() > 0 ? c.upper : lower).push_back(x);
  }
  if (c.upper.size() != lower.size()) return std::nullopt;
  for (const LCx& u : c.upper)
    if (std::find(lower.begin(), lower.end(), std::conj(u)) == lower.end()) return std::nullopt;
  return c;
}

// Every root polished from its start (a conjugate pair once), or nothing
// when one does not converge or leaves its start's neighbourhood. `z` are
// the starts in long double, sorted into `classes`, `fine` the same in
// multiple precision (or none: z are all there is), good to `digits`;
// `closedForm` when a closed form vouches for those digits (Polisher::polish).
std::optional<std::vector<Cx>> polishAll(const Poly& a, const Classified& classes, const std::vector<LCx>& z,
                                         const std::optional<std::vector<Cx>>& fine, double digits,
                                         bool closedForm) {
  auto startOf = [&](const LCx& estimate) {
    if (!fine) return Cx{fromDouble(static_cast<double>(estimate.real())), fromDouble(static_cast<double>(estimate.imag()))};
    const auto nearest = std::min_element(z.begin(), z.end(), [&](const LCx& x, const LCx& y) {
      return std::abs(x - estimate) < std::abs(y - estimate);
    });
    const Cx& f = (*fine)[static_cast<size_t>(nearest - z.begin())];
    Cx u{Real(0), Real(0)};
    mpf_set(u.re.backend().data(), f.re.backend().data());
    if (estimate.imag() != 0) mpf_set(u.im.backend().data(), f.im.backend().data());
    return u;
  };
  Polisher polisher(a, mpf_get_prec(a.front().backend().data()));
  std::vector<Cx> roots;
  auto add = [&](const LCx& estimate, bool pair) {
    const long double reach = separation(estimate, z) / 4;
    const auto u = closedForm ? polisher.polish(startOf(estimate), digits, static_cast<double>(reach))
                              : polisher.polish(startOf(estimate), digits);
    if (!u) return false;
    const LCx moved{u->re.convert_to<long double>() - estimate.real(),
                    u->im.convert_to<long double>() - estimate.imag()};
    if (std::abs(moved) > reach) return false;
    // x = (1 + u) / 2
    Cx x = *u;
    x.re += 1;
    mpf_div_2exp(x.re.backend().data(), x.re.backend().data(), 1);
    mpf_div_2exp(x.im.backend().data(), x.im.backend().data(), 1);
    if (pair) roots.push_back({x.re, -x.im});
    roots.push_back(std::move(x));
    return true;
  };
  for (const LCx& u : classes.upper)
    if (!add(u, true)) return std::nullopt;
  for (const LCx& r : classes.real)
    if (!add(r, false)) return std::nullopt;
  return roots;
}

// The same, the estimates paired up by classify().
std::optional<std::vector<Cx>> polishAll(const Poly& a, const std::vector<LCx>& z,
                                         const std::optional<std::vector<Cx>>& fine, double digits) {
  const auto classes = classify(z);
  if (!classes) return std::nullopt;
  return polishAll(a, *classes, z, fine, digits, false);
}

}  // namespace

std::optional<std::vector<Cx>> polishedFrom(const Poly& p, const std::vector<std::complex<double>>& estimates,
                                            double digits) {
  if (p.size() < 2 || p.back() == 0 || estimates.size() != p.size() - 1) return std::nullopt;
  for (const auto& x : estimates)
    if (!std::isfinite(x.real()) || !std::isfinite(x.imag())) return std::nullopt;
  std::vector<LCx> z;
  for (const auto& x : estimates) z.push_back({2.0L * x.real() - 1, 2.0L * x.imag()});  // u = 2 x - 1
  const auto classes = exactPairs(z);
  if (!classes) return std::nullopt;
  return polishAll(chebyshevCoefficients(p), *classes, z, std::nullopt, digits, true);
}

std::optional<std::vector<Cx>> polishedRoots(const Poly& p) {
  if (p.size() < 2 || p.front() == 0 || p.back() == 0) return std::nullopt;
  const Poly a = chebyshevCoefficients(p);
  const auto found = estimates(toLongDouble(a), polygonRadiiLog2(p));
  if (!found) return std::nullopt;
  if (auto roots = polishAll(a, found->z, std::nullopt, 15)) return roots;
  // Estimates that stalled early (crowded roots) are refined at 80 digits
  // and polished again from there.
  constexpr unsigned kRefiningDigits = 80;
  if (found->floor < 1e-24L) return std::nullopt;
  const auto fine = refined(a, found->z, kRefiningDigits);
  if (!fine) return std::nullopt;
  std::vector<LCx> z;
  for (const Cx& x : *fine) z.push_back({x.re.convert_to<long double>(), x.im.convert_to<long double>()});
  return polishAll(a, z, fine, kRefiningDigits / 2);
}

}  // namespace numerics::mp
