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

// An integer as hi + lo; exact for magnitudes below 2^106. Below 2^62 the
// split needs no GMP arithmetic: hi is the nearest double, lo the rest.
inline Wide toWide(const mpz_class& n) {
    if (n.fits_slong_p()) {
        const long value = n.get_si();
        if (value > -(1L << 62) && value < (1L << 62)) {
            const double hi = static_cast<double>(value);
            return {hi, static_cast<double>(value - static_cast<long>(hi))};
        }
    }
    const double hi = n.get_d();  // truncates towards zero
    const mpz_class rest = n - mpz_class(hi);
    return {hi, rest.get_d()};
}

// A complex double-double.
struct WideComplex {
    Wide re, im;
};

// v * (x + iy) + add.
inline WideComplex multiplyAdd(const WideComplex& v, double x, double y, const WideComplex& add) {
    return {v.re * x + -(v.im * y) + add.re, v.re * y + v.im * x + add.im};
}

inline std::complex<double> rounded(const WideComplex& v) { return {v.re.hi + v.re.lo, v.im.hi + v.im.lo}; }

// p(z) and p'(z) by Horner's scheme in double-double, rounded to complex
// doubles at the end. Coefficients highest power first. Near a root of an
// ill-conditioned polynomial p' cancels much as p does, and Newton's
// convergence is only quadratic when both carry their leading digits.
struct ValueAndSlope {
    std::complex<double> value, slope;
};

inline ValueAndSlope evaluateWide(const std::vector<Wide>& a, std::complex<double> z) {
    const double x = z.real(), y = z.imag();
    WideComplex value, slope;
    for (const Wide& c : a) {
        slope = multiplyAdd(slope, x, y, value);
        value = multiplyAdd(value, x, y, {c, {}});
    }
    return {rounded(value), rounded(slope)};
}

}  // namespace optimum_l::detail
