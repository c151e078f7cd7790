#pragma once
// Draws whole KiCad schematics through the assembly from hand-made value
// tables whose every value names its place ("v<row>.<element>"), with a
// one-line template; the source column the writer adds is split off, so that
// the sheet holds nothing but the drawings.
#include <string>

#include "scratch_folder.h"
#include "createSchematics/detail/assembly.h"
#include "kicad_netlist.h"
#include "korvelin/model.h"

namespace kicad_test {

using korvelin::TextTable;

// The value text the table holds at `row`, `element`.
inline std::string valueAt(std::size_t row, std::size_t element) {
  return "v" + std::to_string(row) + "." + std::to_string(element);
}

// A table shaped as the engine shapes it for this design: the stage index,
// then 2 (first-order stage), 4 (Sallen-Key) or 5 (multiple feedback) values;
// a band-stop design ends with its summing stage's three resistors.
inline TextTable namedTable(const std::string& arch, const std::string& fclass, int order) {
  const int sections = order / 2;
  const std::size_t width = arch == "mfb" ? 5 : 4;
  std::vector<std::size_t> widths;
  if (order % 2) widths.push_back(2);
  const int halves = fclass == "bp" || fclass == "bs" ? 2 : 1;
  for (int h = 0; h < halves; ++h)
    for (int k = 0; k < sections; ++k) widths.push_back(width);
  if (fclass == "bs") widths.push_back(3);  // the summing stage's resistors
  TextTable table;
  for (std::size_t row = 0; row < widths.size(); ++row) {
    table.emplace_back();
    table.back().push_back(korvelin::EngValue(std::to_string(row)));
    for (std::size_t e = 1; e <= widths[row]; ++e)
      table.back().push_back(korvelin::EngValue(valueAt(row, e)));
  }
  return table;
}

struct Drawn {
  std::string text;     // the .sch without its source column, or "" when nothing was written
  std::string sources;  // the source column, between the template and the drawings
  std::string failure;  // what the assembly reported
};

inline Drawn drawSheet(const std::string& arch, const std::string& fclass, const TextTable& table,
                       int order) {
  schematics_test::ScratchFolder folder;
  schematics_test::writeFile(folder.path() / "media" / "head.txt", "HEAD\n");
  const auto locate = [&](std::string_view relative) { return folder.path() / relative; };
  const auto out = folder.path() / "out";
  schematics_test::fs::create_directories(out);
  Drawn d;
  d.failure = korvelin::detail::drawScemeAP(locate, arch, table, order, fclass, "F", out.string(),
                                            "eeschema", 1000, 1000, 2000, {}, "but");
  if (schematics_test::fs::exists(out / "F.sch")) {
    auto split = korvelin::testing::kicad::splitSources(schematics_test::readFile(out / "F.sch"));
    d.text = std::move(split.rest);
    d.sources = std::move(split.sources);
  }
  return d;
}

inline korvelin::testing::kicad::Netlist drawNetlist(const std::string& arch,
                                                     const std::string& fclass, int order) {
  return korvelin::testing::kicad::Netlist(korvelin::testing::kicad::readSheet(
      drawSheet(arch, fclass, namedTable(arch, fclass, order), order).text));
}

}  // namespace kicad_test
