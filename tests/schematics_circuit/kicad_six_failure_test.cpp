// A KiCad 6+ file that cannot be made (a template part whose symbol is not
// embedded) is named with its reason and left unwritten; the legacy file of
// the same template is still written.
#include <gtest/gtest.h>

#include "createSchematics/detail/assembly.h"
#include "log_capture.h"
#include "scratch_folder.h"

namespace {

namespace fs = schematics_test::fs;

constexpr const char* kForeignPart =
    "$Comp\nL Foreign:THING X1\nU 1 1 00000001\nP 1000 1000\n"
    "F 0 \"X1\" H 1000 900 50  0000 C CNN\nF 1 \"\" H 1000 1100 50  0000 C CNN\n"
    "\t1    1000 1000\n\t1    0    0    -1  \n$EndComp\n";

TEST(KicadSixFailure, UnembeddedSymbolIsNamedAndTheLegacyFileIsWritten) {
  schematics_test::ScratchFolder folder;
  for (const char* name : {"head.txt", "bighead.txt"})
    schematics_test::writeFile(folder.path() / "media" / name, kForeignPart);
  const auto locate = [&](std::string_view relative) { return folder.path() / relative; };
  const korvelin::TextTable table{{korvelin::EngValue("0"), korvelin::EngValue("1k"),
                                   korvelin::EngValue("1k"), korvelin::EngValue("1n"),
                                   korvelin::EngValue("2n")}};
  const auto draw = [&](const char* app) {
    return korvelin::detail::drawScemeAP(locate, "sk", table, 2, "lp", "F", folder.str(), app,
                                         1000, 1000, 2000, {}, "but");
  };
  const korvelin::testing::LogCapture log;
  EXPECT_EQ(draw("kicad_sch"), "Could not write " + (folder.path() / "F.kicad_sch").string() +
                                   ": no embedded symbol for Foreign:THING\n");
  EXPECT_FALSE(fs::exists(folder.path() / "F.kicad_sch"));
  EXPECT_EQ(log.countContaining("Failed in createSceme"), 1u);
  EXPECT_EQ(draw("eeschema"), "");
  EXPECT_TRUE(fs::exists(folder.path() / "F.sch"));
}

}  // namespace
