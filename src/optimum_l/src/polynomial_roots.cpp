// Roots of whole polynomials: zero roots split off, even polynomials solved
// in x^2 (half the degree, and the conjugate and sign symmetries come out
// exact), the rest by estimates polished against the exact coefficients: the
// Aberth estimates first, the companion matrix when they or their polishing
// do not settle.
#include "polynomial_roots.h"

#include <algorithm>

namespace optimum_l::detail {

namespace {

// The coefficients from the first that is not zero, split into double pairs
// (a whole number is zero exactly when its leading part is).
std::vector<Wide> widened(const std::vector<mpz_class>& a) {
    std::size_t first = 0;
    while (first < a.size() && a[first] == 0) ++first;
    std::vector<Wide> wide;
    wide.reserve(a.size() - first);
    for (std::size_t i = first; i < a.size(); ++i) wide.push_back(toWide(a[i]));
    return wide;
}

std::size_t dropZeroRoots(std::vector<Wide>& a) {
    std::size_t zeros = 0;
    while (a.size() > 1 && a.back().hi == 0) {
        a.pop_back();
        ++zeros;
    }
    return zeros;
}

bool isEven(const std::vector<Wide>& a) {
    const std::size_t degree = a.size() - 1;
    if (degree % 2 != 0) return false;
    for (std::size_t i = 1; i < a.size(); i += 2)
        if (a[i].hi != 0) return false;
    return true;
}

std::vector<Wide> inSquare(const std::vector<Wide>& a) {
    std::vector<Wide> q;
    q.reserve(a.size() / 2 + 1);
    for (std::size_t i = 0; i < a.size(); i += 2) q.push_back(a[i]);
    return q;
}

// Each root u of q(u) = p(x^2) gives the roots +sqrt(u) and -sqrt(u) of p.
// The four roots of each conjugate pair come first, by rising imaginary
// part of sqrt(u), then the two of each real u.
std::vector<std::complex<double>> squareRoots(const std::vector<std::complex<double>>& u) {
    std::vector<std::complex<double>> upper, roots;
    for (const std::complex<double>& z : u) {
        if (z.imag() < 0) continue;  // the conjugate of the previous root
        const std::complex<double> w = std::sqrt(z);
        if (z.imag() > 0) upper.push_back(w);
        else roots.insert(roots.end(), {w, -w});
    }
    std::stable_sort(upper.begin(), upper.end(),
                     [](std::complex<double> a, std::complex<double> b) { return a.imag() < b.imag(); });
    std::vector<std::complex<double>> quadruples;
    for (const std::complex<double>& w : upper) quadruples.insert(quadruples.end(), {w, -w, std::conj(w), -std::conj(w)});
    roots.insert(roots.begin(), quadruples.begin(), quadruples.end());
    return roots;
}

std::vector<std::complex<double>> pairedList(const ConjugateRoots& roots) {
    std::vector<std::complex<double>> list;
    for (const auto& z : roots.upper) list.insert(list.end(), {z, std::conj(z)});
    list.insert(list.end(), roots.real.begin(), roots.real.end());
    return list;
}

std::vector<double> leadingParts(const std::vector<Wide>& a) {
    std::vector<double> parts;
    parts.reserve(a.size());
    for (const Wide& c : a) parts.push_back(c.hi);
    return parts;
}

ConjugateRoots polishedRoots(const std::vector<Wide>& a) {
    const std::vector<double> estimateCoefficients = leadingParts(a);
    std::optional<ConjugateRoots> roots = aberthEstimates(estimateCoefficients);
    if (roots && polishRoots(a, *roots)) return *roots;
    roots = companionEstimates(estimateCoefficients);
    polishRoots(a, *roots);  // as far as the sweeps get
    return *roots;
}

// Leading zeros are gone; the first coefficient is not zero.
std::vector<std::complex<double>> rootsOf(std::vector<Wide> a) {
    if (a.size() < 2) return {};
    const std::size_t zeros = dropZeroRoots(a);
    std::vector<std::complex<double>> roots;
    if (a.size() >= 3 && isEven(a)) roots = squareRoots(rootsOf(inSquare(a)));
    else if (a.size() >= 2) roots = pairedList(polishedRoots(a));
    roots.insert(roots.end(), zeros, 0.0);
    return roots;
}

}  // namespace

std::vector<std::complex<double>> polynomialRoots(const std::vector<mpz_class>& a) { return rootsOf(widened(a)); }

}  // namespace optimum_l::detail
