#pragma once
#include <vector>

namespace numerics::detail {

// The angles of the lower left-half-plane Butterworth poles, one per pair,
// in order of rising Q. Chebyshev I prototypes are built on the same angles.
std::vector<double> butterworthAngles(int n);

}  // namespace numerics::detail
