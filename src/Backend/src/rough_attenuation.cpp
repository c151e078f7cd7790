#include "rough_attenuation.h"

#include <cmath>
#include <map>

#include "estimate_inputs.h"
#include "numerics/format.h"

namespace korvelin::estimates {
namespace {

// Floating-point division would quietly give an infinity; a zero divisor is
// a failure with the entry's name instead.
double quotient(double a, double b, const std::string& divisorName) {
  if (b == 0) throw EstimateFailure("Division by zero: the " + divisorName + " is 0.");
  return a / b;
}

double power(double base, double exponent) {
  if (base == 0 && exponent < 0)
    throw EstimateFailure("Zero cannot be raised to a negative power.");
  if (base < 0 && std::isfinite(exponent) && exponent != std::trunc(exponent))
    throw EstimateFailure("The negative number " + numerics::ShortestDecimal(base) +
                          " has no real power " + numerics::ShortestDecimal(exponent) + ".");
  const double p = std::pow(base, exponent);
  if (std::isinf(p) && std::isfinite(base) && std::isfinite(exponent))
    throw EstimateFailure(numerics::ShortestDecimal(base) + " to the power " +
                          numerics::ShortestDecimal(exponent) + " is too large for a double.");
  return p;
}

double naturalLog(double x) {
  if (x <= 0)
    throw EstimateFailure("The logarithm of " + numerics::ShortestDecimal(x) + " is undefined.");
  return std::log(x);
}

// 10 ln(1 + r^n): Butterworth, Legendre and Chebyshev II.
double monotonic(double r, double n, const std::optional<double>&) {
  return 10 * naturalLog(1 + power(r, n));
}

double bessel(double r, double n, const std::optional<double>&) {
  return 6 + naturalLog(r) * n * 6;
}

// 10 ln(1 + eps^2 A^2 r B), eps = sqrt(10^(rip/10) - 1), A = 3^n,
// B = (1/n) acosh(1/eps): Chebyshev I and elliptic.
double rippled(double r, double n, const std::optional<double>& ripEntry) {
  const double rip = required(ripEntry, "pass-band ripple");
  const double excess = power(10, rip / 10) - 1;
  if (excess < 0)
    throw EstimateFailure(
        "The square root of a negative number is undefined: the pass-band "
        "ripple must not be below 0 dB.");
  const double eps = std::sqrt(excess);
  const double A = power(3, n);
  const double inverseEps = quotient(1, eps, "ripple factor (from a pass-band ripple of 0 dB)");
  if (inverseEps < 1)
    throw EstimateFailure(
        "acosh of a value below 1 is undefined: the pass-band ripple must not "
        "exceed 10 log10(2), about 3.0103 dB.");
  const double B = quotient(1, n, "order") * std::acosh(inverseEps);
  return 10 * naturalLog(1 + eps * eps * A * A * r * B);
}

using Formula = double (*)(double r, double n, const std::optional<double>& rip);

const std::map<std::string, Formula> kFormulas{
    {"but", monotonic}, {"leg", monotonic}, {"ch2", monotonic},
    {"bes", bessel},    {"ch1", rippled},   {"ell", rippled},
};

}  // namespace

double frequencyRatio(const std::string& fclass, const std::optional<double>& fc,
                      const std::optional<double>& fs, const std::optional<double>& lcorner,
                      const std::optional<double>& ucorner) {
  const auto entry = [](const std::optional<double>& v, const char* name) {
    return required(v, name);
  };
  if (fclass == "lp")
    return quotient(entry(fs, "stop-band frequency"), entry(fc, "cutoff frequency"),
                    "cutoff frequency");
  if (fclass == "hp")
    return quotient(entry(fc, "cutoff frequency"), entry(fs, "stop-band frequency"),
                    "stop-band frequency");
  const double f = entry(fs, "stop-band frequency");
  const double lower = entry(lcorner, "lower corner frequency");
  const double upper = entry(ucorner, "upper corner frequency");
  if (fclass == "bp") {
    const double below = quotient(lower, f, "stop-band frequency");
    const double above = quotient(f, upper, "upper corner frequency");
    return below > above ? below : above;
  }
  if (fclass == "bs") {
    const double above = quotient(f, lower, "lower corner frequency");
    const double below = quotient(upper, f, "stop-band frequency");
    return above > below ? above : below;
  }
  throw EstimateFailure("There is no filter class " + fclass + ".");
}

double roughAttenuation(const std::string& ftype, double r, double n,
                        const std::optional<double>& rip) {
  const auto it = kFormulas.find(ftype);
  if (it == kFormulas.end()) throw EstimateFailure("There is no filter type " + ftype + ".");
  return it->second(r, n, rip);
}

long long floorToWhole(double attenuation) {
  if (std::isnan(attenuation)) throw EstimateFailure("The attenuation is not a number.");
  const double whole = std::floor(attenuation);
  if (!(std::fabs(whole) < 9.2e18))
    throw EstimateFailure("The attenuation is too large to be written as a whole number.");
  return static_cast<long long>(whole);
}

}  // namespace korvelin::estimates
