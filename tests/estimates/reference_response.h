#pragma once
// Reference responses for checking minimum orders, built from the textbook
// magnitude responses rather than from the order formulas:
//   Butterworth   A(W) = 10 log10(1 + e^2 W^2n)
//   Chebyshev I   A(W) = 10 log10(1 + e^2 T_n(W)^2), T_n by its three-term recurrence
//   Chebyshev II  A(W) = 10 log10(1 + 1 / (d^2 T_n(Ws/W)^2))
//   elliptic      the degree equation in nome form, q(k1) = q(k)^n, with the
//                 modulus of a nome from Jacobi's theta series and K, K' from
//                 the arithmetic-geometric mean.
// A reading maps a real frequency to the prototype's by the complex
// substitution of s = jw (lowpass s/p, highpass p/s, band-pass (s^2+p1p2)/(sB),
// band-stop sB/(s^2+p1p2)). All in long double.
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace reference {

using Real = long double;
enum class Kind { lowpass, highpass, bandpass, bandstop };
enum class Family { butterworth, chebyshev1, chebyshev2, elliptic };

inline Real prototypeFrequency(Kind kind, const std::vector<double>& pass, double omega) {
  const std::complex<Real> s(0, omega);
  const Real p1 = pass[0];
  const Real p2 = pass.size() > 1 ? pass[1] : pass[0];
  const Real B = std::abs(p2 - p1);
  std::complex<Real> S;
  switch (kind) {
    case Kind::lowpass:
      S = s / p1;
      break;
    case Kind::highpass:
      S = p1 / s;
      break;
    case Kind::bandpass:
      S = (s * s + p1 * p2) / (s * B);
      break;
    case Kind::bandstop:
      S = s * B / (s * s + p1 * p2);
      break;
  }
  return std::abs(S);
}

// The nearest stop edge decides: the smallest prototype frequency.
inline Real stopPrototype(Kind kind, const std::vector<double>& pass,
                          const std::vector<double>& stop) {
  Real w = INFINITY;
  for (double s : stop) w = std::min(w, prototypeFrequency(kind, pass, s));
  return w;
}

inline Real toDb(Real powerRatio) { return 10 * std::log10(powerRatio); }
inline Real excess(Real dB) { return std::pow(Real(10), dB / 10) - 1; }

inline Real chebyshevT(int n, Real x) {
  Real previous = 1, current = x;
  if (n == 0) return previous;
  for (int i = 1; i < n; ++i) {
    const Real next = 2 * x * current - previous;
    previous = current;
    current = next;
  }
  return current;
}

inline Real agm(Real a, Real b) {
  for (int i = 0; i < 100 && std::abs(a - b) > 1e-19L * a; ++i) {
    const Real m = (a + b) / 2;
    b = std::sqrt(a * b);
    a = m;
  }
  return (a + b) / 2;
}

// ln q(k) = -pi K'(k)/K(k) = -pi agm(1, k') / agm(1, k), with k' given directly.
inline Real lnNome(Real k, Real kc) { return -std::numbers::pi_v<Real> * agm(1, kc) / agm(1, k); }

// ln k of the modulus whose nome is e^lnQ: k = theta2(q)^2 / theta3(q)^2.
inline Real lnModulusOfNome(Real lnQ) {
  Real sum2 = 0, sum3 = 1;
  for (int m = 0; m < 60; ++m) sum2 += std::exp(lnQ * m * (m + 1));
  for (int m = 1; m < 60; ++m) sum3 += 2 * std::exp(lnQ * m * m);
  const Real lnTheta2 = std::log(Real(2)) + lnQ / 4 + std::log(sum2);
  return 2 * (lnTheta2 - std::log(sum3));
}

// How far an order-n design exceeds the requirement, in dB: the attenuation
// reached at the prototype stop frequency ws minus the one asked, with the
// pass-band loss exactly ap at the pass edge (for Chebyshev II: the pass-band
// loss allowed minus the one reached, with the attenuation exactly as at ws).
inline Real margin(Family family, int n, Real ws, Real ap, Real as) {
  switch (family) {
    case Family::butterworth:
      return toDb(1 + std::exp(std::log(excess(ap)) + 2 * n * std::log(ws))) - as;
    case Family::chebyshev1: {
      const Real t = chebyshevT(n, ws);
      return toDb(1 + excess(ap) * t * t) - as;
    }
    case Family::chebyshev2: {
      const Real t = chebyshevT(n, ws);
      return ap - toDb(1 + excess(as) / (t * t));
    }
    case Family::elliptic: {
      const Real k = 1 / ws;
      const Real kc = std::sqrt((ws - 1) * (ws + 1)) / ws;
      const Real lnK1 = lnModulusOfNome(n * lnNome(k, kc));
      return toDb(1 + excess(ap) * std::exp(-2 * lnK1)) - as;
    }
  }
  return 0;
}

// The largest attenuation an order-n design reaches at ws with the pass-band
// loss exactly ap at the pass edge. For Chebyshev II, pinning As at ws and
// solving 10 log10(1 + (10^(As/10) - 1) / T_n(ws)^2) = ap gives the same value
// as for Chebyshev I.
inline Real reachableAttenuation(Family family, int n, Real ws, Real ap) {
  if (family == Family::chebyshev2) return margin(Family::chebyshev1, n, ws, ap, 0);
  return margin(family, n, ws, ap, 0);
}

}  // namespace reference
