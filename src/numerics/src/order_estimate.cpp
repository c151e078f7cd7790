#include "numerics/order_estimate.h"

#include <algorithm>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "numerics/format.h"

// Method. Every reading is reduced to the lowpass prototype whose pass edge
// lies at 1: the stop edge then lies at the prototype frequency `nat` > 1, and
// the classic closed forms give the continuous order, with
// L = ln((10^(As/10) - 1) / (10^(Ap/10) - 1)):
//   Butterworth             n = L / (2 ln nat)
//   Chebyshev I and II      n = acosh(e^(L/2)) / acosh(nat)
//   elliptic                n = K(k) K'(k1) / (K'(k) K(k1)),  k = 1/nat, k1 = e^(-L/2)
// and the order is the next whole number at or above n (at least 1).
//
// Everything is carried as ln(nat) and L, so that edges a hair apart, edges
// decades apart and attenuations of thousands of decibels neither overflow
// nor lose their digits.
//
// Prototype frequency of a stop edge s, reading by reading (p, p1, p2 the pass
// edges, w0 = sqrt(p1 p2) their geometric centre, B = |p2 - p1|):
//   lowpass    s / p
//   highpass   p / s
//   band-pass  |s^2 - w0^2| / (s B)      (the lowpass-to-band-pass substitution)
//   band-stop  s B / |w0^2 - s^2|        (the lowpass-to-band-stop substitution)
// With two stop edges the smaller of the two values decides.
//
// Band-stop readings keep the pass edges exactly as given: the stop edges are
// mapped through the substitution about the pass edges' geometric centre and
// the pass edges are never moved inward to buy a lower order. The order found
// therefore meets the pass-band loss at both given pass edges and the
// attenuation at both stop edges. A stop edge exactly at the centre sits on
// the notch that every order places there, so it needs order 1.
namespace numerics {
namespace {

// Trapped in minimumAnalogOrder and returned as its text.
struct EstimateFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Reading { lowpass, highpass, bandpass, bandstop };

struct EdgeReading {
  Reading kind;
  double lnNat;     // ln of the stop edge's prototype frequency; +inf on a band-stop notch
  double edge;      // lowpass and highpass: the pass edge; band readings: w0
  double halfSpan;  // band readings: |ln(p2 / p1)| / 2, so B / w0 = 2 sinh(halfSpan)
};

// ln(a / b) for positive finite a and b, exact to the last digits also when
// a and b lie close together.
double lnRatio(double a, double b) {
  const double d = (a - b) / b;
  if (std::isfinite(d)) return std::log1p(d);
  return std::log(a) - std::log(b);
}

// ln(2 sinh x) for x >= 0 (-inf at 0).
double lnTwoSinh(double x) { return x + std::log(-std::expm1(-2 * x)); }

// acosh(e^y) for y > 0, also where e^y overflows.
double acoshOfExp(double y) { return y + std::log1p(std::sqrt(-std::expm1(-2 * y))); }

// ln(10^(dB/10) - 1) for dB > 0.
double lnPowerExcess(double dB) {
  const double x = dB * std::numbers::ln10 / 10;
  if (x > 30) return x + std::log1p(-std::exp(-x));
  return std::log(std::expm1(x));
}

// K(k) from the complementary parameter k'^2, which is known exactly here:
// K(k) = R_F(0, k'^2, 1) keeps its digits when k lies next to 1.
double completeK(double complementParameter) {
  return boost::math::ellint_rf(0.0, complementParameter, 1.0);
}

// K'(k) = K(k') from k^2 and ln(1/k). Below k^2 = 1e-20 the asymptotic form
// ln(4/k) is exact to double precision (the next term is k^2/4 relative).
double complementaryK(double parameter, double lnInverseModulus) {
  if (parameter < 1e-20) return std::log(4.0) + lnInverseModulus;
  return completeK(parameter);
}

void checkEdges(const std::vector<double>& pass, const std::vector<double>& stop) {
  if (pass.size() != stop.size() || (pass.size() != 1 && pass.size() != 2))
    throw EstimateFailure("Give one pass-band edge and one stop-band edge, or two of each.");
  for (const auto* edges : {&pass, &stop})
    for (const double f : *edges)
      if (!(std::isfinite(f) && f > 0))
        throw EstimateFailure("Every band edge must be a finite frequency above zero.");
}

// L, the log of the ratio of the stop and pass power excesses.
double lnGainRatio(double passLossDb, double stopAttenuationDb) {
  if (!(std::isfinite(passLossDb) && passLossDb > 0))
    throw EstimateFailure("The pass-band loss must be a finite number of decibels above zero.");
  if (std::isnan(stopAttenuationDb))
    throw EstimateFailure("The stop-band attenuation is not a number.");
  const double L = lnPowerExcess(stopAttenuationDb) - lnPowerExcess(passLossDb);
  if (!(L > 0))
    throw EstimateFailure("The stop-band attenuation must exceed the pass-band loss of " +
                          ShortestDecimal(passLossDb) + " dB.");
  if (!std::isfinite(L))
    throw EstimateFailure("The stop-band attenuation is too large to estimate an order.");
  return L;
}

// ln(s / w0) for the band edges p1, p2.
double lnOverCentre(double s, double p1, double p2) { return lnRatio(s, p1) - lnRatio(p2, p1) / 2; }

EdgeReading readBandPass(double p1, double p2, const std::vector<double>& stop) {
  if (p1 == p2) throw EstimateFailure("The two pass-band edges coincide.");
  const double halfSpan = std::abs(lnRatio(p2, p1)) / 2;
  double lnNat = INFINITY;
  for (const double s : stop)
    lnNat = std::min(lnNat, lnTwoSinh(std::abs(lnOverCentre(s, p1, p2))) - lnTwoSinh(halfSpan));
  return {Reading::bandpass, lnNat, std::sqrt(p1) * std::sqrt(p2), halfSpan};
}

EdgeReading readBandStop(double p1, double p2, const std::vector<double>& stop) {
  if (!(stop[1] < p2)) throw EstimateFailure(kBoundsCrossed);
  if (stop[0] > stop[1])
    throw EstimateFailure("The stop-band edges of a band-stop must be given in ascending order.");
  const double halfSpan = lnRatio(p2, p1) / 2;
  double lnNat = INFINITY;
  for (const double s : stop)
    lnNat = std::min(lnNat, lnTwoSinh(halfSpan) - lnTwoSinh(std::abs(lnOverCentre(s, p1, p2))));
  return {Reading::bandstop, lnNat, std::sqrt(p1) * std::sqrt(p2), halfSpan};
}

EdgeReading readEdges(const std::vector<double>& pass, const std::vector<double>& stop) {
  EdgeReading reading;
  if (pass.size() == 1) {
    const double p = pass[0], s = stop[0];
    reading = p < s ? EdgeReading{Reading::lowpass, lnRatio(s, p), p, 0}
                    : EdgeReading{Reading::highpass, lnRatio(p, s), p, 0};
  } else if (!(pass[0] < stop[0])) {
    reading = readBandPass(pass[0], pass[1], stop);
  } else {
    reading = readBandStop(pass[0], pass[1], stop);
  }
  if (!(reading.lnNat > 0))
    throw EstimateFailure("The stop-band edge lies on or inside the pass band.");
  return reading;
}

double ellipticDegree(double lnNat, double L) {
  const double K = completeK(-std::expm1(-2 * lnNat));
  const double Kc = complementaryK(std::exp(-2 * lnNat), lnNat);
  const double K1 = completeK(-std::expm1(-L));
  const double K1c = complementaryK(std::exp(-L), L / 2);
  return (K * K1c) / (Kc * K1);
}

double continuousOrder(AnalogFamily family, double lnNat, double L) {
  switch (family) {
    case AnalogFamily::butterworth:
      return L / (2 * lnNat);
    case AnalogFamily::chebyshev1:
    case AnalogFamily::chebyshev2:
      return acoshOfExp(L / 2) / acoshOfExp(lnNat);
    case AnalogFamily::elliptic:
      return ellipticDegree(lnNat, L);
  }
  throw EstimateFailure("Unknown filter family.");
}

int wholeOrder(double n) {
  if (!(n <= kMaxEstimatedOrder))
    throw EstimateFailure(
        "The estimated order is above 1000000000: the edges lie too close together for the "
        "attenuation asked.");
  return std::max(1, static_cast<int>(std::ceil(n)));
}

// The prototype frequency at which the design of order n is pinned.
double prototypeNatural(AnalogFamily family, int n, double L, double passLossDb) {
  if (family == AnalogFamily::butterworth) return std::exp(-lnPowerExcess(passLossDb) / (2.0 * n));
  if (family == AnalogFamily::chebyshev2) return std::cosh(acoshOfExp(L / 2) / n);
  return 1.0;
}

std::vector<double> toEdgeFrequencies(const EdgeReading& r, double omega) {
  switch (r.kind) {
    case Reading::lowpass:
      return {r.edge * omega};
    case Reading::highpass:
      return {r.edge / omega};
    case Reading::bandpass: {
      const double u = std::asinh(omega * std::sinh(r.halfSpan));
      return {r.edge * std::exp(-u), r.edge * std::exp(u)};
    }
    case Reading::bandstop: {
      const double u = std::asinh(std::sinh(r.halfSpan) / omega);
      return {r.edge * std::exp(-u), r.edge * std::exp(u)};
    }
  }
  return {};
}

OrderEstimate estimate(AnalogFamily family, const std::vector<double>& pass,
                       const std::vector<double>& stop, double passLossDb, double stopAttDb) {
  checkEdges(pass, stop);
  const EdgeReading reading = readEdges(pass, stop);
  const double L = lnGainRatio(passLossDb, stopAttDb);
  const int n = wholeOrder(continuousOrder(family, reading.lnNat, L));
  return {n, toEdgeFrequencies(reading, prototypeNatural(family, n, L, passLossDb))};
}

}  // namespace

OrderEstimateResult minimumAnalogOrder(AnalogFamily family, const std::vector<double>& passEdges,
                                       const std::vector<double>& stopEdges, double passLossDb,
                                       double stopAttenuationDb) {
  try {
    return estimate(family, passEdges, stopEdges, passLossDb, stopAttenuationDb);
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (...) {
    return std::string("The order estimate failed.");
  }
}

}  // namespace numerics
