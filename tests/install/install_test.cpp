// The build installed into a scratch prefix with `cmake --install`, and the
// installed programs started from another folder, as a user starts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "korvelin/version.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace korvelin::testing {
namespace {

namespace fs = std::filesystem;
using schematics_test::readFile;
using schematics_test::ScratchFolder;

// Sets an environment variable (or, with no value, removes it) while it
// lives; the programs started meanwhile inherit it.
class ScopedEnv {
 public:
  // The old value is read before it is changed, and an empty optional records that the variable
  // was unset, so the destructor can put back either state.
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // Restores the saved value, or removes the variable if it was unset before, so later tests see
  // the environment unchanged.
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the variable a second time, possibly after a newer ScopedEnv had changed
  // it again.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name passed in must outlive the object; every use here passes
  // a string literal.
  const char* name_;
  std::optional<std::string> old_;
};

// The names in a folder, for failure messages ("" when there are none).
std::string listing(const fs::path& dir) {
  std::string names;
  std::error_code ec;
  // The error_code overload yields no entries when the folder cannot be read, so a failure message
  // never throws.
  for (const auto& entry : fs::directory_iterator(dir, ec)) names += entry.path().filename().string() + " ";
  return names;
}

// Each test gets its own scratch folder, and the build is installed into it anew before every
// test.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    // If the install fails, the ASSERT in SetUp stops the test before its body runs, and the
    // output shows why.
    const auto r = runProgram(KORVELIN_CMAKE,
                              {"--install", KORVELIN_BUILD_DIR, "--prefix", prefix().string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    fs::create_directories(work());
  }

  // All these paths lie inside scratch_, so tests never touch a real prefix or the caller's
  // folder.
  fs::path prefix() const { return scratch_.path() / "prefix"; }
  // The folder the user stands in: nothing may be left there.
  fs::path work() const { return scratch_.path() / "work"; }
  fs::path cli() const { return prefix() / "bin" / "korvelin-cli"; }
  fs::path share() const { return prefix() / "share"; }

  ScratchFolder scratch_;
};

TEST_F(Installed, EveryFileLandsInItsStandardPlace) {
  for (const char* file :
       {"bin/korvelin", "bin/korvelin-cli", "share/korvelin/media/head.txt",
        "share/korvelin/media/shead.txt",
        "share/korvelin/img/logo.ico", "share/korvelin/img/ml-large.png",
        "share/applications/korvelin.desktop", "share/icons/hicolor/48x48/apps/korvelin.png",
        "share/icons/hicolor/scalable/apps/korvelin.svg", "share/man/man1/korvelin-cli.1.gz",
        "share/doc/korvelin/copyright"})
    EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
  // others_exec is the execute bit for users who are neither the owner nor in the file's group.
  for (const char* program : {"bin/korvelin", "bin/korvelin-cli"})
    EXPECT_NE(fs::status(prefix() / program).permissions() & fs::perms::others_exec,
              fs::perms::none)
        << program;
  const auto copyright = readFile(share() / "doc/korvelin/copyright");
  EXPECT_NE(copyright.find("MIT License"), std::string::npos);
  EXPECT_NE(copyright.find("Copyright (c) 2026 Korvelin's authors"), std::string::npos);
}

// Every fixed-size icon folder is named WIDTHxHEIGHT, and the PNG inside must have exactly those
// pixel sizes.
TEST_F(Installed, EveryIconHasTheSizeItsFolderNames) {
  int sizes = 0;
  for (const auto& folder : fs::directory_iterator(share() / "icons/hicolor")) {
    const auto name = folder.path().filename().string();
    if (name == "scalable") continue;
    const auto png = readFile(folder.path() / "apps/korvelin.png");
    ASSERT_GE(png.size(), 24u) << name;
    // Bytes 1 to 3 of every PNG signature spell "PNG".
    ASSERT_EQ(png.substr(1, 3), "PNG") << name;
    // The IHDR chunk: width and height, big-endian, from byte 16.
    const auto be32 = [&png](size_t at) {
      unsigned value = 0;
      // Builds the value from four big-endian bytes: 00 00 00 30 gives 48.
      for (size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>(png[at + k]);
      return value;
    };
    // For the folder "48x48", the width at byte 16 and the height at byte 20 must both read 48.
    EXPECT_EQ(std::to_string(be32(16)) + "x" + std::to_string(be32(20)), name);
    ++sizes;
  }
  // The "scalable" folder is skipped and not counted, so at least five folders with a fixed size
  // are needed.
  EXPECT_GE(sizes, 5);
  EXPECT_NE(readFile(share() / "icons/hicolor/scalable/apps/korvelin.svg").find("<svg"),
            std::string::npos);
}

TEST_F(Installed, DesktopEntryStartsTheInstalledProgramWithItsIcon) {
  std::map<std::string, std::string> keys;
  std::istringstream in(readFile(share() / "applications/korvelin.desktop"));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "[Desktop Entry]");
  // Each line is split at its first '=', so a value may itself contain '='. Lines without one,
  // such as section headers, are skipped, and a repeated key keeps its last value.
  while (std::getline(in, line))
    if (const auto eq = line.find('='); eq != std::string::npos)
      keys[line.substr(0, eq)] = line.substr(eq + 1);
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Korvelin");
  EXPECT_FALSE(keys["Comment"].empty());
  // Exec must be a bare program name, with no arguments, that exists in the prefix's bin folder.
  EXPECT_TRUE(fs::is_regular_file(prefix() / "bin" / keys["Exec"])) << keys["Exec"];
  EXPECT_TRUE(fs::is_regular_file(share() / "icons/hicolor/48x48/apps" / (keys["Icon"] + ".png")))
      << keys["Icon"];
  for (const char* category : {"Electronics;", "Engineering;"})
    EXPECT_NE(keys["Categories"].find(category), std::string::npos) << keys["Categories"];
}

// Every option that any command's --help lists must appear in bold in the manual page, which is
// read after gzip unpacks it.
TEST_F(Installed, ManualPageNamesEveryOptionTheHelpNames) {
  const auto page = runProgram(KORVELIN_GZIP, {"-dc", (share() / "man/man1/korvelin-cli.1.gz").string()});
  ASSERT_EQ(page.exitCode, 0) << page.err;
  EXPECT_EQ(page.out.rfind(".TH KORVELIN\\-CLI 1 ", 0), 0u);
  EXPECT_NE(page.out.find("\"Korvelin " KORVELIN_VERSION "\""), std::string::npos);
  int options = 0;
  for (const char* command : {"design", "order", "attenuation"}) {
    EXPECT_NE(page.out.find(std::string(".SS ") + command + "\n"), std::string::npos) << command;
    std::istringstream help(runProgram(cli().string(), {command, "--help"}).out);
    std::string line;
    while (std::getline(help, line)) {
      if (line.rfind("  --", 0) != 0) continue;
      // For a help line such as "  --kicad-sch  ...", the name runs from byte 4 up to the next
      // space, giving "kicad-sch".
      const auto name = line.substr(4, line.find(' ', 4) - 4);
      // The page writes every hyphen as roff's "\-", inside names too ("--kicad-sch").
      std::string roffName;
      for (const char c : name) roffName += c == '-' ? std::string("\\-") : std::string(1, c);
      // Looks for the roff bold form, for example \fB\-\-kicad\-sch\fR.
      EXPECT_NE(page.out.find("\\fB\\-\\-" + roffName + "\\fR"), std::string::npos) << name;
      ++options;
    }
  }
  // At least 25 options across the three commands must be found, so an empty help output cannot
  // pass.
  EXPECT_GE(options, 25);
}

TEST_F(Installed, CliPrintsTheProjectVersion) {
  // The CLI is run from the work folder, not from the prefix, so it cannot depend on finding files
  // in the folder it starts in.
  const auto r = runProgram(cli().string(), {"--version"}, work().string());
  EXPECT_EQ(r.out, "korvelin-cli " KORVELIN_VERSION "\n");
  EXPECT_EQ(r.exitCode, 0);
}

// Designs an order-4 filter in every output format and checks the summary, the files written and
// where the log goes.
TEST_F(Installed, CliDesignsFromAnotherFolderWithTheInstalledTemplates) {
  const auto out = scratch_.path() / "out";
  fs::create_directories(out);
  // Setting XDG_STATE_HOME inside the scratch folder keeps the log out of the real user's state
  // folder.
  ScopedEnv xdg("XDG_STATE_HOME", (scratch_.path() / "state").string());
  const auto r = runProgram(cli().string(),
                            {"design", "--order", "4", "--kicad", "--ltspice", "--text", "--out",
                             out.string()},
                            work().string());
  std::string listed;
  for (const char* file :
       {"MyFilter.asc", "MyFilter.sch", "MyFilter-cache.lib", "idealOpAmp.lib", "MyFilter.txt"})
    listed += (out / file).string() + "\n";
  EXPECT_EQ(r.out, "Success\nLargest gain-bandwidth product needed: 131 kHz (Stage 2)\n" + listed)
      << r.err;
  EXPECT_EQ(r.exitCode, 0);
  for (const char* file :
       {"MyFilter.sch", "MyFilter-cache.lib", "idealOpAmp.lib", "MyFilter.asc", "MyFilter.txt"})
    EXPECT_GT(fs::file_size(out / file), 0u) << file;
  // The sheet starts with the installed template up to its paper, which is
  // the design's.
  const auto head = readFile(share() / "korvelin/media/head.txt");
  // The sheet must match the template only up to "$Descr ", because from there on the paper line
  // is the design's own.
  const auto paper = head.find("$Descr ");
  ASSERT_NE(paper, std::string::npos);
  EXPECT_EQ(readFile(out / "MyFilter.sch").rfind(head.substr(0, paper), 0), 0u);
  // Installed, it logs in the state folder however it was started, never in
  // the work folder or beside the system's programs.
  EXPECT_TRUE(fs::is_empty(work())) << listing(work());
  EXPECT_FALSE(fs::exists(prefix() / "bin/korvelin-cli.log"));
  EXPECT_TRUE(fs::exists(scratch_.path() / "state/korvelin/korvelin-cli.log"));
}

// With the media folder removed, a KiCad design has to fail with exit code 1 and report that the
// template could not be read.
TEST_F(Installed, CliWithoutItsShareFolderCannotDrawKiCad) {
  // The templates come from <prefix>/share/korvelin and from nowhere else.
  fs::remove_all(share() / "korvelin/media");
  const auto r = runProgram(cli().string(), {"design", "--kicad", "--out", work().string()},
                            work().string());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("its template"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("could not be read"), std::string::npos) << r.out;
}

// Started by its bare name through PATH, an installed program logs in the
// user's state folder, whatever folder the user stands in.
TEST_F(Installed, StartedThroughPathLogsInTheStateFolder) {
  const auto home = scratch_.path() / "home";
  const auto state = scratch_.path() / "state";
  // Each case gives a value for XDG_STATE_HOME (or none) and the folder the log must then land in;
  // a relative value falls back to HOME.
  const struct {
    const char* name;
    std::optional<std::string> xdgStateHome;
    fs::path expected;
  } cases[] = {
      {"XDG_STATE_HOME set", state.string(), state / "korvelin"},
      {"XDG_STATE_HOME unset", std::nullopt, home / ".local/state/korvelin"},
      {"XDG_STATE_HOME relative, so ignored", "relative/state", home / ".local/state/korvelin"},
  };
  // HOME is set once for all cases, while XDG_STATE_HOME is set again on each pass and restored at
  // the end of that pass.
  ScopedEnv homeVar("HOME", home.string());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both folders are cleared first, so a log left by an earlier case cannot satisfy this one.
    fs::remove_all(home);
    fs::remove_all(state);
    ScopedEnv xdg("XDG_STATE_HOME", c.xdgStateHome);
    // The order "abc" is refused with exit code 1, which writes a CRITICAL:root: record to the
    // log.
    const auto r =
        runProgram(cli().string(), {"design", "--order", "abc", "--text"}, work().string(),
                   "korvelin-cli");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(readFile(c.expected / "korvelin-cli.log").find("CRITICAL:root:"), std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::is_empty(work())) << listing(work());
    EXPECT_FALSE(fs::exists(prefix() / "bin/korvelin-cli.log"));
  }
}

TEST_F(Installed, WindowWithoutDisplaySaysSoAndLogsInTheStateFolder) {
  // With both display variables unset there is no desktop session, so the window program must stop
  // and say so.
  ScopedEnv display("DISPLAY", std::nullopt);
  ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
  ScopedEnv xdg("XDG_STATE_HOME", (scratch_.path() / "state").string());
  const auto r = runProgram((prefix() / "bin/korvelin").string(), {}, work().string(), "korvelin");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("needs a desktop session"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(scratch_.path() / "state/korvelin/korvelin.log"));
  EXPECT_TRUE(fs::is_empty(work())) << listing(work());
}

// A program that runs from its own folder with its data beside it (the build
// folder, an unpacked copy) keeps its log there when started by a bare name;
// without the data beside it, it counts as installed.
TEST(LogPlace, BareNameLogsBesideAProgramWithItsDataElseInTheStateFolder) {
  // A second ScratchFolder is used because this test does not use the Installed fixture and
  // installs nothing.
  const ScratchFolder scratch;
  const auto work = scratch.path() / "work";
  const auto state = scratch.path() / "state";
  fs::create_directories(work);
  ScopedEnv xdg("XDG_STATE_HOME", state.string());
  for (const bool withData : {true, false}) {
    SCOPED_TRACE(withData ? "data beside the program" : "program alone");
    // Each pass uses its own folder, so copy_file never finds a file already in its way.
    const auto app = scratch.path() / (withData ? "unpacked" : "alone");
    fs::create_directories(app);
    fs::copy_file(KORVELIN_CLI, app / "korvelin-cli");
    // Only the media folder is copied next to the program; that is enough for it to keep its log
    // beside itself.
    if (withData) fs::copy(fs::path(KORVELIN_CLI).parent_path() / "media", app / "media");
    // The state folder is cleared on every pass, so the check that the log is absent sees only
    // this pass's run.
    fs::remove_all(state);
    runProgram((app / "korvelin-cli").string(), {"design", "--order", "abc", "--text"},
               work.string(), "korvelin-cli");
    EXPECT_EQ(fs::exists(app / "korvelin-cli.log"), withData);
    EXPECT_EQ(fs::exists(state / "korvelin/korvelin-cli.log"), !withData);
    EXPECT_TRUE(fs::is_empty(work)) << listing(work);
  }
}

}  // namespace
}  // namespace korvelin::testing
