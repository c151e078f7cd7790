#pragma once
// Polynomials with exact rational coefficients (GMP), small and direct:
// enough to build polynomials from series, multiply, integrate and compose.
#include <vector>

#include <gmpxx.h>

namespace numerics {

// Coefficients, the constant term first: {c0, c1, c2, ...} is c0 + c1 x + c2 x^2 + ...
using RationalPoly = std::vector<mpq_class>;

RationalPoly add(const RationalPoly& p, const RationalPoly& q);
RationalPoly multiply(const RationalPoly& p, const RationalPoly& q);
RationalPoly scaled(RationalPoly p, const mpq_class& factor);

// The antiderivative whose constant term is 0.
RationalPoly antiderivative(const RationalPoly& p);

// p(q(x)), by Horner's scheme on polynomials.
RationalPoly compose(const RationalPoly& p, const RationalPoly& q);

mpq_class evaluate(const RationalPoly& p, const mpq_class& x);

// Sum of c[i] * P_i(x) over the Legendre polynomials P_i, as powers of x.
RationalPoly fromLegendreSeries(const std::vector<mpq_class>& c);

}  // namespace numerics
