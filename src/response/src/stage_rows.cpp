// The design's stage table for people: every row's kind, its pole frequency,
// Q and zero frequency as its components give them, and its parts by name.
#include <cmath>
#include <numbers>
#include <sstream>
#include <variant>

#include "korvelin/ladder_layout.h"
#include "circuit.h"
#include "response/response.h"

namespace korvelin::response {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct KindText {
  const char* name;
  std::vector<const char*> parts;
};

KindText describe(StageKind kind) {
  switch (kind) {
    case StageKind::rcLowpass: return {"RC lowpass", {"R1", "C1"}};
    case StageKind::rcHighpass: return {"RC highpass", {"C1", "R1"}};
    case StageKind::skLowpass: return {"Sallen-Key lowpass", {"R1", "R2", "C1", "C2"}};
    case StageKind::skHighpass: return {"Sallen-Key highpass", {"C1", "C2", "R2", "R1"}};
    case StageKind::mfbLowpass: return {"MFB lowpass", {"R1", "R2", "C1", "C2", "R3"}};
    case StageKind::mfbHighpass: return {"MFB highpass", {"C1", "C2", "R2", "R1", "C3"}};
    case StageKind::notch:
      return {"notch", {"Cf", "C1", "Rq", "Ra", "Rb", "Rm", "R2", "C2", "R3"}};
    case StageKind::summing: return {"summing", {"R1", "R2", "R3"}};
  }
  return {"stage", {}};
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

Figures figures(StageKind kind, const StageValues& v) {
  switch (kind) {
    case StageKind::rcLowpass:
    case StageKind::rcHighpass: return {1.0 / (kTwoPi * v.at(1) * v.at(2)), 0, 0};
    case StageKind::skLowpass:
      return quadratic(v.at(1) * v.at(2) * v.at(3) * v.at(4), v.at(3) * (v.at(1) + v.at(2)), 1);
    case StageKind::skHighpass:
      return quadratic(v.at(1) * v.at(2) * v.at(3) * v.at(4), v.at(4) * (v.at(1) + v.at(2)), 1);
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
    case StageKind::summing: break;
  }
  return {};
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

// The names of a lowpass or highpass ladder's entries 1 ... n by arm k:
// C or L as the class letters the plain arm, Ct and Lt for a series tank.
std::vector<std::string> lineNames(const Design& d, std::size_t entries) {
  std::vector<std::string> names;
  for (const auto& slot : ladder_layout::armSlots(d.order, entries)) {
    const std::string k = std::to_string(slot.k);
    if (slot.tank) {
      names.push_back("Ct" + k);
      names.push_back("Lt" + k);
    } else {
      names.push_back(((slot.k % 2 == 1) == (d.fclass == "lp") ? "C" : "L") + k);
    }
  }
  return names;
}

// The names of a band ladder's entries by arm k: Ck and Lk, for a four-part
// tank its parallel pair Cpk, Lpk and its series pair Csk, Lsk.
std::vector<std::string> bandNames(const Design& d, std::size_t entries) {
  std::vector<std::string> names;
  for (const auto& slot : ladder_layout::bandArmSlots(d.order, entries)) {
    const std::string k = std::to_string(slot.k);
    if (slot.tank) names.insert(names.end(), {"Cp" + k, "Lp" + k, "Cs" + k, "Ls" + k});
    else names.insert(names.end(), {"C" + k, "L" + k});
  }
  return names;
}

// Source, elements and load of a ladder, named by what each position holds.
StageRow ladderRow(const Design& d, const std::vector<std::optional<EngValue>>& row) {
  StageRow out{"LC ladder", 0, 0, 0, {}};
  const bool band = d.fclass == "bp" || d.fclass == "bs";
  const auto names = band ? bandNames(d, row.size()) : lineNames(d, row.size());
  for (std::size_t i = 0; i < row.size(); ++i) {
    std::string name;
    if (i == 0) name = "RS";
    else if (i + 1 == row.size()) name = "RL";
    else name = names.at(i - 1);
    out.parts.push_back(name + " = " + text(row[i]) + unitOf(name[0]));
  }
  return out;
}

}  // namespace

std::vector<StageRow> stageRows(const Design& d, const TextTable& table) {
  std::vector<StageRow> rows;
  if (d.ftopo == "lum") {
    if (!table.empty()) rows.push_back(ladderRow(d, table.front()));
    return rows;
  }
  const auto kinds = stageKinds(d);
  if (kinds.size() != table.size() || kinds.size() != d.values.size()) return rows;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const KindText kind = describe(kinds[i]);
    const Figures f = figures(kinds[i], d.values[i]);
    std::string name = kind.name;
    if (kinds[i] == StageKind::notch) name += f.fz > f.f0 ? " (lowpass)" : " (highpass)";
    StageRow row{name, f.f0, f.Q, f.fz, {}};
    for (std::size_t k = 0; k < kind.parts.size() && k + 1 < table[i].size(); ++k)
      row.parts.push_back(std::string(kind.parts[k]) + " = " + text(table[i][k + 1]) +
                          unitOf(kind.parts[k][0]));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace korvelin::response
