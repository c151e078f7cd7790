#include "band_sections.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace korvelin {
namespace {

using Complex = std::complex<double>;
constexpr double kTwoPi = 2 * std::numbers::pi;

// The root of s^2 - beta s + 1 = 0 of the larger magnitude (computed without
// cancellation); the other root is its reciprocal.
Complex largerRoot(Complex beta) {
  Complex root = std::sqrt(beta * beta - 4.0);
  if (std::real(std::conj(beta) * root) < 0) root = -root;
  return (beta + root) / 2.0;
}

// A pole in the left half plane as a section's normalised frequency and Q.
BandSection sectionOf(Complex pole) {
  const double w = std::abs(pole);
  return {w, w / (2 * std::abs(pole.real())), 0, 1};
}

// The band-pass transform s -> (s^2 + 1) / (s b) at a centre of 1 and a
// relative bandwidth b, and the band-stop transform s -> s b / (s^2 + 1)
// (Geffe's pole mapping, P. R. Geffe, "Designer's guide to active bandpass
// filters", EDN 1974, evaluated in complex arithmetic): a prototype pole p
// becomes the two roots of s^2 - p b s + 1 (band-pass) or s^2 - (b / p) s + 1
// (band-stop), a zero j wz the two frequencies y and 1/y on the axis.
struct Mapping {
  bool bandstop = false;
  double b = 1;

  Complex beta(Complex prototypeRoot) const {
    return bandstop ? b / prototypeRoot : prototypeRoot * b;
  }
  // The larger of the two band zero frequencies of a prototype zero wz.
  double zeroAbove(double wz) const {
    const double t = bandstop ? b / wz : wz * b;
    return bandstop ? 2 / (std::sqrt(t * t + 4) - t) : (t + std::sqrt(t * t + 4)) / 2;
  }
};

// The sections of one prototype pole pair (with its zero wz, 0 for none):
// the higher band pole takes the higher band zero.
void addPair(const Mapping& m, Complex pole, double wz, std::vector<BandSection>& out) {
  const Complex high = largerRoot(m.beta(pole));
  BandSection above = sectionOf(high), below = sectionOf(1.0 / high);
  if (wz > 0) {
    above.fz = m.zeroAbove(wz);
    below.fz = 1 / above.fz;
  } else if (m.bandstop) {
    above.fz = below.fz = 1;  // the prototype's zeros at infinity land on the centre
  }
  out.push_back(above);
  out.push_back(below);
}

// The real pole -sigma of an odd order: one section at the centre.
BandSection realPoleSection(const Mapping& m, double sigma) {
  return {1, m.bandstop ? sigma / m.b : 1 / (sigma * m.b), m.bandstop ? 1.0 : 0.0, 1};
}

Complex unscaledAt(const BandSection& s, double f) {
  const Complex denominator{s.f0 * s.f0 - f * f, f * s.f0 / s.Q};
  const Complex numerator = s.fz > 0 ? Complex{s.fz * s.fz - f * f, 0}
                                     : Complex{0, f * s.f0 / s.Q};
  return numerator / denominator;
}

// Frequencies where a partial cascade may peak: a grid two decades beyond
// the sections, and close around every section's pole.
std::vector<double> candidateFrequencies(const std::vector<BandSection>& sections) {
  double lowest = std::numeric_limits<double>::infinity(), highest = 0;
  std::vector<double> hz;
  for (const auto& s : sections) {
    lowest = std::min(lowest, s.f0);
    highest = std::max(highest, s.f0);
    for (int t = -40; t <= 40; ++t) hz.push_back(s.f0 * std::exp(0.05 * t / s.Q));
  }
  const double from = lowest / 100, to = highest * 100;
  const int points = static_cast<int>(std::ceil(std::log10(to / from) * 50));
  for (int i = 0; i <= points; ++i) hz.push_back(from * std::pow(to / from, double(i) / points));
  return hz;
}

double partialAt(const std::vector<BandSection>& sections, std::size_t count, double f) {
  double m = 1;
  for (std::size_t i = 0; i < count; ++i) m *= std::abs(sectionAt(sections[i], f));
  return m;
}

// The peak of the first `count` sections near `f` (a golden-section search
// on log f within one candidate step either side).
double refinedPeak(const std::vector<BandSection>& sections, std::size_t count, double f,
                   double step) {
  double a = std::log(f) - step, b = std::log(f) + step;
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int i = 0; i < 60; ++i) {
    const double c = b - g * (b - a), d = a + g * (b - a);
    if (partialAt(sections, count, std::exp(c)) > partialAt(sections, count, std::exp(d)))
      b = d;
    else
      a = c;
  }
  return std::max(partialAt(sections, count, f), partialAt(sections, count, std::exp((a + b) / 2)));
}

// Takes section k into the running magnitudes of the partial cascade at the
// candidate frequencies and gives the peak of sections 0..k: the best
// candidate refined, and the limits at DC and far above, where a notch
// partial tends to its gain.
double peakWith(const std::vector<BandSection>& sections, std::size_t k,
                const std::vector<double>& hz, std::vector<double>& running) {
  std::size_t best = 0;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    running[i] *= std::abs(sectionAt(sections[k], hz[i]));
    if (running[i] > running[best]) best = i;
  }
  const std::size_t count = k + 1;
  return std::max({running[best], refinedPeak(sections, count, hz[best], 0.05 / sections[k].Q + 0.02),
                   partialAt(sections, count, 0.0), partialAt(sections, count, 1e12 * hz[best])});
}

// Each stage but the last scaled so that its output peaks at unity; the last
// takes what the whole cascade's reference gain asks.
void spreadGains(std::vector<BandSection>& sections, bool bandstop, double centre) {
  for (auto& s : sections) s.gain = 1;
  const double whole = 1 / partialAt(sections, sections.size(), bandstop ? 0.0 : centre);
  const auto hz = candidateFrequencies(sections);
  std::vector<double> running(hz.size(), 1.0);
  double given = 1;
  for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
    sections[k].gain = 1 / peakWith(sections, k, hz, running);
    for (double& r : running) r *= sections[k].gain;
    given *= sections[k].gain;
  }
  sections.back().gain = whole / given;
}

}  // namespace

std::complex<double> sectionAt(const BandSection& section, double f) {
  return section.gain * unscaledAt(section, f);
}

std::vector<BandSection> bandSections(const PoleResult& prototype, bool bandstop, double f1,
                                      double f2) {
  if (!(f1 > 0 && f2 > f1)) throw std::invalid_argument("a band needs two distinct corners");
  const double centre = std::sqrt(f1 * f2);
  const Mapping m{bandstop, (f2 - f1) / centre};
  std::vector<BandSection> sections;
  for (std::size_t k = 0; k < prototype.poles.size(); ++k) {
    const Complex pole{-std::abs(prototype.poles[k].real()), std::abs(prototype.poles[k].imag())};
    addPair(m, pole, k < prototype.zeros.size() ? prototype.zeros[k] : 0.0, sections);
  }
  if (prototype.realPole > 0) sections.push_back(realPoleSection(m, prototype.realPole));
  for (auto& s : sections) {
    s.f0 *= centre;
    s.fz *= centre;
  }
  // Rising Q, ties by frequency: the order depends on the sections alone,
  // not on the order the prototype lists its poles in.
  std::sort(sections.begin(), sections.end(), [](const BandSection& a, const BandSection& b) {
    return a.Q != b.Q ? a.Q < b.Q : a.f0 < b.f0;
  });
  if (!sections.empty()) spreadGains(sections, bandstop, centre);
  return sections;
}

double highestStageGain(const std::vector<BandSection>& sections) {
  const auto hz = candidateFrequencies(sections);
  std::vector<double> running(hz.size(), 1.0);
  double highest = 0;
  for (std::size_t k = 0; k < sections.size(); ++k)
    highest = std::max(highest, peakWith(sections, k, hz, running));
  return highest;
}

double cascadeDb(const std::vector<BandSection>& sections, double f) {
  double db = 0;  // a sum of logarithms: high orders far out do not underflow
  for (const auto& s : sections) db += 20 * std::log10(std::abs(sectionAt(s, f)));
  return db;
}

std::vector<BandStage> stagesFor(const std::vector<BandSection>& sections, const std::string& ftopo) {
  std::vector<BandStage> stages;
  for (const auto& s : sections) {
    // The multiple-feedback band-pass needs its gain below 2 Q^2 (R3 > 0);
    // at 1.9 Q^2 R3 is about 20 times its other resistors, still a part to buy.
    const bool mfb = ftopo == "mfb" && s.Q <= kMfbBandpassMaxQ && s.gain < 1.9 * s.Q * s.Q;
    // The Sallen-Key band-pass reaches 3 Q - 1 at f0; its input divider
    // takes it down to the section's gain, with a margin.
    const bool sk = ftopo == "sk" && s.Q >= kSkBandpassMinQ && s.Q <= kSkBandpassMaxQ &&
                    s.gain < 0.9 * (3 * s.Q - 1);
    stages.push_back(s.fz > 0 ? BandStage::notch
                     : mfb    ? BandStage::mfbBandpass
                     : sk     ? BandStage::skBandpass
                              : BandStage::loopBandpass);
  }
  return stages;
}

namespace {

// Multiple-feedback band-pass (Delyiannis-Friend; design equations after
// Huelsman and Allen, "Introduction to the Theory and Design of Active
// Filters", 1980): C1 = C2 = C, R2 = 2 Q / (w0 C), the gain at w0 is
// R2 / (2 R1), and 1/R1 + 1/R3 = 2 Q w0 C. C is chosen so that R2 and R3,
// the largest and the smallest resistor, lie evenly around CV.
StageValues mfbBandpass(std::size_t k, const BandSection& s, double CV) {
  const double w0 = kTwoPi * s.f0, q2 = s.Q * s.Q;
  const double C = std::sqrt(2 * q2 / (2 * q2 - s.gain)) / (w0 * CV);
  const double R2 = 2 * s.Q / (w0 * C), R1 = R2 / (2 * s.gain);
  const double R3 = 1 / (2 * s.Q * w0 * C - 1 / R1);
  return {static_cast<double>(k), R1, C, R2, R3, C};
}

// Sallen-Key band-pass, equal parts (after Kerwin's positive-feedback
// band-pass as given in Huelsman and Allen, 1980): C1 = C2 = C = 1/(w0 R),
// R2 = 2 R, R3 = R, and R1 || R4 = R, so that w0 = 1/(R C), Q = 1/(3 - K)
// and the gain at w0 is K Q = 3 Q - 1 from a source of R. R1 and R4 divide
// the input down to the section's gain: R1 = R / a, R4 = R / (1 - a),
// a = gain / (3 Q - 1). Ra = R, Rb = (K - 1) R.
StageValues skBandpass(std::size_t k, const BandSection& s, double CV) {
  const double R = CV, C = 1 / (kTwoPi * s.f0 * R);
  const double K = 3 - 1 / s.Q, a = s.gain / (3 * s.Q - 1);
  return {static_cast<double>(k), R / a, C, 2 * R, R, R / (1 - a), C, R, (K - 1) * R};
}

// The three-op-amp loop with a resistor input: Ra = Rb = R2 = R3 = R,
// C1 = C2 = C = 1 / (w0 R), Rq = Q R, and the gain at w0 is Rq / Rin.
StageValues loopBandpass(std::size_t k, const BandSection& s, double CV) {
  const double R = CV, C = 1 / (kTwoPi * s.f0 * R);
  return {static_cast<double>(k), s.Q * R / s.gain, C, s.Q * R, R, R, R, C, R};
}

// The notch stage at any gain: its high-frequency gain is Cf / C1 and its
// zero 1 / (Rm R C Cf) (squared), see the notch stage in stage_values.cpp.
StageValues notchSection(std::size_t k, const BandSection& s, double CV) {
  const double R = CV, C = 1 / (kTwoPi * s.f0 * R), wz = kTwoPi * s.fz;
  const double Cf = s.gain * C;
  return {static_cast<double>(k), Cf, C, s.Q * R, R, R, 1 / (wz * wz * R * C * Cf), R, C, R};
}

}  // namespace

std::optional<ValueTable> sectionValues(const std::vector<BandSection>& sections,
                                        const std::vector<BandStage>& stages, double CV) {
  if (stages.size() != sections.size() || !(CV > 0)) return std::nullopt;
  ValueTable table;
  for (std::size_t k = 0; k < sections.size(); ++k) {
    switch (stages[k]) {
      case BandStage::mfbBandpass: table.push_back(mfbBandpass(k, sections[k], CV)); break;
      case BandStage::loopBandpass: table.push_back(loopBandpass(k, sections[k], CV)); break;
      case BandStage::notch: table.push_back(notchSection(k, sections[k], CV)); break;
      case BandStage::skBandpass: table.push_back(skBandpass(k, sections[k], CV)); break;
    }
  }
  return table;
}

}  // namespace korvelin
