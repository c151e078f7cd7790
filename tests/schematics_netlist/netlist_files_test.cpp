// The .cir file as the engine and the command line write it (with every
// other format on the command line): ngspice runs
// it as it is and prints the response, values below femto included; a .cir
// that cannot be written is named in the answer and the other files are
// written all the same.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Backend/Backend.h"
#include "log_capture.h"
#include "ngspice_print.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

namespace fs = schematics_test::fs;

using Printed = korvelin::testing::PrintedTable;
using korvelin::testing::readPrintedTable;

korvelin::testing::ProgramResult ngspice(const fs::path& folder, const std::string& file) {
  return korvelin::testing::runProgram("/usr/bin/ngspice", {"-b", file}, folder.string());
}

// A second-order Butterworth lowpass is 3.01 dB down at its cutoff:
// |H|^2 = 1 / (1 + (f/fc)^4).
double butterworthDb(double hz, double fc) { return -10 * std::log10(1 + std::pow(hz / fc, 4)); }

void expectButterworthResponse(const Printed& rows, double fc) {
  // 100 points a decade from fc / 100 to fc x 100.
  ASSERT_EQ(rows.hz.size(), 401u);
  EXPECT_NEAR(rows.hz.front(), fc / 100, fc * 1e-8);
  EXPECT_NEAR(rows.hz.back(), fc * 100, fc * 1e-4);
  for (std::size_t i = 0; i < rows.hz.size(); i += 25)
    EXPECT_NEAR(rows.dB[i], butterworthDb(rows.hz[i], fc), 0.01) << rows.hz[i] << " Hz";
}

TEST(NetlistFile, CommandLineWritesEveryFormatAndTheDeckRunsInNgspice) {
  schematics_test::ScratchFolder folder;
  const auto r = korvelin::testing::runProgram(
      KORVELIN_CLI,
      {"design", "--kicad", "--kicad-sch", "--netlist", "--ltspice", "--text", "--out", folder.str()},
      folder.str());
  EXPECT_TRUE(r.out.starts_with("Success\nLargest gain-bandwidth product needed: 70.7 kHz (Stage 1)\n"))
      << r.out << r.err;
  for (const char* file : {"MyFilter.sch", "MyFilter.kicad_sch", "MyFilter.asc", "MyFilter.txt",
                           "MyFilter.cir", "idealOpAmp.lib", "MyFilter-cache.lib"})
    EXPECT_TRUE(fs::exists(folder.path() / file)) << file;
  ASSERT_TRUE(fs::exists(folder.path() / "MyFilter.cir"));
  const auto run = ngspice(folder.path(), "MyFilter.cir");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  expectButterworthResponse(readPrintedTable(run.out), 1000);
}

TEST(NetlistFile, ValuesBelowFemtoAreWrittenAsExponentsAndSimulate) {
  schematics_test::ScratchFolder folder;
  korvelin::DesignRequest request;
  request.fc = "1G";
  request.CV = "1G";  // capacitors of about a hundred zepto
  request.netlist = true;
  request.tpath = folder.str();
  korvelin::netlists(request);
  const std::string deck = schematics_test::readFile(folder.path() / "MyFilter.cir");
  EXPECT_NE(deck.find("e-21\n"), std::string::npos) << deck;
  const auto run = ngspice(folder.path(), "MyFilter.cir");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  expectButterworthResponse(readPrintedTable(run.out), 1e9);
}

// The files of a design are one set: the deck that cannot be written is
// named, and no other file of the set is written either.
TEST(NetlistFile, UnwritableDeckIsNamedAndNoFileIsChanged) {
  schematics_test::ScratchFolder folder;
  fs::create_directories(folder.path() / "F.cir");  // a folder where the deck should go
  korvelin::DesignRequest request;
  request.netlist = true;
  request.kicad = true;
  request.ptxt = true;
  request.tname = "F";
  request.tpath = folder.str();
  std::ostringstream quiet;
  auto* console = std::cout.rdbuf(quiet.rdbuf());
  const korvelin::testing::LogCapture log;
  const auto answer = korvelin::netlists(request);
  std::cout.rdbuf(console);
  EXPECT_EQ(log.countContaining("F.cir"), 1u);
  EXPECT_EQ(answer.code, -1);
  EXPECT_NE(answer.message.find("Could not write " + (folder.path() / "F.cir").string() + ": "),
            std::string::npos)
      << answer.message;
  EXPECT_TRUE(answer.message.ends_with("No file was changed.\n")) << answer.message;
  EXPECT_FALSE(fs::exists(folder.path() / "F.sch"));
  EXPECT_FALSE(fs::exists(folder.path() / "F.txt"));
}

}  // namespace
