// First estimates of polynomial roots by simultaneous Newton (Aberth) steps
// in plain double precision, started from points on a circle. Conjugate
// symmetry is built in: one estimate stands for each conjugate pair and the
// real estimates stay real, as few of them as the degree allows (one for an
// odd degree, none for an even one). An estimate is left alone once its
// residual is down to the rounding noise of a double evaluation; the
// polishing in double-double does the rest. A polynomial with more real roots
// cannot settle this way, and its caller turns to the companion matrix.
#include <cmath>
#include <limits>
#include <numbers>

#include "aberth_step.h"
#include "polynomial_roots.h"

namespace optimum_l::detail {

namespace {

using Complex = std::complex<double>;

constexpr int maxSweeps = 80;
constexpr double epsilon = std::numeric_limits<double>::epsilon();

struct Evaluation {
    Complex value, slope;
    double noise;  // bound of the rounding error of `value`
};

Evaluation evaluate(const std::vector<double>& a, Complex z) {
    const double x = z.real(), y = z.imag(), r = std::abs(z);
    double pr = 0, pi = 0, dr = 0, di = 0, size = 0;
    for (double c : a) {
        const double ndr = dr * x - di * y + pr, ndi = dr * y + di * x + pi;
        const double npr = pr * x - pi * y + c, npi = pr * y + pi * x;
        dr = ndr, di = ndi, pr = npr, pi = npi;
        size = size * r + std::abs(c);
    }
    return {{pr, pi}, {dr, di}, 8 * static_cast<double>(a.size()) * epsilon * size};
}

// The Aberth correction for z; none once z is a root to within rounding.
Correction correction(const std::vector<double>& a, const ConjugateRoots& roots, Complex z, RootIndex self) {
    const Evaluation e = evaluate(a, z);
    if (std::norm(e.value) <= e.noise * e.noise) return {0.0, true};
    return {aberthCorrection(e.value, e.slope, repulsion(roots, z, self)), false};
}

ConjugateRoots circleStart(const std::vector<double>& a) {
    const std::size_t n = a.size() - 1;
    const double radius = std::pow(std::abs(a.back() / a.front()), 1.0 / static_cast<double>(n));
    // n points evenly spread, one of them at angle 0 for an odd degree
    const double offset = n % 2 == 1 ? 1.0 : 0.5;
    ConjugateRoots start;
    if (n % 2 == 1) start.real.push_back(radius);
    for (std::size_t i = 0; i < n / 2; ++i)
        start.upper.push_back(std::polar(radius, 2 * std::numbers::pi * (static_cast<double>(i) + offset) / static_cast<double>(n)));
    return start;
}

}  // namespace

std::optional<ConjugateRoots> aberthEstimates(const std::vector<double>& a) {
    ConjugateRoots roots = circleStart(a);
    std::vector<char> done(roots.upper.size() + roots.real.size(), 0);
    const auto correct = [&](Complex z, RootIndex self) { return correction(a, roots, z, self); };
    for (int sweep = 0; sweep < maxSweeps; ++sweep) {
        const Sweep result = correctionSweep(roots, done, correct);
        if (result == Sweep::failed) return std::nullopt;
        if (result == Sweep::settled) return roots;
    }
    return std::nullopt;
}

}  // namespace optimum_l::detail
