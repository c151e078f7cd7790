// The two side calculations of the window: the minimum order for a stop-band
// attenuation (getN) and a rough stop-band attenuation for an order (getSatt).
// Both answer (0, a whole number) or (-1, a message) and log nothing
// themselves; cEEn logs its own record for an entry it cannot read.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "estimate_inputs.h"
#include "numerics/order_estimate.h"
#include "rough_attenuation.h"

namespace korvelin {
namespace {

using estimates::codeAt;
using estimates::EstimateFailure;
using estimates::required;

constexpr const char* kTooHigh =
    "Sorry, the engine can't handle such high numbers. You can still increase n on your own if "
    "you'd like";
constexpr const char* kStopBetweenCorners =
    "Please set the stop band frequency somewhere in between the lower and the upper corner "
    "frequency.";

constexpr double kMaxAttenuationDb = 3000;
constexpr double kMaxRoughOrder = 300;
// The order estimate always allows a 3 dB pass-band loss, whatever the
// ripple entry says: the order is meant for the cutoff as a 3 dB point.
constexpr double kPassLossDb = 3;

const std::map<std::string, numerics::AnalogFamily> kFamilyOfType{
    {"but", numerics::AnalogFamily::butterworth}, {"bes", numerics::AnalogFamily::butterworth},
    {"leg", numerics::AnalogFamily::butterworth}, {"ch1", numerics::AnalogFamily::chebyshev1},
    {"ch2", numerics::AnalogFamily::chebyshev2},  {"ell", numerics::AnalogFamily::elliptic},
};

struct Edges {
  std::vector<double> pass, stop;
};

Edges edgesOfClass(const std::string& fclass, const std::optional<double>& fc,
                   const std::optional<double>& fs, const std::optional<double>& lcorner,
                   const std::optional<double>& ucorner) {
  const auto stop = [&] { return required(fs, "stop-band frequency"); };
  const auto lower = [&] { return required(lcorner, "lower corner frequency"); };
  const auto upper = [&] { return required(ucorner, "upper corner frequency"); };
  if (fclass == "lp" || fclass == "hp") return {{required(fc, "cutoff frequency")}, {stop()}};
  if (fclass == "bp") return {{upper(), lower()}, {stop(), stop()}};
  if (fclass == "bs") return {{lower(), upper()}, {stop(), stop()}};
  throw EstimateFailure("There is no filter class " + fclass + ".");
}

numerics::AnalogFamily familyOf(const std::string& ftype) {
  const auto it = kFamilyOfType.find(ftype);
  if (it == kFamilyOfType.end()) throw EstimateFailure("There is no filter type " + ftype + ".");
  return it->second;
}

std::string forUser(const std::string& failure) {
  return failure == numerics::kBoundsCrossed ? kStopBetweenCorners : failure;
}

}  // namespace

StatusPair getN(const std::string& fc, const std::string& fs, const std::string& att, int ftype,
                int fclass, const std::string& rip, const std::string& lcorner,
                const std::string& ucorner) {
  try {
    const auto fcValue = cEEn(fc);
    const auto upper = cEEn(ucorner);
    const auto lower = cEEn(lcorner);
    const auto fsValue = cEEn(fs);
    (void)cEEn(rip);  // read like every other entry, but the estimate does not use it
    const auto attValue = cEEn(att);
    const auto& dict = getDict();
    const std::string& type = codeAt(dict.type, ftype, "filter type");
    const std::string& cls = codeAt(dict.fclass, fclass, "filter class");
    const double attenuation = required(attValue, "stop-band attenuation");
    if (attenuation > kMaxAttenuationDb) return {-1, kTooHigh};
    const Edges edges = edgesOfClass(cls, fcValue, fsValue, lower, upper);
    const auto result = numerics::minimumAnalogOrder(familyOf(type), edges.pass, edges.stop,
                                                     kPassLossDb, attenuation);
    if (const auto* failure = std::get_if<std::string>(&result)) return {-1, forUser(*failure)};
    return {0, std::to_string(std::get<numerics::OrderEstimate>(result).order)};
  } catch (const std::exception& e) {
    return {-1, forUser(e.what())};
  }
}

StatusPair getSatt(const std::string& fc, const std::string& fs, const std::string& order,
                   int ftype, int fclass, const std::string& rip, const std::string& lcorner,
                   const std::string& ucorner) {
  try {
    const auto fcValue = cEEn(fc);
    const auto fsValue = cEEn(fs);
    const auto orderValue = cEEn(order);
    const auto upper = cEEn(ucorner);
    const auto lower = cEEn(lcorner);
    const auto ripValue = cEEn(rip);
    const auto& dict = getDict();
    const std::string& type = codeAt(dict.type, ftype, "filter type");
    const std::string& cls = codeAt(dict.fclass, fclass, "filter class");
    const double n = required(orderValue, "order");
    if (n > kMaxRoughOrder) return {-1, kTooHigh};
    const double r = estimates::frequencyRatio(cls, fcValue, fsValue, lower, upper);
    const double attenuation = estimates::roughAttenuation(type, r, n, ripValue);
    return {0, std::to_string(estimates::floorToWhole(attenuation))};
  } catch (const std::exception& e) {
    return {-1, e.what()};
  }
}

}  // namespace korvelin
