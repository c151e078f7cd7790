#include "estimate_inputs.h"

#include <cmath>

#include "Backend/Backend.h"
#include "refusal_texts.h"

namespace korvelin::estimates {
namespace {

// Far below a whole decibel, above the error of the computed response: the
// narrowest elliptic transitions designed misplace their pass-band edge by up
// to 1e-5 dB, and an edge that lies exactly on a whole decibel (0 dB at the
// cutoff of an even order) must not round down to the one below.
constexpr double kRoundingSlackDb = 1e-4;

bool isBand(const std::string& fclass) { return fclass == "bp" || fclass == "bs"; }

}  // namespace

double required(const std::optional<double>& value, RequestField entry) {
  if (!value) throw UnreadableEntry(entry);
  return *value;
}

const std::string& codeAt(const std::map<int, std::string>& table, int index,
                          std::string_view box) {
  const auto it = table.find(index);
  if (it == table.end())
    throw EstimateFailure("There is no " + std::string(box) + " with the index " +
                          std::to_string(index) + ".");
  return it->second;
}

double frequency(const std::optional<double>& value, RequestField entry) {
  const double f = required(value, entry);
  if (!(std::isfinite(f) && f > 0)) throw EstimateFailure(refusals::notPositiveField(entry));
  return f;
}

Placement placementOf(const std::string& fclass, const std::optional<double>& fc,
                      const std::optional<double>& lcorner, const std::optional<double>& ucorner,
                      bool halves) {
  if (fclass == "lp") return {Shape::lowpass, frequency(fc, RequestField::fc), 0};
  if (fclass == "hp") return {Shape::highpass, frequency(fc, RequestField::fc), 0};
  if (!isBand(fclass)) throw EstimateFailure("There is no filter class " + fclass + ".");
  const double lower = frequency(lcorner, RequestField::lcorner);
  const double upper = frequency(ucorner, RequestField::ucorner);
  if (lower > upper) throw EstimateFailure(refusals::kCornerOrder);
  if (halves) return {fclass == "bp" ? Shape::bandpassHalves : Shape::bandstopHalves, lower, upper};
  if (!(upper > lower)) throw EstimateFailure(refusals::kEqualCorners);
  return {fclass == "bp" ? Shape::bandpass : Shape::bandstop, lower, upper};
}

prototypes::Settings settingsOf(const std::string& type, const std::optional<double>& rip,
                                const std::optional<double>& att, int besselIndex) {
  prototypes::Settings s;
  s.bessel = prototypes::besselName(besselIndex);
  if (type == "ch1" || type == "ell") {
    s.ripple = required(rip, RequestField::rip);
    if (!(std::isfinite(s.ripple) && s.ripple > 0))
      throw EstimateFailure(refusals::notPositiveField(RequestField::rip));
    if (s.ripple > kMaxAttenuationDb) throw EstimateFailure(kTooHigh);
  }
  if (type == "ch2" || type == "ell") {
    s.attenuation = required(att, RequestField::att);
    if (!(s.attenuation > 0)) throw EstimateFailure(refusals::notPositiveField(RequestField::att));
    if (s.attenuation > kMaxAttenuationDb) throw EstimateFailure(kTooHigh);
  }
  if (type == "ch2" && !(s.attenuation >= 10 * std::log10(2.0)))
    throw EstimateFailure(
        "A Chebyshev II response needs a stop-band attenuation of at least 10 log10(2), about "
        "3.0103 dB.");
  if (type == "ell" && !(s.attenuation > s.ripple))
    throw EstimateFailure(
        "An elliptic response needs a stop-band attenuation above its pass-band ripple.");
  return s;
}

int orderOf(const std::optional<double>& value, const std::string& type,
            const std::string& fclass, bool halves) {
  const double n = required(value, RequestField::order);
  if (!(n >= 1)) throw EstimateFailure(refusals::orderBelowOne());
  const int limit = type == "leg" ? kMaxLegendreOrder : kMaxOrder;
  if (n > limit) throw EstimateFailure(refusals::orderTooLarge(limit));
  if (n != std::floor(n)) throw EstimateFailure(refusals::kFractionalOrder);
  const int order = static_cast<int>(n);
  if (!halves) return order;
  if (order % 2 != 0 && fclass == "bp") throw EstimateFailure(refusals::kOddBandPass);
  if (order % 2 != 0 && fclass == "bs") throw EstimateFailure(refusals::kOddBandStop);
  return order;
}

double wholeDecibels(double attenuationDb) {
  if (std::isnan(attenuationDb)) throw EstimateFailure("The attenuation is not a number.");
  return std::floor(attenuationDb + kRoundingSlackDb);
}

}  // namespace korvelin::estimates
