#pragma once
// The highest order whose poles double-precision root finding is trusted with.
#include <stdexcept>
#include <string>

namespace optimum_l::detail {

constexpr long highestAccurateOrder = 25;

inline void refuseInaccurateOrder(long N) {
    if (N > highestAccurateOrder)
        throw std::runtime_error("Legendre filter cannot be accurately computed for order " + std::to_string(N));
}

}  // namespace optimum_l::detail
