#include "band_plan.h"

#include "stage_gain.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>

#include "filter_response.h"

namespace korvelin {
namespace {

using Complex = std::complex<double>;

// The prototype's roots as the estimates take them: each pair and its
// conjugate, the real pole, the zeros on the axis.
estimates::PrototypeFactors factorsOf(const PoleResult& p) {
  numerics::Zpk zpk;
  for (const auto& pole : p.poles) {
    const Complex left{-std::abs(pole.real()), std::abs(pole.imag())};
    zpk.poles.push_back(left);
    zpk.poles.push_back(std::conj(left));
  }
  if (p.realPole > 0) zpk.poles.push_back(-p.realPole);
  for (const double z : p.zeros) {
    zpk.zeros.push_back({0, z});
    zpk.zeros.push_back({0, -z});
  }
  return estimates::factorsOf(zpk);
}

// The halves as the active designs build them (see filter_response.h), in dB.
double halvesDb(const ConvertedRequest& r, const estimates::PrototypeFactors& p, double f) {
  const auto shape = r.fclass == "bp" ? estimates::Shape::bandpassHalves
                                      : estimates::Shape::bandstopHalves;
  return -estimates::attenuationDb(p, {shape, *r.lcorner, *r.ucorner}, f);
}

// Two decades beyond the corners, and densely across the band itself, where
// a narrow band's whole shape lies.
std::vector<double> checkFrequencies(double f1, double f2) {
  std::vector<double> hz{f1, f2};
  const double from = f1 / 100, to = f2 * 100;
  const int points = static_cast<int>(std::ceil(std::log10(to / from) * 100));
  for (int i = 0; i <= points; ++i) hz.push_back(from * std::pow(to / from, double(i) / points));
  const double width = f2 - f1;
  for (int i = 0; i <= 600; ++i) {
    const double f = f1 - width + 3 * width * i / 600;
    if (f > 0) hz.push_back(f);
  }
  return hz;
}

bool hasZeros(const ConvertedRequest& r) { return r.ftype == "ch2" || r.ftype == "ell"; }

std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string hertz(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g Hz", value);
  return text;
}

}  // namespace

bool activeBand(const ConvertedRequest& r) {
  return (r.fclass == "bp" || r.fclass == "bs") && (r.ftopo == "sk" || r.ftopo == "mfb");
}

HalvesMiss halvesMiss(const ConvertedRequest& r, const PoleResult& prototype,
                      const std::vector<BandSection>& sections) {
  const auto hz = checkFrequencies(*r.lcorner, *r.ucorner);
  std::vector<double> target;
  double peak = -std::numeric_limits<double>::infinity();
  for (const double f : hz) {
    target.push_back(cascadeDb(sections, f));
    peak = std::max(peak, target.back());
  }
  // The attenuation counts from the pass band's peak (an even-order elliptic
  // design keeps unity at the bottom of its ripple).
  const double floor = hasZeros(r) ? peak - *r.att + 0.01 : -std::numeric_limits<double>::infinity();
  const auto factors = factorsOf(prototype);
  HalvesMiss miss;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    const double halves = halvesDb(r, factors, hz[i]);
    if (target[i] > -40) {
      const double d = std::abs(halves - target[i]);
      if (!(d <= miss.passDb)) miss.passDb = d, miss.passHz = hz[i];
    }
    if (target[i] <= floor && halves - floor > miss.stopShortDb)
      miss.stopShortDb = halves - floor, miss.stopHz = hz[i];
  }
  return miss;
}

bool halvesMeetTarget(const HalvesMiss& miss) {
  return miss.passDb <= kHalvesToleranceDb && miss.stopShortDb <= 0.01;
}

std::string halvesWarning(const HalvesMiss& miss) {
  if (halvesMeetTarget(miss)) return "";
  std::string text = "[Warning] The lowpass and highpass halves miss the band transform of the "
                     "prototype by up to " + oneDecimal(miss.passDb) + " dB (at " +
                     hertz(miss.passHz) + ")";
  if (miss.stopShortDb > 0.01)
    text += " and fall " + oneDecimal(miss.stopShortDb) + " dB short of the stop-band attenuation (at " +
            hertz(miss.stopHz) + ")";
  return text + ". The band realisation \"sections\" meets it.\n";
}

std::optional<SectionPlan> sectionPlan(const ConvertedRequest& r, const PoleResult& prototype) {
  if (!activeBand(r) || r.bandForm == BandForm::halves) return std::nullopt;
  SectionPlan plan;
  plan.sections = bandSections(prototype, r.fclass == "bs", *r.lcorner, *r.ucorner);
  const bool odd = prototype.realPole > 0;
  // "auto" keeps the halves where they meet the transform, and where the
  // sections cannot be written (the halves then warn by how much they miss).
  if (r.bandForm == BandForm::automatic && !odd &&
      (halvesMeetTarget(halvesMiss(r, prototype, plan.sections)) ||
       !tooNarrowBand(plan.sections).empty()))
    return std::nullopt;
  if (r.gainDb) spreadSectionGain(plan.sections, std::pow(10.0, *r.gainDb / 20));
  plan.stages = stagesFor(plan.sections, r.ftopo);
  return plan;
}

std::string tooNarrowBand(const std::vector<BandSection>& sections) {
  double highest = 0;
  for (const auto& s : sections) {
    if (!(std::isfinite(s.Q) && std::isfinite(s.f0) && std::isfinite(s.gain)))
      highest = std::numeric_limits<double>::infinity();
    else
      highest = std::max(highest, s.Q);
  }
  if (highest <= kMaxSectionQ) return "";
  char q[32];
  std::snprintf(q, sizeof q, "%.3g", highest);
  return std::string("Sorry, the band sections of this design would need a Q of ") + q +
         ", above the 1000 whose values the seven significant digits of a schematic's value "
         "can hold to 0.1 dB: please choose a wider band, a lower order or the band "
         "realisation \"halves\"";
}

}  // namespace korvelin
