#include "numerics/rational_poly.h"

#include <algorithm>

namespace numerics {

RationalPoly add(const RationalPoly& p, const RationalPoly& q) {
    RationalPoly sum(std::max(p.size(), q.size()));
    for (std::size_t i = 0; i < p.size(); ++i) sum[i] += p[i];
    for (std::size_t i = 0; i < q.size(); ++i) sum[i] += q[i];
    return sum;
}

RationalPoly multiply(const RationalPoly& p, const RationalPoly& q) {
    if (p.empty() || q.empty()) return {};
    RationalPoly product(p.size() + q.size() - 1);
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (p[i] == 0) continue;  // series in x^2 are half zeros
        for (std::size_t j = 0; j < q.size(); ++j)
            if (q[j] != 0) product[i + j] += p[i] * q[j];
    }
    return product;
}

RationalPoly scaled(RationalPoly p, const mpq_class& factor) {
    for (auto& c : p) c *= factor;
    return p;
}

RationalPoly antiderivative(const RationalPoly& p) {
    RationalPoly integral(p.size() + 1);
    for (std::size_t i = 0; i < p.size(); ++i) integral[i + 1] = p[i] / static_cast<unsigned long>(i + 1);
    return integral;
}

// Horner's scheme, result = result * q + c, with two buffers whose entries
// are reused rather than reallocated.
RationalPoly compose(const RationalPoly& p, const RationalPoly& q) {
    if (p.empty()) return {};
    RationalPoly result{p.back()}, next;
    for (std::size_t i = p.size() - 1; i-- > 0;) {
        next.resize(result.size() + q.size() - 1);
        for (auto& c : next) c = 0;
        for (std::size_t r = 0; r < result.size(); ++r)
            for (std::size_t j = 0; j < q.size(); ++j)
                if (q[j] != 0) next[r + j] += result[r] * q[j];
        next[0] += p[i];
        std::swap(result, next);
    }
    return result;
}

mpq_class evaluate(const RationalPoly& p, const mpq_class& x) {
    mpq_class value = 0;
    for (auto c = p.rbegin(); c != p.rend(); ++c) value = value * x + *c;
    return value;
}

static mpq_class ratio(long numerator, long denominator) {
    mpq_class q(numerator, denominator);
    q.canonicalize();
    return q;
}

// (i + 1) P_{i+1} = (2i + 1) x P_i - i P_{i-1}, with P_0 = 1 and P_1 = x.
RationalPoly fromLegendreSeries(const std::vector<mpq_class>& c) {
    RationalPoly sum;
    RationalPoly previous, current{1};
    for (long i = 0; i < static_cast<long>(c.size()); ++i) {
        sum = add(sum, scaled(current, c[i]));
        RationalPoly next = add(scaled(multiply({0, 1}, current), ratio(2 * i + 1, i + 1)),
                                scaled(previous, ratio(-i, i + 1)));
        previous = std::move(current);
        current = std::move(next);
    }
    return sum;
}

}  // namespace numerics
