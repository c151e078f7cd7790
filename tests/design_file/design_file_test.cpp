// Design files: every field and choice comes back as typed, and every file
// that is not a design of this format is refused by a message that names the
// field or the line, without a result.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "design_file/design_file.h"
#include "scratch_folder.h"

namespace {

using korvelin::DesignRequest;
namespace design_file = korvelin::design_file;

// A request unlike the defaults in every field, with texts the form may hold.
DesignRequest unusual() {
  DesignRequest r;
  r.fclass = 3;
  r.ftype = 4;
  r.ftopo = 1;
  r.op = 2;
  r.order = "6";
  r.fc = "4k7";
  r.fs = "1.5E3";
  r.att = "72.5";
  r.rip = "0.25";
  r.CV = "2Meg2";
  r.lcorner = " 1k ";
  // A double quote, a backslash and a non-ASCII micro sign, so the writer must escape each of them
  // and the reader must undo the escapes exactly. The blanks around `lcorner` and `gbw` must also
  // survive, since texts are stored as typed.
  r.ucorner = "abc \"quoted\" \\ \u00B5";
  r.timp = "600";
  r.tname = "Anti-alias 1";
  r.series = "E24";
  r.bandForm = korvelin::BandForm::sections;
  r.footprints = korvelin::Footprints::tht;
  r.opAmpPackage = korvelin::OpAmpPackage::dual;
  r.gbw = " 3Meg ";
  r.aol = "80";
  r.gain = "-6.5";
  r.supply = korvelin::SupplyKind::single;
  r.vsupply = "3.3";
  // Three flags are on and three are off, so a swap between a true flag and a false flag shows up
  // as a mismatch.
  r.kicad = r.netlist = r.bom = true;
  r.spice = r.ptxt = r.kicadSch = false;
  return r;
}

// Compares member by member rather than with an equality operator: the four choices first, then
// fifteen text fields and six output flags through pointers to members. `tpath` is in neither
// list, so a request loaded from a file can match one whose folder was set.
void expectSame(const DesignRequest& a, const DesignRequest& b) {
  EXPECT_EQ(a.fclass, b.fclass);
  EXPECT_EQ(a.ftype, b.ftype);
  EXPECT_EQ(a.ftopo, b.ftopo);
  EXPECT_EQ(a.op, b.op);
  EXPECT_EQ(a.bandForm, b.bandForm);
  EXPECT_EQ(a.footprints, b.footprints);
  EXPECT_EQ(a.opAmpPackage, b.opAmpPackage);
  EXPECT_EQ(a.supply, b.supply);
  // The braced list deduces a list of `std::string DesignRequest::*`, so `a.*field` and `b.*field`
  // read the same member of both requests. Adding a text field to `DesignRequest` means adding it
  // here, or the round-trip tests will not notice if it is lost.
  for (auto field : {&DesignRequest::order, &DesignRequest::fc, &DesignRequest::fs,
                     &DesignRequest::att, &DesignRequest::rip, &DesignRequest::CV,
                     &DesignRequest::lcorner, &DesignRequest::ucorner, &DesignRequest::timp,
                     &DesignRequest::tname, &DesignRequest::series, &DesignRequest::gbw,
                     &DesignRequest::aol, &DesignRequest::gain, &DesignRequest::vsupply})
    EXPECT_EQ(a.*field, b.*field);
  for (auto flag : {&DesignRequest::kicad, &DesignRequest::spice, &DesignRequest::ptxt,
                    &DesignRequest::netlist, &DesignRequest::kicadSch, &DesignRequest::bom})
    EXPECT_EQ(a.*flag, b.*flag);
}

// Two round trips. The unusual request makes the writer put every optional key in the file. The
// default-constructed one makes it leave the optional keys out and makes the reader fill them back
// in.
TEST(DesignFile, EveryFieldComesBackAsTyped) {
  const auto loaded = design_file::fromText(design_file::toText(unusual()));
  ASSERT_TRUE(loaded.request) << loaded.error;
  expectSame(*loaded.request, unusual());
  EXPECT_TRUE(loaded.request->tpath.empty());  // the folder is the machine's, not the design's
  const auto defaults = design_file::fromText(design_file::toText(DesignRequest{}));
  ASSERT_TRUE(defaults.request) << defaults.error;
  expectSame(*defaults.request, DesignRequest{});
}

// `save` answers with an empty text on success. `load` answers like `fromText`, with a request or
// an error. The two read errors quote the path and then the C library's text for a missing file
// and for a directory.
TEST(DesignFile, SavedThroughTheSafeWriterAndLoadedBack) {
  schematics_test::ScratchFolder folder;
  const std::string path = folder.str() + "/f.korvelin";
  ASSERT_EQ(design_file::save(path, unusual()), "");
  const auto loaded = design_file::load(path);
  ASSERT_TRUE(loaded.request) << loaded.error;
  expectSame(*loaded.request, unusual());
  EXPECT_EQ(design_file::load(folder.str() + "/absent.korvelin").error,
            "Could not read " + folder.str() + "/absent.korvelin: No such file or directory");
  EXPECT_EQ(design_file::load(folder.str()).error, "Could not read " + folder.str() + ": Is a directory");
}

// Every band form is written by its name and read back as itself.
struct BandFormCase {
  const char* name;
  korvelin::BandForm form;
};

// gtest finds this `PrintTo` by argument-dependent lookup, so a failing case is printed by its
// name rather than as raw bytes.
void PrintTo(const BandFormCase& c, std::ostream* os) { *os << c.name; }

class BandFormField : public ::testing::TestWithParam<BandFormCase> {};

TEST_P(BandFormField, WrittenByNameAndReadBack) {
  DesignRequest r = unusual();
  r.bandForm = GetParam().form;
  const std::string text = design_file::toText(r);
  // The exact line, with a two-space indent and a trailing comma, pins the layout: "band_form" is
  // a member of the top-level object and is never its last one.
  EXPECT_NE(text.find("  \"band_form\": \"" + std::string(GetParam().name) + "\",\n"), std::string::npos)
      << text;
  const auto loaded = design_file::fromText(text);
  ASSERT_TRUE(loaded.request) << loaded.error;
  expectSame(*loaded.request, r);
  // `bandFormNamed` gives something that tests as empty for an unknown name (see the end of the
  // test without a band form), and here it must hold the enumerator. `bandFormName` gives a C
  // string.
  EXPECT_EQ(design_file::bandFormNamed(GetParam().name), GetParam().form);
  EXPECT_STREQ(design_file::bandFormName(GetParam().form), GetParam().name);
}

// The lambda names each instance after its file name, for example WrittenByNameAndReadBack/auto.
// The file word for `BandForm::automatic` is "auto".
INSTANTIATE_TEST_SUITE_P(Forms, BandFormField,
                         ::testing::Values(BandFormCase{"auto", korvelin::BandForm::automatic},
                                           BandFormCase{"sections", korvelin::BandForm::sections},
                                           BandFormCase{"halves", korvelin::BandForm::halves}),
                         [](const auto& info) { return std::string(info.param.name); });

// The footprint and op-amp package choices: each written by its name (the
// default left out, so that such a design's file stays as it was) and read
// back as itself; a file without the key reads as the default.
struct PackagingCase {
  // `name` only labels the case. `footprintsLine` and `packageLine` are the key and value as they
  // must appear, without indent or comma.
  const char* name;
  korvelin::Footprints footprints;
  korvelin::OpAmpPackage package;
  const char* footprintsLine;  // the line written, or "" for none
  const char* packageLine;
};

void PrintTo(const PackagingCase& c, std::ostream* os) { *os << c.name; }

class PackagingFields : public ::testing::TestWithParam<PackagingCase> {};

TEST_P(PackagingFields, WrittenByNameUnlessDefaultAndReadBack) {
  DesignRequest r = unusual();
  r.footprints = GetParam().footprints;
  r.opAmpPackage = GetParam().package;
  const std::string text = design_file::toText(r);
  for (const auto& [key, line] : {std::pair{"\"footprints\"", GetParam().footprintsLine},
                                  std::pair{"\"opamp_package\"", GetParam().packageLine}}) {
    // A non-empty expected line must appear with its indent and comma. An empty one means the
    // quoted key must not appear anywhere in the text. For example, in the Defaults case
    // (`smd0805`, `single`), neither "\"footprints\"" nor "\"opamp_package\"" may occur.
    if (*line) EXPECT_NE(text.find(std::string("  ") + line + ",\n"), std::string::npos) << text;
    else EXPECT_EQ(text.find(key), std::string::npos) << text;
  }
  const auto loaded = design_file::fromText(text);
  ASSERT_TRUE(loaded.request) << loaded.error;
  expectSame(*loaded.request, r);
}

// `Footprints::none` is not the default, so it is written out. The default is `smd0805`. The
// written names carry spaces and capitals, and the reader compares them exactly: "tht" is refused
// in the broken-file cases.
INSTANTIATE_TEST_SUITE_P(
    Choices, PackagingFields,
    ::testing::Values(
        PackagingCase{"Defaults", korvelin::Footprints::smd0805, korvelin::OpAmpPackage::single,
                      "", ""},
        PackagingCase{"None", korvelin::Footprints::none, korvelin::OpAmpPackage::single,
                      "\"footprints\": \"none\"", ""},
        PackagingCase{"Smd0603Dual", korvelin::Footprints::smd0603, korvelin::OpAmpPackage::dual,
                      "\"footprints\": \"SMD 0603\"", "\"opamp_package\": \"dual\""},
        PackagingCase{"Smd1206", korvelin::Footprints::smd1206, korvelin::OpAmpPackage::single,
                      "\"footprints\": \"SMD 1206\"", ""},
        PackagingCase{"ThroughHoleDual", korvelin::Footprints::tht, korvelin::OpAmpPackage::dual,
                      "\"footprints\": \"THT\"", "\"opamp_package\": \"dual\""}),
    [](const auto& info) { return std::string(info.param.name); });

// `text` without one line, which it must hold.
std::string withoutLine(std::string text, const std::string& line) {
  // Only the first occurrence is erased. If the line is absent, a non-fatal failure is recorded
  // and the text comes back unchanged, so the caller keeps running on a file that still holds the
  // line.
  const auto at = text.find(line);
  if (at == std::string::npos) ADD_FAILURE() << "no line " << line << " in\n" << text;
  else text.erase(at, line.size());
  return text;
}

TEST(DesignFile, AFileWithoutPackagingReadsAsTheDefaults) {
  DesignRequest r = unusual();
  // Set explicitly, although `unusual` already has these values, so that the two lines removed
  // below are known to be in the file.
  r.footprints = korvelin::Footprints::tht;
  r.opAmpPackage = korvelin::OpAmpPackage::dual;
  // The two removals touch different lines, so their order does not matter. What is left has
  // neither key and must load as `smd0805` and `single`.
  const std::string text = withoutLine(withoutLine(design_file::toText(r), "  \"footprints\": \"THT\",\n"),
                                       "  \"opamp_package\": \"dual\",\n");
  const auto loaded = design_file::fromText(text);
  ASSERT_TRUE(loaded.request) << loaded.error;
  EXPECT_EQ(loaded.request->footprints, korvelin::Footprints::smd0805);
  EXPECT_EQ(loaded.request->opAmpPackage, korvelin::OpAmpPackage::single);
}

// Files written before the choice was there have no "band_form": they load,
// every other field as it was, the band form automatic.
TEST(DesignFile, AFileWithoutABandFormReadsAsAuto) {
  DesignRequest r = unusual();
  // `halves` rather than the default, so that the line removed below is present and the loaded
  // value visibly changes.
  r.bandForm = korvelin::BandForm::halves;
  std::string text = design_file::toText(r);
  const std::string line = "  \"band_form\": \"halves\",\n";
  const auto at = text.find(line);
  // Unlike `withoutLine`, `ASSERT_NE` ends the test here if the line is missing.
  ASSERT_NE(at, std::string::npos) << text;
  text.erase(at, line.size());
  const auto loaded = design_file::fromText(text);
  ASSERT_TRUE(loaded.request) << loaded.error;
  r.bandForm = korvelin::BandForm::automatic;
  expectSame(*loaded.request, r);
  // Only the exact word "auto" names the automatic form. Both the empty text and the enumerator's
  // own spelling "automatic" are refused.
  EXPECT_FALSE(design_file::bandFormNamed(""));
  EXPECT_FALSE(design_file::bandFormNamed("automatic"));
}

// The op-amp fields are written as typed wherever the op-amp is not the
// default one, and a design with the default op-amp is saved as it was before
// the fields were there.
struct OpAmpCase {
  const char* name;
  const char* gbw;
  const char* aol;
  // Both fields are written or neither is. In the gain_only case, `gbw` is still the empty
  // default, yet a change to `aol` alone writes both keys.
  bool written;  // the file holds both fields
};

void PrintTo(const OpAmpCase& c, std::ostream* os) {
  *os << c.name << " (\"" << c.gbw << "\", \"" << c.aol << "\")";
}

class OpAmpFields : public ::testing::TestWithParam<OpAmpCase> {};

TEST_P(OpAmpFields, WrittenAsTypedUnlessTheDefaultAndReadBack) {
  DesignRequest r = unusual();
  r.gbw = GetParam().gbw;
  r.aol = GetParam().aol;
  const std::string text = design_file::toText(r);
  // The search uses the typed text verbatim, so the blanks in " 1e7" and "90 " must be kept in the
  // file.
  const bool gbw = text.find("  \"gbw\": \"" + std::string(GetParam().gbw) + "\",\n") != std::string::npos;
  const bool aol = text.find("  \"aol\": \"" + std::string(GetParam().aol) + "\",\n") != std::string::npos;
  EXPECT_EQ(gbw, GetParam().written) << text;
  EXPECT_EQ(aol, GetParam().written) << text;
  if (!GetParam().written) {
    EXPECT_EQ(text.find("\"gbw\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"aol\""), std::string::npos) << text;
  }
  const auto loaded = design_file::fromText(text);
  ASSERT_TRUE(loaded.request) << loaded.error;
  expectSame(*loaded.request, r);
}

// The defaults are an empty `gbw` and an `aol` of "100". The comparison is by text, not by
// meaning: "ideal" differs from "" and is written. The file accepts words like "fast" and "high",
// because reading them as numbers happens elsewhere.
INSTANTIATE_TEST_SUITE_P(Texts, OpAmpFields,
                         ::testing::Values(OpAmpCase{"default", "", "100", false},
                                           OpAmpCase{"ideal_typed", "ideal", "100", true},
                                           OpAmpCase{"gain_only", "", "80", true},
                                           OpAmpCase{"bandwidth_only", "3Meg", "100", true},
                                           OpAmpCase{"both", " 1e7", "90 ", true},
                                           OpAmpCase{"not_numbers", "fast", "high", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Files written before the op-amp was kept have neither field: they load with
// the default op-amp, every other field as it was.
TEST(DesignFile, AFileWithoutOpAmpFieldsReadsAsTheDefaultOpAmp) {
  DesignRequest r = unusual();
  std::string text = design_file::toText(r);
  // Each C string in the list is turned into a `std::string` for the loop variable. They match the
  // values `unusual` sets for `gbw` (" 3Meg ") and `aol` ("80").
  for (const std::string line : {"  \"gbw\": \" 3Meg \",\n", "  \"aol\": \"80\",\n"}) {
    const auto at = text.find(line);
    ASSERT_NE(at, std::string::npos) << text;
    text.erase(at, line.size());
  }
  const auto loaded = design_file::fromText(text);
  ASSERT_TRUE(loaded.request) << loaded.error;
  // The expected values are taken from a default-constructed request, so the test follows the
  // defaults if they change.
  r.gbw = DesignRequest{}.gbw;
  r.aol = DesignRequest{}.aol;
  expectSame(*loaded.request, r);
}

// The pass-band gain and the supply: written as typed unless all three are
// the defaults (a unity-gain design on the dual supply is saved as it was
// before the fields were there), and read back as written.
struct GainSupplyCase {
  const char* name;
  const char* gain;
  korvelin::SupplyKind supply;
  const char* vsupply;
  // The defaults are a gain of "0", the dual supply and "5". A change to any one of the three
  // writes all three keys. For example, voltage_only still writes "gain": "0" and "supply":
  // "dual".
  bool written;  // the file holds all three keys
};

void PrintTo(const GainSupplyCase& c, std::ostream* os) {
  *os << c.name << " (\"" << c.gain << "\", " << design_file::nameIn(design_file::supplyNames(), c.supply)
      << ", \"" << c.vsupply << "\")";
}

class GainSupplyFields : public ::testing::TestWithParam<GainSupplyCase> {};

TEST_P(GainSupplyFields, WrittenAsTypedUnlessTheDefaultsAndReadBack) {
  const auto& c = GetParam();
  DesignRequest r = unusual();
  r.gain = c.gain;
  r.supply = c.supply;
  r.vsupply = c.vsupply;
  const std::string text = design_file::toText(r);
  // The expected supply line is built from the table rather than a fixed word, so the test checks
  // that the writer uses the table's name. Each line is searched for on its own, so the array's
  // order says nothing about the order in the file.
  const std::string lines[] = {
      std::string("  \"supply\": \"") + design_file::nameIn(design_file::supplyNames(), c.supply) + "\",\n",
      std::string("  \"gain\": \"") + c.gain + "\",\n",
      std::string("  \"vsupply\": \"") + c.vsupply + "\",\n"};
  for (const auto& line : lines) EXPECT_EQ(text.find(line) != std::string::npos, c.written) << line << text;
  if (!c.written)
    for (const char* key : {"\"supply\"", "\"gain\"", "\"vsupply\""})
      EXPECT_EQ(text.find(key), std::string::npos) << key << text;
  const auto loaded = design_file::fromText(text);
  ASSERT_TRUE(loaded.request) << loaded.error;
  expectSame(*loaded.request, r);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GainSupplyFields,
    ::testing::Values(
        GainSupplyCase{"default", "0", korvelin::SupplyKind::dual, "5", false},
        GainSupplyCase{"gain_only", "20", korvelin::SupplyKind::dual, "5", true},
        GainSupplyCase{"single_supply_only", "0", korvelin::SupplyKind::single, "5", true},
        GainSupplyCase{"voltage_only", "0", korvelin::SupplyKind::dual, "12", true},
        GainSupplyCase{"all_three", "-6", korvelin::SupplyKind::single, "3.3", true},
        GainSupplyCase{"as_typed", " 6 ", korvelin::SupplyKind::single, "9V", true},
        GainSupplyCase{"not_numbers", "loud", korvelin::SupplyKind::dual, "x", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Files written before the gain and the supply were kept have none of the
// keys: they load as a unity-gain design on the dual supply.
TEST(DesignFile, AFileWithoutGainOrSupplyReadsAsTheDefaults) {
  DesignRequest r = unusual();
  std::string text = design_file::toText(r);
  // These three lines carry `unusual`'s "-6.5", `single` and "3.3". With them removed, the loaded
  // request must hold the default gain, supply and voltage.
  for (const std::string line :
       {"  \"supply\": \"single\",\n", "  \"gain\": \"-6.5\",\n", "  \"vsupply\": \"3.3\",\n"}) {
    const auto at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line << text;
    text.erase(at, line.size());
  }
  const auto loaded = design_file::fromText(text);
  ASSERT_TRUE(loaded.request) << loaded.error;
  r.gain = DesignRequest{}.gain;
  r.supply = DesignRequest{}.supply;
  r.vsupply = DesignRequest{}.vsupply;
  expectSame(*loaded.request, r);
}

struct BrokenCase {
  const char* name;
  // Only the first occurrence of `replace` is changed. For example, "\"lowpass\"" first occurs as
  // the class value, and "\"kicad\": false" cannot match a longer key because the closing quote is
  // part of it.
  const char* replace;  // a piece of the valid file's text...
  const char* with;     // ...and what it becomes
  std::string error;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenFile : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFile, RefusedByName) {
  // This is the file of a default request. It holds "band_form" but none of the optional op-amp,
  // packaging, gain or supply keys, which is why those cases insert their key right after the
  // band_form line.
  std::string text = design_file::toText(DesignRequest{});
  const auto at = text.find(GetParam().replace);
  ASSERT_NE(at, std::string::npos) << GetParam().replace;
  text.replace(at, std::string(GetParam().replace).size(), GetParam().with);
  const auto loaded = design_file::fromText(text);
  // A refused file gives an error and no request at all, never a partial one.
  EXPECT_FALSE(loaded.request.has_value());
  EXPECT_EQ(loaded.error, GetParam().error);
}

// The line and column in the JSON cases depend on the default file's layout, so adding or
// reordering keys in the writer changes them. Version 2 is refused as later, while a version
// written as text is refused on its type. Unknown keys are errors, including inside "outputs",
// whose keys are named with a dotted path such as "outputs.pdf". Choices are matched exactly
// ("Halves", "Single" and "tht" are refused), and optional keys are type-checked too.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFile,
    ::testing::Values(
        BrokenCase{"MissingComma", "\"1k\",\n  \"fs\"", "\"1k\"\n  \"fs\"",
                   "The design file is not valid JSON (line 11, column 6)."},
        BrokenCase{"CutShort", "\n  }\n}\n", "\n",
                   "The design file is not valid JSON (line 28, column 1)."},
        BrokenCase{"NotAnObject", "{\n  \"format\"", "[\n  \"format\"",
                   "The design file is not valid JSON (line 2, column 11)."},
        BrokenCase{"LaterVersion", "\"format_version\": 1", "\"format_version\": 2",
                   "The design file has format version 2, from a later Korvelin; this one reads "
                   "format version 1."},
        BrokenCase{"VersionAsText", "\"format_version\": 1", "\"format_version\": \"1\"",
                   "The design file's field \"format_version\" must be a whole number."},
        BrokenCase{"OtherFormat", "\"korvelin-design\"", "\"spreadsheet\"",
                   "The design file is not a Korvelin design: its field \"format\" must be "
                   "\"korvelin-design\"."},
        BrokenCase{"MissingField", "  \"fc\": \"1k\",\n", "",
                   "The design file has no field \"fc\"."},
        BrokenCase{"UnknownField", "  \"fc\": \"1k\",\n", "  \"fc\": \"1k\",\n  \"offset\": \"6\",\n",
                   "The design file has a field this program does not know: \"offset\"."},
        BrokenCase{"OrderAsNumber", "\"order\": \"2\"", "\"order\": 2",
                   "The design file's field \"order\" must be a text."},
        BrokenCase{"UnknownClass", "\"lowpass\"", "\"notch\"",
                   "The design file's field \"class\" must be one of lowpass, highpass, "
                   "bandpass, bandstop, not \"notch\"."},
        BrokenCase{"UnknownSeries", "\"exact\"", "\"E13\"",
                   "The design file's field \"series\" must be one of exact, E6, E12, E24, E48, "
                   "E96, not \"E13\"."},
        BrokenCase{"UnknownBandForm", "\"band_form\": \"auto\"", "\"band_form\": \"cascade\"",
                   "The design file's field \"band_form\" must be one of auto, sections, halves, "
                   "not \"cascade\"."},
        BrokenCase{"BandFormInCapitals", "\"band_form\": \"auto\"", "\"band_form\": \"Halves\"",
                   "The design file's field \"band_form\" must be one of auto, sections, halves, "
                   "not \"Halves\"."},
        BrokenCase{"BandFormAsNumber", "\"band_form\": \"auto\"", "\"band_form\": 2",
                   "The design file's field \"band_form\" must be a text."},
        BrokenCase{"GainBandwidthAsNumber", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"gbw\": 3000000,\n",
                   "The design file's field \"gbw\" must be a text."},
        BrokenCase{"OpenLoopGainAsNumber", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"aol\": 100,\n",
                   "The design file's field \"aol\" must be a text."},
        BrokenCase{"UnknownFootprints", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"footprints\": \"SMD 0402\",\n",
                   "The design file's field \"footprints\" must be one of none, SMD 0603, SMD "
                   "0805, SMD 1206, THT, not \"SMD 0402\"."},
        BrokenCase{"FootprintsInSmallLetters", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"footprints\": \"tht\",\n",
                   "The design file's field \"footprints\" must be one of none, SMD 0603, SMD "
                   "0805, SMD 1206, THT, not \"tht\"."},
        BrokenCase{"FootprintsAsNumber", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"footprints\": 805,\n",
                   "The design file's field \"footprints\" must be a text."},
        BrokenCase{"UnknownOpAmpPackage", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"opamp_package\": \"quad\",\n",
                   "The design file's field \"opamp_package\" must be one of single, dual, not "
                   "\"quad\"."},
        BrokenCase{"UnknownSupply", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"supply\": \"triple\",\n",
                   "The design file's field \"supply\" must be one of dual, single, not "
                   "\"triple\"."},
        BrokenCase{"SupplyInCapitals", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"supply\": \"Single\",\n",
                   "The design file's field \"supply\" must be one of dual, single, not "
                   "\"Single\"."},
        BrokenCase{"GainAsNumber", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"gain\": 20,\n",
                   "The design file's field \"gain\" must be a text."},
        BrokenCase{"SupplyVoltageAsNumber", "\"band_form\": \"auto\",\n",
                   "\"band_form\": \"auto\",\n  \"vsupply\": 3.3,\n",
                   "The design file's field \"vsupply\" must be a text."},
        BrokenCase{"OutputAsText", "\"kicad\": false", "\"kicad\": \"yes\"",
                   "The design file's field \"outputs.kicad\" must be true or false."},
        BrokenCase{"OutputMissing", "    \"kicad\": false,\n", "",
                   "The design file has no field \"outputs.kicad\"."},
        BrokenCase{"OutputUnknown", "\"text\": false", "\"text\": false, \"pdf\": true",
                   "The design file has a field this program does not know: \"outputs.pdf\"."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
