#pragma once
// The parts each written file of a design shows, read back for comparison:
// the text report's designator lines and stages, the KiCad and LTspice
// drawings' parts, the netlist's element lines and the bill of materials.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Backend/notation.h"
#include "asc_netlist.h"
#include "kicad_netlist.h"

namespace written_parts {

using korvelin::testing::AscSchematic;
namespace kicad = korvelin::testing::kicad;

// A part as one file shows it: its value text and, where the file says, the
// nets it touches.
struct Shown {
  std::string value;
  std::vector<std::string> nets;
};
using Parts = std::map<std::string, Shown>;

inline double number(const std::string& text) {
  const auto value = korvelin::cEEn(text);
  return value ? *value : NAN;
}

// Two value texts for the same number: the report keeps prefixes that the
// schematics write in exponent form, and LTspice writes micro as "u".
inline bool sameValue(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const double x = number(a), y = number(b);
  return std::isfinite(x) && std::isfinite(y) && std::abs(x - y) <= 1e-12 * std::abs(x);
}

// The report: every "<designator> = <value>" line (the ladder's ends
// included) and the stage each stands under ("Stage <n> ..."; a ladder's
// parts are all of stage 1).
struct ReportParts {
  Parts parts;
  std::map<std::string, int> stage;
};

inline ReportParts readReport(const std::string& text) {
  ReportParts r;
  const std::regex part(R"(^(?:Rsource : |Rsink : )?([RCL][0-9]+) = (\S+)$)");
  const std::regex header(R"(^Stage ([0-9]+)( \(.*\))?$)");
  std::istringstream in(text);
  int stage = 1;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, header)) stage = std::stoi(m[1].str());
    if (!std::regex_match(line, m, part)) continue;
    EXPECT_TRUE(r.parts.emplace(m[1].str(), Shown{m[2].str(), {}}).second) << "twice: " << line;
    r.stage[m[1].str()] = stage;
  }
  return r;
}

// KiCad (either format): every part but power symbols and sources; an
// op-amp shows its model.
inline Parts kicadParts(const kicad::Sheet& sheet) {
  Parts parts;
  for (const auto& c : sheet.components) {
    if (c.reference.empty() || c.reference[0] == '#' || c.reference[0] == 'V') continue;
    const auto model = c.namedFields.find("Spice_Model");
    const bool amp = c.reference[0] == 'U';
    const std::string value = amp && model != c.namedFields.end() ? model->second : c.value;
    EXPECT_TRUE(parts.emplace(c.reference, Shown{value, {}}).second) << "twice: " << c.reference;
  }
  return parts;
}

inline Parts ascParts(const AscSchematic& s) {
  Parts parts;
  for (const auto& c : s.components) {
    if (!c.name.empty() && c.name[0] != 'V') {
      EXPECT_TRUE(parts.emplace(c.name, Shown{c.value, {}}).second) << "twice: " << c.name;
    }
  }
  return parts;
}

// The netlist's element lines: "R3 a b 10.0k", "XU1 in+ in- out V+ V- idealOpAmp".
inline Parts cirParts(const std::string& text) {
  Parts parts;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || std::string("RCLX").find(line[0]) == std::string::npos) continue;
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.size() < 4 || w[0] == "Rx") continue;  // the source's series resistor
    const std::string name = w[0][0] == 'X' ? w[0].substr(1) : w[0];
    parts[name] = {w.back(), std::vector<std::string>(w.begin() + 1, w.end() - 1)};
  }
  return parts;
}

// The bill of materials: designator -> value, and its series, kind, stage
// and footprint.
struct BomRow {
  std::string value, series, kind;
  int stage = 0;
  std::string footprint;
};

inline std::map<std::string, BomRow> readBom(const std::string& text) {
  std::map<std::string, BomRow> rows;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "designator,value,series,kind,stage,footprint\r");
  while (std::getline(in, line)) {
    EXPECT_FALSE(line.empty() || line.back() != '\r') << "a row not ended by CR LF: " << line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) f.push_back(field);
    if (!line.empty() && line.back() == ',') f.emplace_back();
    if (f.size() != 6) {
      ADD_FAILURE() << "a row of " << f.size() << " fields: " << line;
      continue;
    }
    EXPECT_TRUE(rows.emplace(f[0], BomRow{f[1], f[2], f[3], std::stoi(f[4]), f[5]}).second) << line;
  }
  return rows;
}

// Whether a part touches a net of stage n: OutStage<n-1> or one inside it.
inline bool onStageNets(const Shown& part, int stage) {
  const std::string row = std::to_string(stage - 1);
  for (const auto& net : part.nets)
    if (net == "OutStage" + row || net.starts_with("S" + row + "_")) return true;
  return false;
}

}  // namespace written_parts
