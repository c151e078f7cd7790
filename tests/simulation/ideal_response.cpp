#include "ideal_response.h"

namespace simulation {
namespace {

Complex lowpassAt(const korvelin::PoleResult& poles, double f, double corner) {
  return prototypeLowpass(poles, Complex(0, f / corner));
}

Complex highpassAt(const korvelin::PoleResult& poles, double f, double corner) {
  return prototypeLowpass(poles, Complex(0, -corner / f));  // s -> 1/s
}

}  // namespace

Complex prototypeLowpass(const korvelin::PoleResult& poles, Complex s) {
  Complex h = 1.0;
  for (const auto& p : poles.poles) {
    const double w2 = std::norm(p);
    h *= w2 / (s * s + 2.0 * p.real() * s + w2);
  }
  // Zeros on the frequency axis, each pair normalised to unity at DC.
  for (const double z : poles.zeros) h *= (s * s + z * z) / (z * z);
  if (poles.realPole > 0) h *= poles.realPole / (s + poles.realPole);
  return h;
}

Complex IdealResponse::at(double f) const {
  switch (shape) {
    case Shape::lowpass:
      return lowpassAt(poles, f, f1);
    case Shape::highpass:
      return highpassAt(poles, f, f1);
    case Shape::bandpass:
      return lowpassAt(poles, f, f2) * highpassAt(poles, f, f1);
    case Shape::bandstop:
      return lowpassAt(poles, f, f1) + highpassAt(poles, f, f2);
    case Shape::bandpassTransform:
      return prototypeLowpass(poles, Complex(0, (f * f - f1 * f2) / (f * (f2 - f1))));
    case Shape::bandstopTransform:
      return prototypeLowpass(poles, Complex(0, f * (f2 - f1) / (f1 * f2 - f * f)));
  }
  return 0.0;
}

}  // namespace simulation
