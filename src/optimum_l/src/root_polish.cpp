// Polishing of root estimates by simultaneous Newton (Aberth) steps.
// Each step is Newton's p/p' with p and p' evaluated in double-double against the
// exact coefficients; the Aberth term keeps two estimates from settling on
// the same root. Conjugate pairs are polished once, real roots stay real.
// The iteration stops when every estimate is done.
#include "aberth_step.h"
#include "polynomial_roots.h"

namespace optimum_l::detail {

namespace {

constexpr int maxSweeps = 60;
// Newton's error after a step of relative size d is about d^2 times the
// root's size over its distance to the next root: with d at most 1e-10 and
// roots that are not closer than 1e-4 of their size, that is below the last
// bit of a double, and the estimate is done after such a step.
constexpr double finalStep = 1e-10;

// Once a step is final the estimate is done: it is left alone from then on.
Correction polishStep(const std::vector<Wide>& a, const ConjugateRoots& roots, std::complex<double> z,
                      RootIndex self) {
    const ValueAndSlope p = evaluateWide(a, z);
    if (p.value == 0.0) return {0.0, true};
    std::complex<double> step = aberthCorrection(p.value, p.slope, repulsion(roots, z, self));
    if (!isFinite(step)) step = 0.0;
    return {step, std::norm(step) <= finalStep * finalStep * std::norm(z)};
}

}  // namespace

bool polishRoots(const std::vector<Wide>& a, ConjugateRoots& roots) {
    std::vector<char> done(roots.upper.size() + roots.real.size(), 0);
    const auto correct = [&](std::complex<double> z, RootIndex self) { return polishStep(a, roots, z, self); };
    for (int sweep = 0; sweep < maxSweeps; ++sweep)
        if (correctionSweep(roots, done, correct) == Sweep::settled) return true;
    return false;
}

}  // namespace optimum_l::detail
