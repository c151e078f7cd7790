// Roots of whole polynomials: zero roots split off, even polynomials solved
// in x^2 (half the degree, and the conjugate and sign symmetries come out
// exact), the rest by companion estimates polished against the exact coefficients.
#include "polynomial_roots.h"

namespace optimum_l::detail {

namespace {

void dropLeadingZeros(std::vector<mpz_class>& a) {
    std::size_t first = 0;
    while (first < a.size() && a[first] == 0) ++first;
    a.erase(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(first));
}

std::size_t dropZeroRoots(std::vector<mpz_class>& a) {
    std::size_t zeros = 0;
    while (a.size() > 1 && a.back() == 0) {
        a.pop_back();
        ++zeros;
    }
    return zeros;
}

bool isEven(const std::vector<mpz_class>& a) {
    const std::size_t degree = a.size() - 1;
    if (degree % 2 != 0) return false;
    for (std::size_t i = 1; i < a.size(); i += 2)
        if (a[i] != 0) return false;
    return true;
}

std::vector<mpz_class> inSquare(const std::vector<mpz_class>& a) {
    std::vector<mpz_class> q;
    for (std::size_t i = 0; i < a.size(); i += 2) q.push_back(a[i]);
    return q;
}

// Each root u of q(u) = p(x^2) gives the roots +sqrt(u) and -sqrt(u) of p.
std::vector<std::complex<double>> squareRoots(const std::vector<std::complex<double>>& u) {
    std::vector<std::complex<double>> roots;
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (u[i].imag() < 0) continue;  // the conjugate of the previous root
        const std::complex<double> w = std::sqrt(u[i]);
        roots.insert(roots.end(), {w, -w});
        if (u[i].imag() > 0) roots.insert(roots.end(), {std::conj(w), -std::conj(w)});
    }
    return roots;
}

std::vector<std::complex<double>> pairedList(const ConjugateRoots& roots) {
    std::vector<std::complex<double>> list;
    for (const auto& z : roots.upper) list.insert(list.end(), {z, std::conj(z)});
    list.insert(list.end(), roots.real.begin(), roots.real.end());
    return list;
}

}  // namespace

std::vector<std::complex<double>> polynomialRoots(std::vector<mpz_class> a) {
    dropLeadingZeros(a);
    if (a.size() < 2) return {};
    const std::size_t zeros = dropZeroRoots(a);
    std::vector<std::complex<double>> roots;
    if (a.size() >= 3 && isEven(a)) roots = squareRoots(polynomialRoots(inSquare(a)));
    else if (a.size() >= 2) roots = pairedList(polishRoots(a, companionEstimates(a)));
    roots.insert(roots.end(), zeros, 0.0);
    return roots;
}

}  // namespace optimum_l::detail
