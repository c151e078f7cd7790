#pragma once
// The Aberth correction shared by the estimating and the polishing sweeps:
// Newton's w = p/p' damped by the pull of every other root,
// w / (1 - w * sum 1/(z - z_j)), which keeps two estimates from settling on
// the same root. The conjugates of the upper roots count as roots too.
#include <cmath>
#include <complex>
#include <vector>

#include "polynomial_roots.h"

namespace optimum_l::detail {

// Which estimate is being corrected: the index-th upper or real one.
struct RootIndex {
    bool real;
    std::size_t index;
};

inline std::complex<double> inverse(std::complex<double> z) { return std::conj(z) / std::norm(z); }

inline std::complex<double> repulsion(const ConjugateRoots& roots, std::complex<double> z, RootIndex self) {
    std::complex<double> sum = 0.0;
    for (std::size_t j = 0; j < roots.upper.size(); ++j) {
        if (self.real || j != self.index) sum += inverse(z - roots.upper[j]);
        sum += inverse(z - std::conj(roots.upper[j]));
    }
    for (std::size_t j = 0; j < roots.real.size(); ++j)
        if (!self.real || j != self.index) sum += inverse(z - roots.real[j]);
    return sum;
}

inline std::complex<double> aberthCorrection(std::complex<double> value, std::complex<double> slope,
                                             std::complex<double> pull) {
    const std::complex<double> w = value * inverse(slope);
    return w * inverse(1.0 - w * pull);
}

inline bool isFinite(std::complex<double> z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); }

// A step to subtract from an estimate, and whether the estimate is done with
// it (then it is left alone in later sweeps).
struct Correction {
    std::complex<double> step;
    bool done;
};

enum class Sweep { moving, settled, failed };

// One sweep over the estimates not yet done (upper ones, then real ones, as
// flagged in `done`); each correction sees the ones made before it. A real
// estimate takes the real part of its step. A step that is not finite fails
// the sweep.
template <class Correct>
Sweep correctionSweep(ConjugateRoots& roots, std::vector<char>& done, Correct correct) {
    bool all = true;
    for (std::size_t i = 0; i < done.size(); ++i) {
        if (done[i]) continue;
        const bool real = i >= roots.upper.size();
        const RootIndex self{real, real ? i - roots.upper.size() : i};
        const std::complex<double> z = real ? roots.real[self.index] : roots.upper[self.index];
        const Correction c = correct(z, self);
        if (!isFinite(c.step)) return Sweep::failed;
        if (real) roots.real[self.index] -= c.step.real();
        else roots.upper[self.index] -= c.step;
        done[i] = c.done;
        all = all && c.done;
    }
    return all ? Sweep::settled : Sweep::moving;
}

}  // namespace optimum_l::detail
