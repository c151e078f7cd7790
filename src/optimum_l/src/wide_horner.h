#pragma once
// Evaluation of integer polynomials at complex points with about twice the
// precision of a double (double-double arithmetic, error-free transformations).
// Root polishing needs it: near a root the terms of an ill-conditioned
// polynomial cancel, and double-precision values there are mostly noise.
#include <cmath>
#include <complex>
#include <vector>

#include <gmpxx.h>

namespace optimum_l::detail {

// The unevaluated sum hi + lo, |lo| at most half an ulp of hi: ~106 bits.
struct Wide {
    double hi = 0.0;
    double lo = 0.0;
};

inline Wide twoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

inline Wide fastTwoSum(double a, double b) {  // needs |a| >= |b|
    const double s = a + b;
    return {s, b - (s - a)};
}

inline Wide twoProduct(double a, double b) {
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
}

inline Wide operator+(Wide a, Wide b) {
    const Wide s = twoSum(a.hi, b.hi);
    return fastTwoSum(s.hi, s.lo + a.lo + b.lo);
}

inline Wide operator-(Wide a) { return {-a.hi, -a.lo}; }

inline Wide operator*(Wide a, double b) {
    const Wide p = twoProduct(a.hi, b);
    return fastTwoSum(p.hi, p.lo + a.lo * b);
}

// An integer as hi + lo; exact for magnitudes below 2^106.
inline Wide toWide(const mpz_class& n) {
    const double hi = n.get_d();  // truncates towards zero
    const mpz_class rest = n - mpz_class(hi);
    return {hi, rest.get_d()};
}

// p(z) by Horner's scheme in double-double, rounded to a complex double at the
// end. Coefficients highest power first.
inline std::complex<double> evaluateWide(const std::vector<Wide>& a, std::complex<double> z) {
    const double x = z.real(), y = z.imag();
    Wide re, im;
    for (const Wide& c : a) {
        const Wide nextRe = re * x + -(im * y) + c;
        im = re * y + im * x;
        re = nextRe;
    }
    return {re.hi + re.lo, im.hi + im.lo};
}

// p'(z) in plain double: the Newton step needs only its leading digits.
inline std::complex<double> derivative(const std::vector<Wide>& a, std::complex<double> z) {
    std::complex<double> value = 0.0;
    const std::size_t degree = a.size() - 1;
    for (std::size_t i = 0; i < degree; ++i)
        value = value * z + static_cast<double>(degree - i) * a[i].hi;
    return value;
}

}  // namespace optimum_l::detail
