// Polishing of root estimates by simultaneous Newton (Aberth) steps.
// Each step is Newton's p/p' with p evaluated in double-double against the
// exact coefficients; the Aberth term keeps two estimates from settling on
// the same root. Conjugate pairs are polished once, real roots stay real.
#include <limits>

#include "polynomial_roots.h"
#include "wide_horner.h"

namespace optimum_l::detail {

namespace {

constexpr int maxSweeps = 60;
// A step this small, relative to the root, leaves only rounding to do.
constexpr double settledStep = 64 * std::numeric_limits<double>::epsilon();

// Every root: the upper ones, their conjugates, the real ones.
std::vector<std::complex<double>> allRoots(const ConjugateRoots& roots) {
    std::vector<std::complex<double>> all(roots.upper.begin(), roots.upper.end());
    for (const auto& z : roots.upper) all.push_back(std::conj(z));
    all.insert(all.end(), roots.real.begin(), roots.real.end());
    return all;
}

// Aberth correction for all[own]: w / (1 - w * sum 1/(z - z_j)), w = p/p'.
std::complex<double> aberthStep(const std::vector<Wide>& a, const std::vector<std::complex<double>>& all,
                                std::size_t own) {
    const std::complex<double> z = all[own];
    const std::complex<double> p = evaluateWide(a, z);
    if (p == 0.0) return 0.0;
    const std::complex<double> w = p / derivative(a, z);
    std::complex<double> repulsion = 0.0;
    for (std::size_t j = 0; j < all.size(); ++j)
        if (j != own) repulsion += 1.0 / (z - all[j]);
    const std::complex<double> step = w / (1.0 - w * repulsion);
    return std::isfinite(step.real()) && std::isfinite(step.imag()) ? step : 0.0;
}

bool settled(std::complex<double> step, std::complex<double> z) {
    return std::abs(step) <= settledStep * std::abs(z);
}

}  // namespace

ConjugateRoots polishRoots(const std::vector<mpz_class>& a, ConjugateRoots roots) {
    std::vector<Wide> wide;
    for (const auto& c : a) wide.push_back(toWide(c));
    const std::size_t m = roots.upper.size();
    for (int sweep = 0; sweep < maxSweeps; ++sweep) {
        const std::vector<std::complex<double>> all = allRoots(roots);
        bool allSettled = true;
        for (std::size_t k = 0; k < m; ++k) {
            const std::complex<double> step = aberthStep(wide, all, k);
            allSettled = allSettled && settled(step, all[k]);
            roots.upper[k] -= step;
        }
        for (std::size_t r = 0; r < roots.real.size(); ++r) {
            const std::complex<double> step(aberthStep(wide, all, 2 * m + r).real(), 0.0);
            allSettled = allSettled && settled(step, all[2 * m + r]);
            roots.real[r] -= step.real();
        }
        if (allSettled) break;
    }
    return roots;
}

}  // namespace optimum_l::detail
