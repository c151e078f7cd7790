// The design's stage table for people: every row's kind, its pole frequency,
// Q and zero frequency as its components give them, and its parts by the
// designators the schematics give them.
#include <cmath>
#include <exception>
#include <numbers>
#include <sstream>
#include <variant>

#include "circuit.h"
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
  }
  return "stage";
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

// "R3 = 10.0kΩ": the part the schematics draw for entry `entry` of row `row`.
std::string partText(const circuit::DesignatorTable& names, std::size_t row, std::size_t entry,
                     const std::optional<EngValue>& cell) {
  const std::string& name = names.at(row).at(entry);
  return name + " = " + text(cell) + unitOf(name.empty() ? ' ' : name.front());
}

// Source, elements and load of a ladder, named as drawn.
StageRow ladderRow(const circuit::DesignatorTable& names, const std::vector<std::optional<EngValue>>& row) {
  StageRow out{"LC ladder", 0, 0, 0, {}};
  for (std::size_t i = 0; i < row.size() && i < names.at(0).size(); ++i)
    if (!names[0][i].empty()) out.parts.push_back(partText(names, 0, i, row[i]));
  return out;
}

}  // namespace

std::vector<StageRow> stageRows(const Design& d, const TextTable& table) {
  std::vector<StageRow> rows;
  if (table.empty()) return rows;
  circuit::DesignatorTable names;
  try {
    names = circuit::designatorTable(d.ftopo, d.fclass, table, d.order, d.ftype);
  } catch (const std::exception&) {
    return rows;  // a table that fits no circuit has no rows to show
  }
  if (d.ftopo == "lum") {
    rows.push_back(ladderRow(names, table.front()));
    return rows;
  }
  const auto kinds = stageKinds(d);
  if (kinds.size() != table.size() || kinds.size() != d.values.size() ||
      names.size() != table.size())
    return rows;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const Figures f = figures(kinds[i], d.values[i]);
    std::string name = describe(kinds[i]);
    if (kinds[i] == StageKind::notch) name += f.fz > f.f0 ? " (lowpass)" : " (highpass)";
    StageRow row{name, f.f0, f.Q, f.fz, {}, circuit::stageNumber(static_cast<int>(i))};
    for (std::size_t k = 1; k < table[i].size() && k < names[i].size(); ++k)
      row.parts.push_back(partText(names, i, k, table[i][k]));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace korvelin::response
