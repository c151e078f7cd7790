#include "filter_response.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace korvelin::estimates {
namespace {

using Complex = std::complex<double>;

// A complex number as value * 2^exponent, so that a product of hundreds of
// factors, or of factors from frequencies decades apart, stays in range.
struct ScaledProduct {
  Complex value = 1.0;
  long exponent = 0;
  double lnFactoredOut = 0;  // the logarithm of real factors taken out beforehand

  void times(Complex factor) {
    value *= rescaled(factor);
    value = rescaled(value);
  }
  double lnMagnitude() const {
    return std::log(std::abs(value)) + static_cast<double>(exponent) * std::numbers::ln2 +
           lnFactoredOut;
  }

 private:
  // z itself while its parts are of moderate size, else z / 2^k with k
  // added to the exponent.
  Complex rescaled(Complex z) {
    const double size = std::max(std::abs(z.real()), std::abs(z.imag()));
    if ((size > 0x1p-300 && size < 0x1p300) || size == 0 || !std::isfinite(size)) return z;
    int shift = 0;
    std::frexp(size, &shift);
    exponent += shift;
    return {std::ldexp(z.real(), -shift), std::ldexp(z.imag(), -shift)};
  }
};

RootFactors rootFactors(const std::vector<Complex>& roots) {
  RootFactors f;
  std::size_t below = 0;
  for (Complex r : roots) {
    if (r.imag() < 0) {
      ++below;
      continue;
    }
    const Complex inverse = std::conj(r) / std::norm(r);
    if (r.imag() == 0) {
      f.realInverse.push_back(inverse.real());
    } else {
      f.pairLinear.push_back(2 * inverse.real());
      f.pairQuadratic.push_back(std::norm(inverse));
    }
  }
  if (below != f.pairLinear.size())
    throw std::invalid_argument("a complex root of the prototype lacks its conjugate");
  return f;
}

// The product of the factors at s = j w.
ScaledProduct productAt(const RootFactors& f, double w) {
  ScaledProduct product;
  if (std::abs(w) > 1e100) {
    // w^2 would overflow: each pair factor is taken as w^2 (1/w^2 - |1/r|^2 - j 2 Re(1/r) / w).
    for (std::size_t i = 0; i < f.pairLinear.size(); ++i)
      product.times({1 / (w * w) - f.pairQuadratic[i], -f.pairLinear[i] / w});
    product.lnFactoredOut = 2 * std::log(std::abs(w)) * static_cast<double>(f.pairLinear.size());
  } else {
    for (std::size_t i = 0; i < f.pairLinear.size(); ++i)
      product.times({1 - w * w * f.pairQuadratic[i], -w * f.pairLinear[i]});
  }
  for (double inverse : f.realInverse) product.times({1, -w * inverse});
  return product;
}

LogGain lowpassAt(const PrototypeResponse& prototype, double f, double cutoff) {
  return prototype(f / cutoff);
}

// s -> 1/s: the prototype at cutoff / (j f) = j (-cutoff / f).
LogGain highpassAt(const PrototypeResponse& prototype, double f, double cutoff) {
  return prototype(-cutoff / f);
}

LogGain product(LogGain a, LogGain b) { return {a.lnMagnitude + b.lnMagnitude, a.phase + b.phase}; }

// ln|a + b| from the logarithms: the larger term factored out.
LogGain sum(LogGain a, LogGain b) {
  if (a.lnMagnitude < b.lnMagnitude) std::swap(a, b);
  if (a.lnMagnitude == -std::numeric_limits<double>::infinity()) return a;
  const Complex rest = std::polar(std::exp(b.lnMagnitude - a.lnMagnitude), b.phase - a.phase);
  const Complex total = 1.0 + rest;
  return {a.lnMagnitude + std::log(std::abs(total)), a.phase + std::arg(total)};
}

LogGain responseAt(const PrototypeResponse& prototype, const Placement& p, double f) {
  switch (p.shape) {
    case Shape::lowpass:
      return lowpassAt(prototype, f, p.f1);
    case Shape::highpass:
      return highpassAt(prototype, f, p.f1);
    case Shape::bandpass:
      return prototype((f * f - p.f1 * p.f2) / (f * (p.f2 - p.f1)));
    case Shape::bandstop: {
      // The centre maps to infinity, where the prototype has all its zeros
      // that are not on the axis: the band-stop's own zero.
      const double w = f * (p.f2 - p.f1) / (p.f1 * p.f2 - f * f);
      if (!std::isfinite(w)) return {-std::numeric_limits<double>::infinity(), 0};
      return prototype(w);
    }
    case Shape::bandpassHalves:
      return product(lowpassAt(prototype, f, p.f2), highpassAt(prototype, f, p.f1));
    case Shape::bandstopHalves:
      return sum(lowpassAt(prototype, f, p.f1), highpassAt(prototype, f, p.f2));
  }
  return {};
}

}  // namespace

// H(j w) / H(0) = prod (1 - s/z) / prod (1 - s/p) at s = j w.
LogGain prototypeAt(const PrototypeFactors& prototype, double w) {
  const ScaledProduct numerator = productAt(prototype.zeros, w);
  const ScaledProduct denominator = productAt(prototype.poles, w);
  return {numerator.lnMagnitude() - denominator.lnMagnitude(),
          std::arg(numerator.value) - std::arg(denominator.value)};
}

PrototypeFactors factorsOf(const numerics::Zpk& prototype) {
  return {rootFactors(prototype.zeros), rootFactors(prototype.poles)};
}

double attenuationDb(const PrototypeResponse& prototype, const Placement& placement, double f) {
  return -20.0 / std::numbers::ln10 * responseAt(prototype, placement, f).lnMagnitude;
}

double attenuationDb(const PrototypeFactors& prototype, const Placement& placement, double f) {
  return attenuationDb([&prototype](double w) { return prototypeAt(prototype, w); }, placement, f);
}

}  // namespace korvelin::estimates
