// korvelin-cli design --ltspice writes a schematic for every class and topology.
#include <gtest/gtest.h>

#include "band_section_tables.h"
#include "elliptic_ladder_parts.h"
#include "scratch_folder.h"
#include "asc_netlist.h"
#include "run_program.h"

namespace {

TEST(CliLtspice, WritesASchematicForEveryClassAndTopology) {
  for (const char* topology : {"sallen-key", "mfb", "lumped"})
    for (const char* fclass : {"lowpass", "highpass", "bandpass", "bandstop"}) {
      SCOPED_TRACE(std::string(topology) + " " + fclass);
      schematics_test::ScratchFolder folder;
      const auto r = korvelin::testing::runProgram(
          KORVELIN_CLI, {"design", "--class", fclass, "--topology", topology, "--order", "4",
                         "--lower", "1k", "--upper", "4k", "--ltspice", "--out", folder.str()},
          folder.str());
      // Band-stop designs come with a warning, and the files written all the
      // same; active designs add the op-amp they need.
      EXPECT_TRUE(r.out.rfind("Success\n", 0) == 0 || r.out.rfind("[Warning] ", 0) == 0)
          << r.out << r.err;
      const auto file = folder.path() / "MyFilter.asc";
      ASSERT_TRUE(schematics_test::fs::exists(file));
      const auto sheet = korvelin::testing::readAscFile(file);
      EXPECT_NE(sheet.find("V1"), nullptr);  // the template's input source
      // One op-amp per stage: two, four for a band-pass, five for a band-stop
      // (two chains and their sum), or those of the band sections a band
      // design is realised with; a ladder has none, one inductor per series
      // element, or per element of a band ladder.
      const bool ladder = std::string(topology) == "lumped";
      const bool band = std::string(fclass) == "bandpass" || std::string(fclass) == "bandstop";
      const auto sections =
          korvelin::testing::commandLineSections(fclass, topology, "4", "1k", "4k");
      EXPECT_EQ(sheet.ofKind('U').size(),
                ladder                                ? 0u
                : !sections.empty()                   ? korvelin::testing::opAmpCount(sections)
                : std::string(fclass) == "bandpass" ? 4u
                : std::string(fclass) == "bandstop" ? 5u
                                                    : 2u);
      EXPECT_EQ(sheet.ofKind('L').size(), ladder ? (band ? 4u : 2u) : 0u);
    }
}

// Lumped elliptic ladders draw the parts of every arm, their tanks included.
TEST(CliLtspice, EllipticLaddersDrawTheirTanks) {
  for (const auto& c : schematics_test::ellipticLadderParts()) {
    SCOPED_TRACE(std::string(c.fclass) + " order " + c.order);
    schematics_test::ScratchFolder folder;
    const auto r = korvelin::testing::runProgram(
        KORVELIN_CLI, {"design", "--class", c.fclass, "--type", "elliptic", "--topology",
                       "lumped", "--order", c.order, "--ltspice", "--out", folder.str()},
        folder.str());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    const auto sheet = korvelin::testing::readAscFile(folder.path() / "MyFilter.asc");
    EXPECT_EQ(sheet.ofKind('C').size(), c.capacitors);
    EXPECT_EQ(sheet.ofKind('L').size(), c.inductors);
  }
}

}  // namespace
