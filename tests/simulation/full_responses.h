#pragma once
// The Chebyshev II and elliptic responses with their stop-band zeros, built
// here from closed forms (Chebyshev polynomials; Jacobi elliptic functions
// and the degree equation) and the engine's poles, so that the tests can say
// how far the all-pole response our active stages realise lies from them.
#include <vector>

namespace simulation {

struct FullResponse {
  std::vector<double> zeros;  // transmission zeros, normalised frequency
  double gainAtDc = 1;        // of the full response
  double stopEdge = 0;        // where the attenuation first reaches its minimum
};

// Chebyshev II of order n and stop-band attenuation att (dB), 3 dB down at 1.
FullResponse chebyshevIIZeros(int n, double att);

// Elliptic of order n, ripple rip and attenuation att (dB), pass band to 1:
// selectivity from the degree equation through the nome, zeros 1/(k cd((2i-1)K/n, k)).
FullResponse ellipticZeros(int n, double rip, double att);

// |full response| at w given the all-pole gain there (unity at DC).
double fullGain(const FullResponse& full, double allPoleGain, double w);

}  // namespace simulation
