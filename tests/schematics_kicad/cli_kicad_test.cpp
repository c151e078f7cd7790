// korvelin-cli design --kicad writes a closed schematic and the op-amp model
// beside it, for every class and topology.
#include <gtest/gtest.h>

#include "band_section_tables.h"
#include "elliptic_ladder_parts.h"
#include "scratch_folder.h"
#include "kicad_netlist.h"
#include "run_program.h"

namespace kicad_test {
namespace {

TEST(CliKicad, EveryClassAndTopologyWritesSchematicAndModel) {
  const std::string model =
      ".SUBCKT idealOpAmp   in+   in-  out  v+   v- \n"
      "Gx 0 out in+ in- 10000meg\n"
      "Rx out 0 1 \n"
      ".ends";
  for (const char* fclass : {"lowpass", "highpass", "bandpass", "bandstop"}) {
    for (const char* topology : {"sallen-key", "mfb", "lumped"}) {
      const std::string where = std::string(fclass) + "/" + topology;
      schematics_test::ScratchFolder folder;
      const auto r = korvelin::testing::runProgram(
          KORVELIN_CLI, {"design", "--class", fclass, "--topology", topology, "--order", "4",
                         "--kicad", "--out", folder.str(), "--name", "Cli"});
      // A design with warnings is written too and answers with its warnings.
      const bool warned = r.exitCode == 1 && r.out.rfind("[Warning] ", 0) == 0;
      EXPECT_TRUE(r.exitCode == 0 || warned) << where << ": " << r.out;
      const std::string sch = schematics_test::readFile(folder.path() / "Cli.sch");
      ASSERT_GE(sch.size(), 12u) << where;
      EXPECT_EQ(sch.substr(sch.size() - 12), "$EndSCHEMATC") << where;
      EXPECT_EQ(schematics_test::readFile(folder.path() / "idealOpAmp.lib"), model) << where;
      // The schematic reads back; an active order-4 design holds one op-amp per
      // section, twice over for a band-pass, and a band-stop one more for the
      // sum of its chains, or, realised as band sections, those the sections
      // need; a ladder none, and 2 inductors (one per series element), or 4 in
      // a band ladder (one per element).
      const auto sheet = korvelin::testing::kicad::readSheet(sch);
      std::size_t opamps = 0, inductors = 0;
      for (const auto& c : sheet.components) {
        // An op-amp is a unit of KiCad's op-amp library with an output.
        opamps += c.library == "Amplifier_Operational" && c.pin("out").has_value();
        inductors += c.reference.rfind("L", 0) == 0;
      }
      const bool ladder = std::string(topology) == "lumped";
      const bool band = std::string(fclass) == "bandpass" || std::string(fclass) == "bandstop";
      const auto sections =
          korvelin::testing::commandLineSections(fclass, topology, "4", "1k", "2k");
      EXPECT_EQ(opamps, ladder                                ? 0u
                : !sections.empty()                   ? korvelin::testing::opAmpCount(sections)
                : std::string(fclass) == "bandpass" ? 4u
                : std::string(fclass) == "bandstop" ? 5u
                                                    : 2u) << where;
      EXPECT_EQ(inductors, ladder ? (band ? 4u : 2u) : 0u) << where;
    }
  }
}

// Lumped elliptic ladders draw the parts of every arm, their tanks included.
TEST(CliKicad, EllipticLaddersDrawTheirTanks) {
  for (const auto& c : schematics_test::ellipticLadderParts()) {
    const std::string where = std::string(c.fclass) + " order " + c.order;
    schematics_test::ScratchFolder folder;
    const auto r = korvelin::testing::runProgram(
        KORVELIN_CLI, {"design", "--class", c.fclass, "--type", "elliptic", "--topology",
                       "lumped", "--order", c.order, "--kicad", "--out", folder.str()});
    EXPECT_EQ(r.exitCode, 0) << where << ": " << r.out;
    const auto sheet = korvelin::testing::kicad::readSheet(
        schematics_test::readFile(folder.path() / "MyFilter.sch"));
    std::size_t capacitors = 0, inductors = 0;
    for (const auto& part : sheet.components) {
      capacitors += part.reference.rfind("C", 0) == 0;
      inductors += part.reference.rfind("L", 0) == 0;
    }
    EXPECT_EQ(capacitors, c.capacitors) << where;
    EXPECT_EQ(inductors, c.inductors) << where;
  }
}

}  // namespace
}  // namespace kicad_test
