#pragma once
// Ladder drawings written through the assembly: from hand-made tables whose
// every value names its place ("A3" is entry 3 of the ladder), with one-line
// templates so that a sheet holds nothing but the ladder; or designed by the
// engine and written with the program's own templates.
#include <string>

#include "scratch_folder.h"
#include "Backend/Backend.h"
#include "createSchematics/detail/assembly.h"
#include "kicad_netlist.h"
#include "korvelin/model.h"

namespace ladder_test {

using korvelin::TextTable;

// Entry `entry` of the ladder of a named table.
inline std::string named(int entry) { return "A" + std::to_string(entry); }

inline bool bandClass(const std::string& fclass) { return fclass == "bp" || fclass == "bs"; }

// The ladder's entries: order + 2, or 2 order + 2 for a band ladder (a
// capacitor and an inductor per prototype element).
inline int ladderEntries(const std::string& fclass, int order) {
  return (bandClass(fclass) ? 2 * order : order) + 2;
}

// One ladder whose every entry names its place.
inline TextTable namedTable(const std::string& fclass, int order) {
  TextTable table(1);
  for (int e = 0; e < ladderEntries(fclass, order); ++e)
    table[0].push_back(korvelin::EngValue(named(e)));
  return table;
}

struct Drawn {
  std::string text;     // the file (a .sch without its source column), or "" when nothing was written
  std::string sources;  // a .sch's source column, between the template and the drawings
  std::string failure;  // what the assembly reported
};

// `app` "eeschema" or "spice"; the KiCad template is "HEAD\n", the LTspice
// one "SHEAD\n", so the drawing follows the first line.
inline Drawn drawLadder(const std::string& app, const std::string& fclass, const TextTable& table,
                        int order) {
  schematics_test::ScratchFolder folder;
  schematics_test::writeFile(folder.path() / "media" / "head.txt", "HEAD\n");
  schematics_test::writeFile(folder.path() / "media" / "shead.txt", "SHEAD\n");
  const auto locate = [&](std::string_view relative) { return folder.path() / relative; };
  const auto out = folder.path() / "out";
  schematics_test::fs::create_directories(out);
  Drawn d;
  d.failure = korvelin::detail::drawScemeAP(locate, "lum", table, order, fclass, "F", out.string(),
                                            app, 1000, 1000, 2000, {}, "but");
  const auto file = out / (app == "spice" ? "F.asc" : "F.sch");
  if (schematics_test::fs::exists(file)) {
    auto split = korvelin::testing::kicad::splitSources(schematics_test::readFile(file));
    d.text = std::move(split.rest);
    d.sources = std::move(split.sources);
  }
  return d;
}

// A lumped design as the window would ask for it: 1 kHz cutoff, corners at
// 1 kHz and 5 kHz, 50 ohm, 1 dB ripple for Chebyshev I.
struct LumpedDesign {
  int fclass;  // 0 lp, 1 hp, 2 bp, 3 bs
  int ftype;   // 0 but, 1 bes, 2 ch1, 3 ch2, 4 ell, 5 leg (60 dB)
  int order;
};

inline const char* classCode(int fclass) {
  static const char* const codes[] = {"lp", "hp", "bp", "bs"};
  return codes[fclass];
}

inline std::string describe(const LumpedDesign& d) {
  return std::string(classCode(d.fclass)) + " type " + std::to_string(d.ftype) + " order " +
         std::to_string(d.order);
}

inline korvelin::DesignRequest requestFor(const LumpedDesign& d, const std::string& folder) {
  korvelin::DesignRequest r;
  r.fclass = d.fclass;
  r.ftype = d.ftype;
  r.ftopo = 2;
  r.order = std::to_string(d.order);
  r.lcorner = "1k";
  r.ucorner = "5k";
  r.tpath = folder;
  r.tname = "F";
  return r;
}

}  // namespace ladder_test
