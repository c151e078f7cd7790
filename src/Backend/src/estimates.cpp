// The two side calculations of the window: the minimum order for a stop-band
// attenuation (getN) and the stop-band attenuation of an order (getSatt).
// Both compute the response the design of these fields realises, so that
// the two agree with each other and with the circuit that is written. Both
// answer (0, a whole number) or (-1, a message) and log nothing themselves;
// cEEn logs its own record for an entry it cannot read.
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "direct_responses.h"
#include "estimate_inputs.h"
#include "filter_response.h"
#include "numerics/elliptic.h"
#include "numerics/format.h"
#include "prototype_cache.h"
#include "refusal_texts.h"

namespace korvelin {
namespace {

using estimates::EstimateFailure;

constexpr const char* kStopBetweenCorners =
    "Please set the stop band frequency somewhere in between the lower and the upper corner "
    "frequency.";

// A design as the fields describe it, short of its order.
struct Design {
  std::string type;
  prototypes::Settings settings;
  estimates::Placement placement;
  double stopHz = 0;

  // The attenuation at the stop-band frequency in whole decibels (+infinity
  // on a transmission zero). Bessel runs its recurrence on every call, which
  // costs what a kept prototype's evaluation costs; the other types' factors
  // are kept in the store (built without roots where they can be).
  double attenuationAt(int order) const {
    if (type == "bes")
      return estimates::attenuationDb(estimates::directResponse(type, order, settings), placement,
                                      stopHz);
    const auto prototype = estimates::designPrototype(type, order, settings);
    return estimates::attenuationDb(*prototype, placement, stopHz);
  }
  double reportedAt(int order) const { return estimates::wholeDecibels(attenuationAt(order)); }
};

// The stop-band frequency must lie where the class attenuates. The order
// search needs it beyond the edge; the attenuation may be asked at the edge
// itself (where it is the prototype's edge value), never on the pass side.
void requireStopBand(const estimates::Placement& p, double f, bool edgeAllowed = false) {
  using estimates::Shape;
  const auto beyond = [edgeAllowed](double a, double b) { return edgeAllowed ? a >= b : a > b; };
  if (p.shape == Shape::lowpass && !beyond(f, p.f1))
    throw EstimateFailure("Please set the stop band frequency above the cutoff frequency.");
  if (p.shape == Shape::highpass && !beyond(p.f1, f))
    throw EstimateFailure("Please set the stop band frequency below the cutoff frequency.");
  const bool bandpass = p.shape == Shape::bandpass || p.shape == Shape::bandpassHalves;
  const bool bandstop = p.shape == Shape::bandstop || p.shape == Shape::bandstopHalves;
  if (bandpass && !(beyond(p.f1, f) || beyond(f, p.f2)))
    throw EstimateFailure(
        "Please set the stop band frequency below the lower or above the upper corner frequency.");
  if (bandstop && !(beyond(f, p.f1) && beyond(p.f2, f)))
    throw EstimateFailure(kStopBetweenCorners);
}

std::string whole(double value) {
  if (std::isinf(value)) return value > 0 ? "infinite" : "-infinite";
  return std::to_string(static_cast<long long>(value));
}

// The outcome of the search over orders.
struct Search {
  int found = 0;  // the smallest order that reaches the attenuation, 0 if none
  int highest = 0;  // the highest order examined
  double best = -std::numeric_limits<double>::infinity();
  int bestOrder = 0;
  std::string stoppedBy;  // why orders above `highest` could not be computed
};

// Orders 1, 2, 3, ... (2, 4, 6, ... for band designs of halves) up to the limit; a
// response may fall again at higher orders (a Bessel delay design does), so
// no order is skipped.
Search searchOrders(const Design& d, double target, bool band) {
  const int limit = d.type == "leg" ? kMaxLegendreOrder : kMaxOrder;
  Search s;
  for (int n = band ? 2 : 1; n <= limit; n += band ? 2 : 1) {
    double reached = 0;
    try {
      reached = d.attenuationAt(n);
    } catch (const std::exception& e) {
      if (n <= 2) throw;  // the lowest order fails: the fields themselves do not design
      s.stoppedBy = e.what();
      return s;
    }
    s.highest = n;
    if (estimates::wholeDecibels(reached) >= target) {
      s.found = n;
      return s;
    }
    // The best is judged before rounding: orders that all reach "3 dB" in
    // whole decibels still differ, and the answer names the one that reaches most.
    if (reached > s.best) {
      s.best = reached;
      s.bestOrder = n;
    }
  }
  return s;
}

// A typed attenuation as the user would write it: 60, not 60.0.
std::string decibels(double value) {
  if (value == std::floor(value) && std::abs(value) < 1e15) return whole(value);
  return numerics::ShortestDecimal(value);
}

std::string unreachable(double target, const Search& s) {
  std::string text = "No order up to " + std::to_string(s.highest) + " reaches " +
                     decibels(target) +
                     " dB at the stop-band frequency: the most this filter reaches there is " +
                     whole(estimates::wholeDecibels(s.best)) + " dB, with order " + std::to_string(s.bestOrder) + ".";
  if (!s.stoppedBy.empty())
    text += " Higher orders cannot be computed (" + s.stoppedBy + ").";
  return text;
}

// The refusal of an entry that gave no number, quoting what was typed in it.
using EntryTexts = std::map<RequestField, std::string_view>;
StatusPair unreadableEntry(const estimates::UnreadableEntry& e, const EntryTexts& texts) {
  const auto typed = texts.find(e.field);
  return {-1, refusals::typedFieldRefusal(e.field, typed == texts.end() ? "" : typed->second)};
}

}  // namespace

StatusPair getN(const std::string& fc, const std::string& fs, const std::string& att, int ftype,
                int fclass, const std::string& rip, const std::string& lcorner,
                const std::string& ucorner, int bessel, BandForm form) {
  try {
    const auto fcValue = cEEn(fc);
    const auto upper = cEEn(ucorner);
    const auto lower = cEEn(lcorner);
    const auto fsValue = cEEn(fs);
    const auto ripValue = cEEn(rip);
    const auto attValue = cEEn(att);
    const auto& dict = getDict();
    const std::string& type = estimates::codeAt(dict.type, ftype, "filter type");
    const std::string& cls = estimates::codeAt(dict.fclass, fclass, "filter class");
    const double target = estimates::required(attValue, RequestField::att);
    if (!(target > 0)) return {-1, refusals::notPositiveField(RequestField::att)};
    if (target > estimates::kMaxAttenuationDb) return {-1, estimates::kTooHigh};
    const Design design{type, estimates::settingsOf(type, ripValue, attValue, bessel),
                        estimates::placementOf(cls, fcValue, lower, upper, form == BandForm::halves),
                        estimates::frequency(fsValue, RequestField::fs)};
    requireStopBand(design.placement, design.stopHz);
    const bool halves = form == BandForm::halves && (cls == "bp" || cls == "bs");
    const Search search = searchOrders(design, target, halves);
    if (search.found == 0) return {-1, unreachable(target, search)};
    return {0, std::to_string(search.found)};
  } catch (const estimates::UnreadableEntry& e) {
    return unreadableEntry(e, {{RequestField::fc, fc}, {RequestField::fs, fs},
                               {RequestField::att, att}, {RequestField::rip, rip},
                               {RequestField::lcorner, lcorner}, {RequestField::ucorner, ucorner}});
  } catch (const std::exception& e) {
    return {-1, e.what()};
  }
}

StatusPair getSatt(const std::string& fc, const std::string& fs, const std::string& order,
                   int ftype, int fclass, const std::string& rip, const std::string& lcorner,
                   const std::string& ucorner, const std::string& att, int bessel,
                   BandForm form) {
  try {
    const auto fcValue = cEEn(fc);
    const auto fsValue = cEEn(fs);
    const auto orderValue = cEEn(order);
    const auto upper = cEEn(ucorner);
    const auto lower = cEEn(lcorner);
    const auto ripValue = cEEn(rip);
    const auto attValue = cEEn(att);
    const auto& dict = getDict();
    const std::string& type = estimates::codeAt(dict.type, ftype, "filter type");
    const std::string& cls = estimates::codeAt(dict.fclass, fclass, "filter class");
    const bool halves = form == BandForm::halves;
    const int n = estimates::orderOf(orderValue, type, cls, halves);
    const Design design{type, estimates::settingsOf(type, ripValue, attValue, bessel),
                        estimates::placementOf(cls, fcValue, lower, upper, halves),
                        estimates::frequency(fsValue, RequestField::fs)};
    requireStopBand(design.placement, design.stopHz, true);
    if (type == "ell" &&
        !numerics::ellipticResolvable(n, design.settings.ripple, design.settings.attenuation))
      return {-1, refusals::tooNarrowElliptic(n)};
    const double reported = design.reportedAt(n);
    if (std::isinf(reported))
      return {-1, "The stop-band frequency lies on a transmission zero of this filter: its "
                  "attenuation there is infinite."};
    return {0, whole(reported)};
  } catch (const estimates::UnreadableEntry& e) {
    return unreadableEntry(e, {{RequestField::order, order}, {RequestField::fc, fc},
                               {RequestField::fs, fs}, {RequestField::att, att},
                               {RequestField::rip, rip}, {RequestField::lcorner, lcorner},
                               {RequestField::ucorner, ucorner}});
  } catch (const std::exception& e) {
    return {-1, e.what()};
  }
}

}  // namespace korvelin
