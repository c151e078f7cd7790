#pragma once
// Minimum orders of analog Butterworth, Chebyshev I, Chebyshev II and elliptic
// filters: the lowest whole order whose response keeps the pass-band loss at
// the pass edge(s) and reaches the stop-band attenuation at the stop edge(s).
//
// The kind of filter is read from the edges themselves:
// - one pass and one stop edge: a lowpass when the pass edge lies below the
//   stop edge, otherwise a highpass;
// - two of each: a band-pass when the first pass edge is not below the first
//   stop edge, otherwise a band-stop. A band-stop reading fails with
//   kBoundsCrossed when the second stop edge is not below the second pass edge.
// Only ratios of edges matter, so any unit of frequency serves.
#include <string>
#include <variant>
#include <vector>

namespace numerics {

enum class AnalogFamily { butterworth, chebyshev1, chebyshev2, elliptic };

// The exact failure text of a band-stop reading whose upper stop edge is not
// below the upper pass edge.
inline constexpr const char* kBoundsCrossed = "The lower bound exceeds the upper bound.";

// Estimates above this fail instead of coming back as a number.
inline constexpr int kMaxEstimatedOrder = 1'000'000'000;

struct OrderEstimate {
  int order = 0;  // at least 1
  // Where the designed response is pinned, in the unit of the edges: the 3 dB
  // frequency (Butterworth), the pass edges (Chebyshev I, elliptic) or the
  // stop edges that the whole order reaches (Chebyshev II). One value for a
  // lowpass or highpass reading, two in ascending order for a band reading.
  std::vector<double> naturalFrequency;
};

// The estimate, or the text that says why there is none.
using OrderEstimateResult = std::variant<OrderEstimate, std::string>;

// `passLossDb`: the largest loss allowed at the pass edge(s); `stopAttenuationDb`:
// the smallest attenuation required at the stop edge(s). Never throws.
OrderEstimateResult minimumAnalogOrder(AnalogFamily family, const std::vector<double>& passEdges,
                                       const std::vector<double>& stopEdges, double passLossDb,
                                       double stopAttenuationDb);

}  // namespace numerics
