// The design's stage table for people: every row's kind, its pole frequency,
// Q and zero frequency as its components give them, and its parts by the
// designators the schematics give them.
#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <sstream>
#include <variant>

#include "circuit.h"
#include "opamp/opamp.h"
#include "createSchematics/circuit.h"
#include "response/response.h"

namespace korvelin::response {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

const char* describe(StageKind kind) {
  switch (kind) {
    case StageKind::rcLowpass: return "RC lowpass";
    case StageKind::rcHighpass: return "RC highpass";
    case StageKind::skLowpass: return "Sallen-Key lowpass";
    case StageKind::skHighpass: return "Sallen-Key highpass";
    case StageKind::mfbLowpass: return "MFB lowpass";
    case StageKind::mfbHighpass: return "MFB highpass";
    case StageKind::notch: return "notch";
    case StageKind::summing: return "summing";
    case StageKind::mfbBandpass: return "MFB band-pass";
    case StageKind::loopBandpass: return "band-pass (three op-amps)";
    case StageKind::skBandpass: return "Sallen-Key band-pass";
  }
  return "stage";
}

// A notch is named by where its zero lies against its pole: above it the
// stage passes low frequencies, below it high ones; a zero at the pole
// frequency (to a part in a thousand, as four written digits allow) notches evenly,
// as the section of a band-stop design's real pole does.
std::string notchName(double f0, double fz) {
  constexpr double kSameFrequency = 1e-3;
  if (fz > f0 * (1 + kSameFrequency)) return "notch (lowpass)";
  if (fz < f0 * (1 - kSameFrequency)) return "notch (highpass)";
  return "notch";
}

// Every kind's parts in value order (from entry 1), as the stage's own
// drawing names them (Backend/stage_values.h).
std::vector<std::string> unityNames(StageKind kind) {
  switch (kind) {
    case StageKind::rcLowpass: return {"R", "C"};
    case StageKind::rcHighpass: return {"C", "R"};
    case StageKind::skLowpass: return {"R1", "R2", "C1", "C2"};
    case StageKind::skHighpass: return {"C1", "C2", "R2", "R1"};
    case StageKind::mfbLowpass: return {"R1", "R2", "C1", "C2", "R3"};
    case StageKind::mfbHighpass: return {"C1", "C2", "R2", "R1", "C3"};
    case StageKind::notch: return {"Cf", "C1", "Rq", "Ra", "Rb", "Rm", "R2", "C2", "R3"};
    case StageKind::summing: return {"R1", "R2", "R3"};
    case StageKind::mfbBandpass: return {"R1", "C1", "R2", "R3", "C2"};
    case StageKind::loopBandpass: return {"Rin", "C1", "Rq", "Ra", "Rb", "R2", "C2", "R3"};
    case StageKind::skBandpass: return {"R1", "C1", "R2", "R3", "R4", "C2", "Ra", "Rb"};
  }
  return {};
}

// The names of a row of `entries` values (the stage index included): a
// Sallen-Key or first-order row's gain parts follow its own, Ra and Rb of
// its amplifier or the shunt part of its input divider.
std::vector<std::string> drawingNames(StageKind kind, std::size_t entries) {
  auto names = unityNames(kind);
  if (!takesGainParts(kind) || entries <= names.size() + 1) return names;
  const bool low = kind == StageKind::rcLowpass || kind == StageKind::skLowpass;
  if (entries >= names.size() + 3) names.insert(names.end(), {"Ra", "Rb"});
  else names.push_back(low ? "Rsh" : "Csh");
  return names;
}

// Pole frequency and Q of a stage's denominator a2 s^2 + a1 s + a0, and
// the zero frequency of a notch, all from the stage's own components.
struct Figures {
  double f0 = 0, Q = 0, fz = 0;
};
Figures quadratic(double a2, double a1, double a0) {
  const double w0 = std::sqrt(a0 / a2);
  return {w0 / kTwoPi, w0 * a2 / a1, 0};
}

Figures figures(StageKind kind, const StageValues& row) {
  // A row with gain parts as its unity form and its amplifier's gain K.
  const opamp::UnityForm form =
      takesGainParts(kind) ? opamp::unityForm(circuitOf(kind), row) : opamp::UnityForm{row};
  const StageValues& v = form.values;
  const double K = form.K;
  switch (kind) {
    case StageKind::rcLowpass:
    case StageKind::rcHighpass: return {1.0 / (kTwoPi * v.at(1) * v.at(2)), 0, 0};
    case StageKind::skLowpass:  // C1 the shunt, C2 the feedback capacitor
      return quadratic(v.at(1) * v.at(2) * v.at(3) * v.at(4),
                       v.at(3) * (v.at(1) + v.at(2)) + (1 - K) * v.at(1) * v.at(4), 1);
    case StageKind::skHighpass:  // R2 the shunt, R1 the feedback resistor
      return quadratic(v.at(1) * v.at(2) * v.at(3) * v.at(4),
                       v.at(4) * (v.at(1) + v.at(2)) + (1 - K) * v.at(2) * v.at(3), 1);
    case StageKind::mfbLowpass:
      return quadratic(v.at(4) * v.at(3) * v.at(2),
                       v.at(3) * v.at(2) * (1 / v.at(1) + 1 / v.at(2) + 1 / v.at(5)),
                       1 / v.at(5));
    case StageKind::mfbHighpass:
      return quadratic(v.at(5) * v.at(2) * v.at(4), v.at(1) + v.at(2) + v.at(5), 1 / v.at(3));
    case StageKind::notch: {
      const double loop = v.at(5) / (v.at(7) * v.at(8) * v.at(9));
      Figures f = quadratic(v.at(2), 1 / v.at(3), loop / v.at(4));
      f.fz = std::sqrt(loop / (v.at(6) * v.at(1))) / kTwoPi;
      return f;
    }
    case StageKind::mfbBandpass:
      return quadratic(v.at(2) * v.at(5) * v.at(3), v.at(2) + v.at(5), 1 / v.at(1) + 1 / v.at(4));
    case StageKind::loopBandpass:
      return quadratic(v.at(2), 1 / v.at(3), v.at(5) / (v.at(4) * v.at(6) * v.at(7) * v.at(8)));
    case StageKind::skBandpass: {  // R1, C1, R2, R3, R4, C2, Ra, Rb
      const double C1 = v.at(2), R2 = v.at(3), R3 = v.at(4), C2 = v.at(6);
      const double K = 1 + v.at(8) / v.at(7), G = 1 / v.at(1) + 1 / R3 + 1 / v.at(5);
      return quadratic(C1 * C2 * R2, C1 + C2 + C1 * R2 * (G - K / R3), G);
    }
    case StageKind::summing: break;
  }
  return {};
}

// S = d ln y / d ln x of every figure to every part, by centred differences
// of the figures in the logarithm of the part (exact to the square of the
// step: far below the digits a sensitivity is read to).
std::vector<StageRow::Sensitivity> sensitivities(StageKind kind, const StageValues& v,
                                                 const std::vector<std::string>& parts) {
  constexpr double kStep = 1e-5;
  const double span = std::log1p(kStep) - std::log1p(-kStep);
  const auto slope = [&](double up, double down) {
    return up > 0 && down > 0 ? (std::log(up) - std::log(down)) / span : 0.0;
  };
  std::vector<StageRow::Sensitivity> out;
  for (std::size_t k = 0; k < parts.size() && k + 1 < v.size(); ++k) {
    StageValues up = v, down = v;
    up[k + 1] *= 1 + kStep;
    down[k + 1] *= 1 - kStep;
    const Figures a = figures(kind, up), b = figures(kind, down);
    out.push_back({parts[k], slope(a.f0, b.f0), slope(a.Q, b.Q), slope(a.fz, b.fz)});
  }
  return out;
}

std::string text(const std::optional<EngValue>& cell) {
  if (!cell) return "?";
  if (const auto* s = std::get_if<std::string>(&*cell)) return *s;
  std::ostringstream out;
  out << std::get<double>(*cell);
  return out.str();
}

// Resistors in ohms, capacitors in farads, inductors in henries.
const char* unitOf(char part) {
  return part == 'R' ? "\u03A9" : part == 'C' ? "F" : part == 'L' ? "H" : "";
}

// "R3 = 10.0kΩ": a part by its name and its value as written.
std::string partText(const std::string& name, const std::optional<EngValue>& cell) {
  return name + " = " + text(cell) + unitOf(name.empty() ? ' ' : name.front());
}

// The names of an active row's parts (entry 1 on): the schematics'
// designators when they are those of this kind of stage, part for part a
// resistor where the stage has a resistor and a capacitor where it has a
// capacitor; else the stage drawing's own names, rather than a resistor
// named for a capacitor's value.
std::vector<std::string> partNames(StageKind kind, const std::vector<std::string>* designators,
                                   std::size_t entries) {
  const auto own = drawingNames(kind, entries);
  const std::size_t count = std::min(entries > 0 ? entries - 1 : 0, own.size());
  const std::vector<std::string> drawn(own.begin(), own.begin() + static_cast<long>(count));
  if (designators == nullptr || designators->size() < count + 1) return drawn;
  for (std::size_t k = 0; k < count; ++k) {
    const std::string& name = (*designators)[k + 1];
    if (name.empty() || name.front() != own[k].front()) return drawn;
  }
  return {designators->begin() + 1, designators->begin() + 1 + static_cast<long>(count)};
}

// Source, elements and load of a ladder, named as drawn.
StageRow ladderRow(const circuit::DesignatorTable& names, const std::vector<std::optional<EngValue>>& row) {
  StageRow out{"LC ladder", 0, 0, 0, {}};
  for (std::size_t i = 0; i < row.size() && i < names.at(0).size(); ++i)
    if (!names[0][i].empty()) out.parts.push_back(partText(names[0][i], row[i]));
  return out;
}

}  // namespace

std::vector<std::vector<char>> partKinds(const Design& d) {
  std::vector<std::vector<char>> kinds;
  if (d.ftopo == "lum") {
    if (d.values.size() != 1) return {};
    TextTable table(1);
    for (double v : d.values.front()) table.front().push_back(EngValue{v});
    circuit::DesignatorTable names;
    try {
      names = circuit::designatorTable(d.ftopo, d.fclass, table, d.order, d.ftype, d.bandStages);
    } catch (const std::exception&) {
      return {};
    }
    if (names.empty() || names.front().size() < d.values.front().size()) return {};
    kinds.emplace_back();
    for (std::size_t i = 0; i < d.values.front().size(); ++i)
      kinds.back().push_back(names.front()[i].empty() ? 0 : names.front()[i].front());
    return kinds;
  }
  const auto stages = stageKinds(d);
  if (stages.size() != d.values.size()) return {};
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const auto names = drawingNames(stages[i], d.values[i].size());
    std::vector<char> row(d.values[i].size(), 0);
    for (std::size_t k = 1; k < row.size() && k <= names.size(); ++k) row[k] = names[k - 1].front();
    kinds.push_back(std::move(row));
  }
  return kinds;
}

std::vector<StageRow> stageRows(const Design& d, const TextTable& table) {
  std::vector<StageRow> rows;
  if (table.empty()) return rows;
  circuit::DesignatorTable names;
  bool named = true;
  try {
    names = circuit::designatorTable(d.ftopo, d.fclass, table, d.order, d.ftype, d.bandStages);
  } catch (const std::exception&) {
    named = false;
  }
  if (d.ftopo == "lum") {
    if (named) rows.push_back(ladderRow(names, table.front()));
    return rows;  // a table that fits no ladder has no rows to show
  }
  const auto kinds = stageKinds(d);
  if (kinds.size() != table.size() || kinds.size() != d.values.size()) return rows;
  if (names.size() != table.size()) named = false;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const Figures f = figures(kinds[i], d.values[i]);
    const std::string name = kinds[i] == StageKind::notch ? notchName(f.f0, f.fz) : describe(kinds[i]);
    StageRow row{name, f.f0, f.Q, f.fz, {}, circuit::stageNumber(static_cast<int>(i))};
    const auto parts = partNames(kinds[i], named ? &names[i] : nullptr, table[i].size());
    for (std::size_t k = 0; k < parts.size(); ++k) row.parts.push_back(partText(parts[k], table[i][k + 1]));
    row.sensitivities = sensitivities(kinds[i], d.values[i], parts);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace korvelin::response
