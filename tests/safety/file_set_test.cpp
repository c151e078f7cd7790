// A design's files change together: a failure or a kill at any step of the
// write leaves the old set (or, killed during the renames, each file whole,
// old or new), links at the targets are replaced and never followed, and
// only the program's own leftovers are ever removed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "korvelin/file_set.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using korvelin::DesignRequest;
using Listing = std::map<std::string, std::string>;  // name -> content ("<dir>" for folders)

// The legacy schematic stamps its parts with a count that runs on through
// every schematic of a process; the stamps are left out of the comparison.
Listing listing(const fs::path& folder) {
  static const std::regex kStamp("\nU 1 1 [0-9a-f]+\n");
  Listing files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] =
        entry.is_directory()
            ? "<dir>"
            : std::regex_replace(schematics_test::readFile(entry.path()), kStamp, "\nU 1 1 stamp\n");
  return files;
}

// The names whose content differs between two listings, or that only one
// holds: empty when they are the same, readable when they are not.
std::string differing(const Listing& got, const Listing& want) {
  std::string names;
  for (const auto& [name, text] : got)
    if (!want.contains(name) || want.at(name) != text) names += name + (want.contains(name) ? " " : " (extra) ");
  for (const auto& [name, text] : want)
    if (!got.contains(name)) names += name + " (missing) ";
  return names;
}

// Every format, so the set holds seven files: .asc, .sch, -cache.lib,
// idealOpAmp.lib, .txt, .cir, .kicad_sch.
DesignRequest everyFormat(const fs::path& out, int type) {
  DesignRequest r;
  r.ftype = type;
  r.order = "4";
  r.kicad = r.spice = r.ptxt = r.netlist = r.kicadSch = true;
  r.tpath = out.string();
  return r;
}

constexpr int kButterworth = 0, kBessel = 1;

struct Step {
  std::string kind, target;
};

// The steps a Bessel design over a Butterworth one takes, in order.
std::vector<Step> stepsOfANewSet(const fs::path& out) {
  std::vector<Step> steps;
  korvelin::testing::setWriteStepHook(
      [&](std::string_view kind, const std::string& target) { steps.push_back({std::string(kind), target}); });
  korvelin::netlists(everyFormat(out, kBessel));
  korvelin::testing::setWriteStepHook({});
  return steps;
}

class FileSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both sets in the one folder: the schematics name the op-amp model by its path.
    korvelin::netlists(everyFormat(out_.path(), kButterworth));
    steps_ = stepsOfANewSet(out_.path());
    newSet_ = listing(out_.path());
    korvelin::netlists(everyFormat(out_.path(), kButterworth));
    oldSet_ = listing(out_.path());
    ASSERT_EQ(oldSet_.size(), 7u);
    ASSERT_EQ(newSet_.size(), 7u);
    // The op-amp model and the symbol cache are the same for both designs.
    for (const auto& [name, text] : oldSet_) {
      if (name != "idealOpAmp.lib" && name != "MyFilter-cache.lib") {
        ASSERT_NE(text, newSet_[name]) << name;
      }
    }
  }
  void TearDown() override { korvelin::testing::setWriteStepHook({}); }

  schematics_test::ScratchFolder out_;
  Listing oldSet_, newSet_;
  std::vector<Step> steps_;
};

// A failure injected at each step in turn (a full disk, a lost folder): the
// answer says nothing changed, and nothing did.
TEST_F(FileSetTest, AFailureAtAnyStepChangesNothing) {
  const auto& steps = steps_;
  ASSERT_EQ(steps.size(), 15u);  // 8 stagings (the op-amp model twice), 7 renames
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("failing " + steps[k].kind + " of " + steps[k].target);
    std::size_t seen = 0;
    korvelin::testing::setWriteStepHook([&](std::string_view, const std::string&) {
      if (seen++ == k) throw std::runtime_error("No space left on device");
    });
    const auto answer = korvelin::netlists(everyFormat(out_.path(), kBessel));
    korvelin::testing::setWriteStepHook({});
    EXPECT_EQ(answer.code, -1);
    EXPECT_NE(answer.message.find("No space left on device"), std::string::npos) << answer.message;
    EXPECT_TRUE(answer.message.ends_with("No file was changed.\n")) << answer.message;
    EXPECT_EQ(differing(listing(out_.path()), oldSet_), "");
  }
  EXPECT_EQ(korvelin::netlists(everyFormat(out_.path(), kBessel)).code, 0);
  EXPECT_EQ(differing(listing(out_.path()), newSet_), "");
}

// A run killed at each step in turn: before the first rename the old set
// stands whole; during the renames each file is whole, the ones renamed new
// and the rest old. The next design clears what the killed run left.
TEST_F(FileSetTest, AKillAtAnyStepLeavesWholeFiles) {
  const auto& steps = steps_;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("killed before " + steps[k].kind + " of " + steps[k].target);
    korvelin::netlists(everyFormat(out_.path(), kButterworth));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::size_t seen = 0;
      korvelin::testing::setWriteStepHook([&](std::string_view, const std::string&) {
        if (seen++ == k) ::_exit(9);
      });
      korvelin::netlists(everyFormat(out_.path(), kBessel));
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9);
    Listing expected = oldSet_;
    for (std::size_t j = 0; j < k; ++j)
      if (steps[j].kind == "rename") {
        const auto name = fs::path(steps[j].target).filename().string();
        expected[name] = newSet_[name];
      }
    Listing files = listing(out_.path());
    std::size_t staging = 0;
    for (auto it = files.begin(); it != files.end();)
      if (it->first.starts_with(".korvelin-") && it->second == "<dir>")
        it = files.erase(it), ++staging;
      else
        ++it;
    EXPECT_EQ(staging, k == 0 ? 0u : 1u);  // the first step comes before the staging folder
    EXPECT_EQ(differing(files, expected), "");
  }
  EXPECT_EQ(korvelin::netlists(everyFormat(out_.path(), kBessel)).code, 0);
  EXPECT_EQ(differing(listing(out_.path()), newSet_), "");
}

// A link at a target is replaced by the file; what it pointed to is untouched.
TEST_F(FileSetTest, LinksAtTargetsAreReplacedNotFollowed) {
  schematics_test::ScratchFolder elsewhere;
  const fs::path victim = elsewhere.path() / "victim.txt";
  schematics_test::writeFile(victim, "not yours");
  fs::remove(out_.path() / "MyFilter.cir");
  fs::remove(out_.path() / "MyFilter.txt");
  fs::create_symlink(victim, out_.path() / "MyFilter.cir");
  fs::create_symlink(elsewhere.path() / "absent.txt", out_.path() / "MyFilter.txt");
  EXPECT_EQ(korvelin::netlists(everyFormat(out_.path(), kBessel)).code, 0);
  EXPECT_EQ(schematics_test::readFile(victim), "not yours");
  EXPECT_FALSE(fs::exists(elsewhere.path() / "absent.txt"));
  EXPECT_EQ(differing(listing(out_.path()), newSet_), "");
  EXPECT_FALSE(fs::is_symlink(out_.path() / "MyFilter.cir"));
}

// Only a staging folder that carries the program's marker and that no
// running writer holds is removed; a user's files of a like name stay.
TEST(Leftovers, OnlyTheProgramsOwnAreRemoved) {
  schematics_test::ScratchFolder out;
  const fs::path killed = out.path() / ".korvelin-abc123.d";
  schematics_test::writeFile(killed / "korvelin-staging",
                             "Korvelin staging folder: files of an unfinished write, safe to delete.\n");
  schematics_test::writeFile(killed / "0", "half a schematic");
  schematics_test::writeFile(out.path() / ".korvelin-xyz789.d/notes", "mine, no marker");
  schematics_test::writeFile(out.path() / ".korvelin-def456.d/korvelin-staging", "mine, other words");
  schematics_test::writeFile(out.path() / ".korvelin-abcdef.tmp", "mine too");
  // Killed before its marker: empty, so nobody's.
  fs::create_directories(out.path() / ".korvelin-empty1.d");

  korvelin::FileSet running(out.str());
  running.stage(out.str() + "/running.txt", "still being written");
  DesignRequest r;
  r.ptxt = true;
  r.tpath = out.str();
  EXPECT_EQ(korvelin::netlists(r).code, 0);
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_FALSE(fs::exists(out.path() / ".korvelin-empty1.d"));
  EXPECT_TRUE(fs::exists(out.path() / ".korvelin-xyz789.d/notes"));
  EXPECT_TRUE(fs::exists(out.path() / ".korvelin-def456.d/korvelin-staging"));
  EXPECT_TRUE(fs::exists(out.path() / ".korvelin-abcdef.tmp"));
  running.commit();  // its staging folder survived the other run's clean-up
  EXPECT_EQ(schematics_test::readFile(out.path() / "running.txt"), "still being written");
}

}  // namespace
