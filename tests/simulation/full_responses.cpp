#include "full_responses.h"

#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <cmath>
#include <numbers>

namespace simulation {
namespace {

// Modulus from the nome: k = (theta2(q) / theta3(q))^2.
double modulusOfNome(double q) {
  double theta2 = 0, theta3 = 1;
  for (int m = 0; m < 30; ++m) {
    theta2 += std::pow(q, m * (m + 1.0));
    if (m > 0) theta3 += 2 * std::pow(q, double(m) * m);
  }
  theta2 *= 2 * std::pow(q, 0.25);
  return std::pow(theta2 / theta3, 2);
}

double nome(double k) {
  using boost::math::ellint_1;
  return std::exp(-std::numbers::pi * ellint_1(std::sqrt(1 - k * k)) / ellint_1(k));
}

}  // namespace

FullResponse chebyshevIIZeros(int n, double att) {
  const double e = std::sqrt(std::pow(10.0, att / 10) - 1);
  FullResponse full;
  full.stopEdge = std::cosh(std::acosh(e) / n);
  for (int k = 1; k <= n / 2; ++k)
    full.zeros.push_back(full.stopEdge / std::cos((2 * k - 1) * std::numbers::pi / (2 * n)));
  return full;
}

FullResponse ellipticZeros(int n, double rip, double att) {
  const double eps = std::sqrt(std::pow(10.0, rip / 10) - 1);
  const double k1 = eps / std::sqrt(std::pow(10.0, att / 10) - 1);
  const double k = modulusOfNome(std::pow(nome(k1), 1.0 / n));
  const double K = boost::math::ellint_1(k);
  FullResponse full;
  full.stopEdge = 1 / k;
  full.gainAtDc = n % 2 ? 1 : 1 / std::sqrt(1 + eps * eps);
  for (int i = 1; i <= n / 2; ++i) {
    const double u = (2.0 * i - 1) / n;  // i = L + 1 of an odd order is the zero at 0
    full.zeros.push_back(1 / (k * boost::math::jacobi_cd(k, u * K)));
  }
  return full;
}

double fullGain(const FullResponse& full, double allPoleGain, double w) {
  double g = full.gainAtDc * allPoleGain;
  for (double z : full.zeros) g *= std::abs(1 - w * w / (z * z));
  return g;
}

}  // namespace simulation
