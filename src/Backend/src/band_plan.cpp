#include "band_plan.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>

namespace korvelin {
namespace {

using Complex = std::complex<double>;

// ln H(j w) / H(0) of the normalised prototype, as ln|H| + j arg H, so that
// high orders far from the band neither underflow nor lose their phase.
Complex lnPrototypeAt(const PoleResult& p, double w) {
  Complex ln = 0;
  for (std::size_t k = 0; k < p.poles.size(); ++k) {
    const double sigma = std::abs(p.poles[k].real()), m2 = std::norm(p.poles[k]);
    ln -= std::log(Complex{m2 - w * w, 2 * sigma * w} / m2);
    if (k < p.zeros.size()) {
      const double z2 = p.zeros[k] * p.zeros[k];
      ln += std::log(Complex{(z2 - w * w) / z2, 0});
    }
  }
  if (p.realPole > 0) ln -= std::log(Complex{p.realPole, w} / p.realPole);
  return ln;
}

// The halves as the active designs build them: band-pass a lowpass at the
// upper corner times a highpass at the lower; band-stop a lowpass at the
// lower corner plus a highpass at the upper (s -> wc / s lands at -wc / w).
double halvesDb(const ConvertedRequest& r, const PoleResult& p, double f) {
  const double f1 = *r.lcorner, f2 = *r.ucorner;
  if (r.fclass == "bp")
    return 20 / std::log(10.0) * (lnPrototypeAt(p, f / f2) + lnPrototypeAt(p, -f1 / f)).real();
  const Complex sum = std::exp(lnPrototypeAt(p, f / f1)) + std::exp(lnPrototypeAt(p, -f2 / f));
  return 20 * std::log10(std::abs(sum));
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
  HalvesMiss miss;
  for (std::size_t i = 0; i < hz.size(); ++i) {
    const double halves = halvesDb(r, prototype, hz[i]);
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
