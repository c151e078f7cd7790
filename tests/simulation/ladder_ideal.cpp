#include "ladder_ideal.h"

#include <cmath>

namespace simulation {

double ladderLoadRatio(bool chebyshevI, int order, double rippleDb) {
  if (!chebyshevI || order % 2 != 0) return 1.0;
  const double beta = std::log(1.0 / std::tanh(rippleDb * std::log(10.0) / 40.0));
  const double t = std::tanh(beta / 4.0);
  return t * t;
}

double ladderDividerGain(double loadRatio) { return loadRatio / (1.0 + loadRatio); }

Complex bandStopLadderAt(const korvelin::PoleResult& poles, double f, double f1, double f2) {
  const Complex s(0.0, f);  // frequencies in Hz throughout: only their ratios matter
  const Complex resonance = s * s + f1 * f2;
  if (std::abs(resonance) == 0.0) return 0.0;  // the notch: s' is infinite, the arms short the line
  return prototypeLowpass(poles, f2 * s / resonance);
}

}  // namespace simulation
