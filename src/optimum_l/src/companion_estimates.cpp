// First estimates of polynomial roots: the eigenvalues of the companion matrix.
#include <Eigen/Eigenvalues>
#include <stdexcept>

#include "polynomial_roots.h"

namespace optimum_l::detail {

namespace {

// Monic companion matrix: ones below the diagonal, -c_i / c_n in the last column.
Eigen::MatrixXd companionMatrix(const std::vector<double>& a) {
    const int n = static_cast<int>(a.size()) - 1;
    Eigen::MatrixXd C = Eigen::MatrixXd::Zero(n, n);
    for (int i = 0; i < n; ++i) {
        if (i + 1 < n) C(i + 1, i) = 1.0;
        C(i, n - 1) = -a[n - i] / a[0];
    }
    return C;
}

}  // namespace

ConjugateRoots companionEstimates(const std::vector<double>& a) {
    Eigen::EigenSolver<Eigen::MatrixXd> solver(companionMatrix(a), false);
    if (solver.info() != Eigen::Success) throw std::runtime_error("companion matrix eigenvalues did not converge");
    ConjugateRoots roots;
    std::size_t lower = 0;
    for (const std::complex<double>& z : solver.eigenvalues()) {
        if (z.imag() > 0) roots.upper.push_back(z);
        else if (z.imag() < 0) ++lower;
        else roots.real.push_back(z.real());
    }
    if (lower != roots.upper.size()) throw std::runtime_error("companion matrix eigenvalues are not in conjugate pairs");
    return roots;
}

}  // namespace optimum_l::detail
