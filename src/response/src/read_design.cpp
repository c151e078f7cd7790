// Reads a request's fields and a value table's texts as numbers, the way the
// engine and the schematics read them, and how the engine realises a band
// design.
#include <algorithm>
#include <cmath>
#include <complex>
#include <exception>
#include <string_view>
#include <variant>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "Backend/poles.h"
#include "numerics/elliptic.h"
#include "numerics/ladder_synthesis.h"
#include "response/response.h"

namespace korvelin::response {
namespace {

// The window's Bessel index: 0 phase, 1 magnitude, any other delay.
std::string besselName(int op) { return op == 0 ? "phase" : op == 1 ? "mag" : "delay"; }

std::optional<PoleResult> prototypeOf(const std::string& type, int order, const DesignRequest& r) {
  const auto rip = cEEn(r.rip), att = cEEn(r.att);
  if (type == "but") return butter_poles(order);
  if (type == "bes") return bessel_poles(order, besselName(r.op));
  if (type == "leg") return legendre_poles(order);
  if (!rip || !att) return std::nullopt;
  if (type == "ch1") return chebI_poles(order, *rip);
  if (type == "ch2") return chebII_poles(order, *att);
  if (type == "ell") return ellip_poles(order, *rip, *att);
  return std::nullopt;
}

std::optional<double> number(const std::optional<EngValue>& text) {
  if (!text) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&*text)) return cEEn(*s);
  return std::get<double>(*text);
}

std::optional<ValueTable> numbers(const TextTable& table) {
  ValueTable values;
  for (const auto& row : table) {
    StageValues list;
    for (const auto& cell : row) {
      const auto v = number(cell);
      if (!v || !std::isfinite(*v)) return std::nullopt;
      list.push_back(*v);
    }
    values.push_back(std::move(list));
  }
  return values;
}

bool positive(std::optional<double> v) { return v && std::isfinite(*v) && *v > 0; }

// An even-order Chebyshev II or elliptic ladder realises the modified
// response: the squared frequency x moves to m(x), a bilinear map that takes
// the lowest reflection zero z1^2 to 0 and the highest transmission zero to
// infinity. Every pole of |H|^2 moves with its x = -s^2; the other zeros move
// the same way. The ideal is then the prototype of those roots, unity at DC,
// where the modified response peaks.
PoleResult modifiedEvenOrder(const PoleResult& p, double z1Square) {
  const auto highest = std::max_element(p.zeros.begin(), p.zeros.end());
  const double p1Square = *highest * *highest;
  const auto moved = [&](std::complex<double> x) {
    return (1 - 1 / p1Square) * (x - z1Square) / ((1 - z1Square) * (1.0 - x / p1Square));
  };
  PoleResult m;
  for (const auto& pole : p.poles) {
    const std::complex<double> s(-std::abs(pole.real()), std::abs(pole.imag()));
    const std::complex<double> root = std::sqrt(-moved(-s * s));
    m.poles.push_back({std::abs(root.real()), std::abs(root.imag())});
  }
  for (auto z = p.zeros.begin(); z != p.zeros.end(); ++z)
    if (z != highest)
      m.zeros.push_back(std::sqrt(numerics::modifiedSquare(*z * *z, z1Square, p1Square)));
  return m;
}

// What the ladder of a response with zeros realises: the prototype itself for
// an odd order, the modified one for an even order.
PoleResult ladderPrototype(const std::string& type, int order, const PoleResult& p,
                           const DesignRequest& r) {
  if (order % 2 != 0 || p.zeros.empty()) return p;
  double z1 = 0;  // Chebyshev II: every reflection zero at the origin
  if (type == "ell") {
    const double edge = numerics::ellipStopEdge(order, *cEEn(r.rip), *cEEn(r.att));
    z1 = edge / *std::max_element(p.zeros.begin(), p.zeros.end());
  }
  return modifiedEvenOrder(p, z1 * z1);
}

}  // namespace

std::optional<Design> readDesign(const DesignRequest& r, const TextTable& table) {
  try {
    const auto& dict = getDict();
    const auto cls = dict.fclass.find(r.fclass), type = dict.type.find(r.ftype),
               topo = dict.topology.find(r.ftopo);
    if (cls == dict.fclass.end() || type == dict.type.end() || topo == dict.topology.end())
      return std::nullopt;
    const auto order = cEEn(r.order), fc = cEEn(r.fc), lc = cEEn(r.lcorner), uc = cEEn(r.ucorner);
    if (!order || !(*order >= 1 && *order <= kMaxOrder)) return std::nullopt;
    const bool band = cls->second == "bp" || cls->second == "bs";
    if (band ? !(positive(lc) && positive(uc)) : !positive(fc)) return std::nullopt;
    Design d;
    d.fclass = cls->second;
    d.ftopo = topo->second;
    d.ftype = type->second;
    d.order = static_cast<int>(std::trunc(*order));
    d.fc = fc.value_or(0);
    d.lcorner = lc.value_or(0);
    d.ucorner = uc.value_or(0);
    const auto prototype = prototypeOf(type->second, d.order, r);
    const auto values = numbers(table);
    if (!prototype || !values) return std::nullopt;
    d.prototype = *prototype;
    if (d.ftopo == "lum") d.prototype = ladderPrototype(type->second, d.order, *prototype, r);
    d.values = *values;
    // Resolved as the engine resolves it: the rows' kinds of a band design
    // realised as sections, none for one of halves.
    d.bandStages = bandStages(r);
    // A ladder has no op-amp to build, and no gain.
    if (d.ftopo != "lum") {
      d.opAmp = requestOpAmp(r);
      const auto db = r.gain.find_first_not_of(" \t") == std::string::npos ? 0.0 : cEEn(r.gain);
      if (db && *db >= kMinGainDb && *db <= kMaxGainDb) d.gain = std::pow(10.0, *db / 20);
    }
    return d;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace korvelin::response
