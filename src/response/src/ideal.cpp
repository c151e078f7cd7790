/*
 * Builds the ideal transfer function as a list of pole-zero terms from the design's normalised
 * prototype. The prototype's roots are first put in the left half plane and on the axis, then
 * scaled to a lowpass, mapped to a highpass, or band-transformed. The design gain is added in log
 * form. A ladder also carries its termination divider. realisationFunction swaps in the halves'
 * own function for active band designs; a band-stop becomes two terms, a band-pass one combined
 * term.
 */
#include "ideal.h"

#include <cmath>
#include <numbers>

namespace korvelin::response {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Roots {
  std::vector<Complex> zeros, poles;
};

// The normalised prototype's roots in the left half plane and on the axis.
Roots prototypeRoots(const PoleResult& p) {
  Roots r;
  for (const auto& pole : p.poles) {
    // Each stored pole yields a conjugate pair with a negative real part, whatever signs were
    // stored.
    r.poles.push_back({-std::abs(pole.real()), std::abs(pole.imag())});
    r.poles.push_back({-std::abs(pole.real()), -std::abs(pole.imag())});
  }
  // Only a positive realPole adds a real pole; zero means none.
  if (p.realPole > 0) r.poles.push_back(-p.realPole);
  for (double z : p.zeros) {
    r.zeros.push_back({0.0, z});
    r.zeros.push_back({0.0, -z});
  }
  return r;
}

PoleZeroTerm lowpassAt(const Roots& r, double wc) {
  PoleZeroTerm t;
  for (const auto& z : r.zeros) t.zeros.push_back(z * wc);
  for (const auto& p : r.poles) t.poles.push_back(p * wc);
  t.normaliseAt(0.0, 1.0);
  return t;
}

// s -> wc / s: every root moves to wc / root, the missing zeros to the origin.
PoleZeroTerm highpassAt(const Roots& r, double wc) {
  PoleZeroTerm t;
  for (const auto& z : r.zeros) t.zeros.push_back(wc / z);
  // Each pole without a zero gets one at the origin; e.g. 5 poles, 2 zeros gives 3 origin zeros.
  for (std::size_t i = r.zeros.size(); i < r.poles.size(); ++i) t.zeros.push_back(0.0);
  for (const auto& p : r.poles) t.poles.push_back(wc / p);
  t.logGain = 0.0;  // unity at infinity, where the lowpass has its DC gain
  return t;
}

// The two roots of s^2 - b s + c = 0.
std::pair<Complex, Complex> quadraticRoots(Complex b, Complex c) {
  const Complex root = std::sqrt(b * b - 4.0 * c);
  return {(b + root) / 2.0, (b - root) / 2.0};
}

void addPair(std::vector<Complex>& list, std::pair<Complex, Complex> pair) {
  list.push_back(pair.first);
  list.push_back(pair.second);
}

// Band transforms of the prototype.
PoleZeroTerm bandTransform(const Roots& r, double w1, double w2, bool pass) {
  const double w0sq = w1 * w2, B = w2 - w1;
  PoleZeroTerm t;
  for (const auto& p : r.poles)
    addPair(t.poles, quadraticRoots(pass ? p * B : B / p, w0sq));
  for (const auto& z : r.zeros)
    addPair(t.zeros, quadraticRoots(pass ? z * B : B / z, w0sq));
  // Unmatched poles add a zero at the origin for band-pass, or a pair at ±j·w0, the notch centre,
  // for band-stop.
  for (std::size_t i = r.zeros.size(); i < r.poles.size(); ++i) {
    if (pass) {
      t.zeros.push_back(0.0);
    } else {
      t.zeros.push_back({0.0, std::sqrt(w0sq)});
      t.zeros.push_back({0.0, -std::sqrt(w0sq)});
    }
  }
  // Band-pass: the prototype's DC at the centre; band-stop: at DC.
  t.normaliseAt(pass ? Complex{0.0, std::sqrt(w0sq)} : Complex{0.0}, 1.0);
  return t;
}

double ladderDivider(const Design& d) {
  // With fewer than two values in row 0 the divider is 1; otherwise last / (first + last), e.g. 50
  // and 50 give 0.5.
  if (d.values.empty() || d.values.front().size() < 2) return 1.0;
  const auto& ladder = d.values.front();
  return ladder.back() / (ladder.front() + ladder.back());
}

}  // namespace

IdealFunction idealFunction(const Design& d) {
  const Roots r = prototypeRoots(d.prototype);
  const double wc = kTwoPi * d.fc, w1 = kTwoPi * d.lcorner, w2 = kTwoPi * d.ucorner;
  IdealFunction ideal;
  if (d.fclass == "lp") ideal.push_back(lowpassAt(r, wc));
  if (d.fclass == "hp") ideal.push_back(highpassAt(r, wc));
  if (d.fclass == "bp" || d.fclass == "bs") ideal.push_back(bandTransform(r, w1, w2, d.fclass == "bp"));
  if (d.ftopo == "lum")
    for (auto& term : ideal) term.logGain += std::log(ladderDivider(d));
  for (auto& term : ideal) term.logGain += std::log(d.gain);
  return ideal;
}

IdealFunction realisationFunction(const Design& d) {
  // Halves apply only to active designs without band stages; everything else gets the plotted
  // ideal.
  const bool halves = d.ftopo != "lum" && d.bandStages.empty();
  if (!halves || (d.fclass != "bp" && d.fclass != "bs")) return idealFunction(d);
  const Roots r = prototypeRoots(d.prototype);
  const double w1 = kTwoPi * d.lcorner, w2 = kTwoPi * d.ucorner;
  const double logGain = std::log(d.gain);
  if (d.fclass == "bs") {
    // The band-stop's two terms are summed: lowpass at the lower corner, highpass at the upper.
    IdealFunction sum{lowpassAt(r, w1), highpassAt(r, w2)};
    for (auto& term : sum) term.logGain += logGain;
    return sum;
  }
  // The band-pass is one term holding both halves' roots. Its gain comes from the lowpass
  // normalisation plus the design gain, since the highpass carries log gain 0.
  PoleZeroTerm t = lowpassAt(r, w2);
  t.logGain += logGain;
  const PoleZeroTerm h = highpassAt(r, w1);
  t.zeros.insert(t.zeros.end(), h.zeros.begin(), h.zeros.end());
  t.poles.insert(t.poles.end(), h.poles.begin(), h.poles.end());
  return {t};
}

}  // namespace korvelin::response
