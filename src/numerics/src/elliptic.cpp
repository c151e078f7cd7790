#include "numerics/elliptic.h"

#include <cmath>
#include <stdexcept>

#include "numerics/elliptic_functions.h"
#include "pole_pairs.h"

namespace numerics {
namespace {

// The quantities every elliptic design of one request shares.
struct EllipticDesign {
  double epsPass = 0.0;  // pass-band ripple factor
  Modulus selectivity;   // k = pass edge / stop edge
  double shift = 0.0;    // v0: imaginary shift of the pole arguments, in units of K(k)
};

// The narrowest transition band (stop edge / pass edge - 1) designed. The
// poles crowd towards the pass-band edge as it narrows and double precision
// places them ever worse: the response at the edge is off by up to 1e-5 dB
// here, 1e-4 dB at 1e-8, a tenth of a decibel near 1e-10 and whole decibels
// near 1e-13, where the highest-Q stage also needs more digits than a double
// holds.
constexpr double kNarrowestTransition = 1e-7;

// 1/k - 1 = (1 - k) / k with 1 - k = k'^2 / (1 + k), exact for tiny k'.
double relativeTransitionWidth(Modulus m) { return m.kc * m.kc / ((1.0 + m.k) * m.k); }

void checkSpecification(int n, double rippleDb, double attDb) {
  detail::requireOrder(n);
  if (!std::isfinite(rippleDb) || !std::isfinite(attDb) || !(rippleDb > 0.0) ||
      !(attDb > rippleDb)) {
    throw std::domain_error("an elliptic filter needs 0 < ripple < attenuation (in dB)");
  }
}

// Solves the degree equation n K(k')/K(k) = K(k1')/K(k1), k1 = epsPass/epsStop,
// through the nome, and finds v0 from sn(j v0 n K(k1), k1) = j / epsPass.
EllipticDesign design(int n, double rippleDb, double attDb) {
  checkSpecification(n, rippleDb, attDb);
  EllipticDesign d;
  d.epsPass = detail::dbToEpsilon(rippleDb);
  const Modulus k1 = modulusOf(d.epsPass / detail::dbToEpsilon(attDb));
  const Modulus k1c = complementOf(k1);
  const double bigK1 = ellipticK(k1);
  const double tau = ellipticK(k1c) / (n * bigK1);
  d.selectivity = modulusFromPeriodRatio(tau);
  if (!(d.selectivity.kc > 0.0) || !(d.selectivity.k > 0.0) ||
      relativeTransitionWidth(d.selectivity) < kNarrowestTransition) {
    throw std::range_error("the transition band of this elliptic filter is too narrow "
                           "for double precision");
  }
  // sn(j t, k1) = j sc(t, k1'), so t = F(atan(1 / epsPass), k1').
  const double hyp = std::hypot(1.0, d.epsPass);
  d.shift = ellipticF(1.0 / hyp, d.epsPass / hyp, k1c) / (n * bigK1);
  return d;
}

}  // namespace

Zpk ellipap(int n, double rippleDb, double attDb) {
  const EllipticDesign d = design(n, rippleDb, attDb);
  const LandenChain chain(d.selectivity);
  Zpk out;
  // Pole i: j cd((u_i - j v0) K, k), u_i = (2i - 1)/n; i = 1 lies nearest the
  // imaginary axis. The real pole of an odd order is the one at u = 1.
  std::vector<std::complex<double>> upper;
  for (int i = 1; i <= n / 2; ++i) {
    std::complex<double> p = std::complex<double>(0.0, 1.0) *
                             chain.cd({(2.0 * i - 1.0) / n, -d.shift});
    upper.push_back(p.imag() >= 0.0 ? p : std::conj(p));
  }
  detail::sortByRisingQ(upper);
  for (auto p : upper) detail::appendPair(out.poles, p);
  if (n % 2 == 1) {
    const double sigma = (std::complex<double>(0.0, 1.0) * chain.cd({1.0, -d.shift})).real();
    out.poles.emplace_back(-std::abs(sigma), 0.0);
  }
  // Zeros at j / (k cd(u_i K, k)): the transmission zeros of the stop band.
  for (int i = 1; i <= n / 2; ++i) {
    const double zeta = chain.cdReal((2.0 * i - 1.0) / n);
    detail::appendPair(out.zeros, {0.0, 1.0 / (d.selectivity.k * zeta)});
  }
  const double dc = n % 2 == 1 ? 1.0 : 1.0 / std::sqrt(1.0 + d.epsPass * d.epsPass);
  out.gain = detail::gainForDc(out, dc);
  return out;
}

double ellipStopEdge(int n, double rippleDb, double attDb) {
  return 1.0 / design(n, rippleDb, attDb).selectivity.k;
}

bool ellipticResolvable(int n, double rippleDb, double attDb) {
  try {
    design(n, rippleDb, attDb);
  } catch (const std::range_error&) {
    return false;
  }
  return true;
}

}  // namespace numerics
