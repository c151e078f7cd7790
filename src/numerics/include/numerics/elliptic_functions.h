#pragma once
// Jacobi elliptic functions for filter design. A modulus travels with its
// complement k' = sqrt(1 - k^2), both to full relative accuracy, because
// elliptic filters of high order have moduli so close to 1 that k' cannot be
// recovered from k in double precision.
#include <complex>
#include <vector>

namespace numerics {

struct Modulus {
  double k = 0.0;   // 0 <= k <= 1
  double kc = 1.0;  // sqrt(1 - k^2)
};

// k and its complement computed from k without cancellation.
Modulus modulusOf(double k);
// The modulus with k and k' exchanged.
Modulus complementOf(Modulus m);

// Complete elliptic integral of the first kind, K(k) = RF(0, k'^2, 1).
double ellipticK(Modulus m);
// Incomplete integral F(phi, k) = sin(phi) RF(cos^2 phi, cos^2 phi + k'^2 sin^2 phi, 1),
// phi given by its sine and cosine.
double ellipticF(double sinPhi, double cosPhi, Modulus m);

// The modulus whose quarter periods have the ratio K(k') / K(k) = tau (> 0),
// from theta series in the nome exp(-pi tau) or in its complement.
Modulus modulusFromPeriodRatio(double tau);

// Descending Landen moduli of one modulus: evaluates cd(u K(k), k) for a
// complex u in units of the quarter period K(k).
class LandenChain {
 public:
  explicit LandenChain(Modulus m);
  std::complex<double> cd(std::complex<double> u) const;
  // cd(u K, k) for a real u, in real arithmetic (the transmission zeros).
  double cdReal(double u) const;

 private:
  std::vector<double> moduli_;  // k_1, k_2, ... down to a negligible one
};

}  // namespace numerics
