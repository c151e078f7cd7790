#include "Backend/ladder_values.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <stdexcept>

#include "korvelin/ladder_layout.h"
#include "korvelin/log.h"
#include "ladder_prototype.h"

namespace korvelin {
namespace {

constexpr const char* kLumContext = "Failed in getValues_lum";
constexpr const char* kPassiveContext = "Failed in getValues_passive";

double divide(double numerator, double denominator) {
  if (denominator == 0.0) throw std::domain_error("division by zero");
  return numerator / denominator;
}

// Position k (1-based) of the ladder at w = 2 pi f.
double element(double g, size_t k, double timp, double w, bool highpass) {
  const bool shunt = k % 2 == 1;
  if (!highpass) return shunt ? divide(g, w * timp) : divide(g * timp, w);
  return shunt ? divide(timp, w * g) : divide(1.0, w * timp * g);
}

// The tank of series arm k (normalised inductor g, capacitor t), capacitor
// first: see the header.
void pushTank(LadderValues& values, double g, double t, double timp, double w, bool highpass) {
  if (!highpass) {
    values.push_back(divide(t, w * timp));
    values.push_back(divide(g * timp, w));
  } else {
    values.push_back(divide(1.0, w * timp * g));
    values.push_back(divide(timp, w * t));
  }
}

// The synthesis places its tanks where the shared layout expects them; a
// ladder that does not would be drawn wrongly, so it is refused.
bool tankAt(const numerics::LadderPrototype& proto, size_t k) {
  const int order = static_cast<int>(proto.g.size());
  const bool expected = ladder_layout::isTankArm(order, static_cast<int>(k));
  const bool present = k - 1 < proto.tank.size() && proto.tank[k - 1] != 0.0;
  if (expected != present)
    throw std::runtime_error("the ladder's tanks do not stand in the series arms expected");
  return present;
}

LadderValues scaledLadder(const numerics::LadderPrototype& proto, double timp, double f,
                          const std::string& fclass) {
  if (fclass != "lp" && fclass != "hp") throw std::invalid_argument("a ladder is lp or hp");
  const double w = 2 * std::numbers::pi * f;
  const bool highpass = fclass == "hp";
  const bool zeros = !proto.tank.empty();
  LadderValues values{timp};
  for (size_t k = 1; k <= proto.g.size(); ++k) {
    if (zeros && tankAt(proto, k))
      pushTank(values, proto.g[k - 1], proto.tank[k - 1], timp, w, highpass);
    else
      values.push_back(element(proto.g[k - 1], k, timp, w, highpass));
  }
  values.push_back(timp * proto.load);
  return values;
}

// The two elements of a band arm, capacitor first.
struct ArmPair {
  double c, l;
};

// Prototype element g at position k (odd: shunt C, even: series L) under
// the band transform, with source and load timp: see the header.
ArmPair bandArm(double g, size_t k, double timp, double w0, double b, bool bandStop) {
  const bool shunt = k % 2 == 1;
  const double w02 = w0 * w0;
  if (!bandStop)
    return shunt ? ArmPair{divide(g, b * timp), divide(b * timp, w02 * g)}
                 : ArmPair{divide(b, w02 * g * timp), divide(g * timp, b)};
  return shunt ? ArmPair{divide(g * b, w02 * timp), divide(timp, g * b)}
               : ArmPair{divide(1.0, g * b * timp), divide(g * b * timp, w02)};
}

// The series tank of arm k (normalised inductor g, capacitor t) under the
// band transform: see the header.
void pushBandTank(LadderValues& values, double g, double t, double timp, double w0, double b,
                  bool bandStop) {
  const double w02 = w0 * w0;
  const ArmPair pair = bandStop ? ArmPair{divide(1.0, g * b * timp), divide(g * b * timp, w02)}
                                : ArmPair{divide(t, b * timp), divide(b * timp, w02 * t)};
  const ArmPair branch = bandStop ? ArmPair{divide(t * b, w02 * timp), divide(timp, t * b)}
                                  : ArmPair{divide(b, w02 * g * timp), divide(g * timp, b)};
  values.insert(values.end(), {pair.c, pair.l, branch.c, branch.l});
}

LadderValues bandLadder(const numerics::LadderPrototype& proto, double timp, double lcorner,
                        double ucorner, bool bandStop) {
  const double w1 = 2 * std::numbers::pi * lcorner, w2 = 2 * std::numbers::pi * ucorner;
  const double w0 = std::sqrt(w1 * w2), b = w2 - w1;
  // Corners near the top of the double range would give infinite or NaN parts.
  if (!std::isfinite(w0 * w0) || !std::isfinite(b))
    throw std::domain_error("the band's corners are too high to transform");
  const bool zeros = !proto.tank.empty();
  LadderValues values{timp};
  for (size_t k = 1; k <= proto.g.size(); ++k) {
    if (zeros && tankAt(proto, k)) {
      pushBandTank(values, proto.g[k - 1], proto.tank[k - 1], timp, w0, b, bandStop);
      continue;
    }
    const ArmPair arm = bandArm(proto.g[k - 1], k, timp, w0, b, bandStop);
    values.push_back(arm.c);
    values.push_back(arm.l);
  }
  values.push_back(timp * proto.load);
  return values;
}

// A ladder that fails logs its record and yields nothing.
template <typename Build>
std::optional<LadderValues> guarded(const Build& build) {
  try {
    return build();
  } catch (const std::exception& e) {
    log::critical(kLumContext, e.what());
  } catch (...) {
    log::critical(kLumContext, "unknown failure");
  }
  return std::nullopt;
}

std::optional<LadderValues> lumFrom(const numerics::LadderPrototype& proto, double timp, double f,
                                    const std::string& fclass) {
  return guarded([&] { return scaledLadder(proto, timp, f, fclass); });
}

// A failed ladder stays in the table as an empty list.
void append(ValueTable& table, const std::optional<LadderValues>& ladder) {
  table.push_back(ladder ? *ladder : LadderValues{});
}

// The response's ladder, what came of it noted in `synthesis` (if given).
numerics::LadderPrototype synthesised(const LadderResponse& response, LadderSynthesis* synthesis) {
  if (synthesis) synthesis->tried = true;
  try {
    return ladderPrototype(response);
  } catch (const std::exception& e) {
    if (synthesis) synthesis->failure = e.what();
    throw;
  }
}

ValueTable passiveTable(const LadderResponse& response, double timp, double fc, double ucorner,
                        double lcorner, const std::string& fclass, LadderSynthesis* synthesis) {
  if (fclass != "lp" && fclass != "hp" && fclass != "bp" && fclass != "bs")
    throw std::invalid_argument("unknown filter class " + fclass);
  const bool band = fclass == "bp" || fclass == "bs";
  // Equal corners would leave no band: every arm would become infinite.
  if (band && !(lcorner > 0 && ucorner > lcorner))
    throw std::invalid_argument("a band ladder needs corners 0 < lower < upper");
  const auto proto = synthesised(response, synthesis);
  ValueTable table;
  if (band)
    append(table, guarded([&] { return bandLadder(proto, timp, lcorner, ucorner, fclass == "bs"); }));
  else
    append(table, lumFrom(proto, timp, fc, fclass));
  return table;
}

}  // namespace

std::optional<LadderValues> getValues_lum(const LadderResponse& response, double timp, double f,
                                          const std::string& fclass) {
  std::optional<numerics::LadderPrototype> proto;
  try {
    proto = ladderPrototype(response);
  } catch (const std::exception& e) {
    log::critical(kLumContext, e.what());
    return std::nullopt;
  } catch (...) {
    log::critical(kLumContext, "unknown failure");
    return std::nullopt;
  }
  return lumFrom(*proto, timp, f, fclass);
}

bool hasTransmissionZeros(const std::string& ftype) { return ftype == "ch2" || ftype == "ell"; }

std::optional<std::string> ladderFailure(const LadderResponse& response) {
  try {
    ladderPrototype(response);
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

std::optional<ValueTable> getValues_passive(const LadderResponse& response, double timp,
                                            double fc, double ucorner, double lcorner,
                                            const std::string& fclass, LadderSynthesis* synthesis) {
  try {
    return passiveTable(response, timp, fc, ucorner, lcorner, fclass, synthesis);
  } catch (const std::exception& e) {
    log::critical(kPassiveContext, e.what());
  } catch (...) {
    log::critical(kPassiveContext, "unknown failure");
  }
  return std::nullopt;
}

}  // namespace korvelin
