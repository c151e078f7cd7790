// The driver from the window's texts: conversion, refusals and failures.
#include <gtest/gtest.h>

#include "Backend/Backend.h"
#include "log_capture.h"

#include <ostream>

namespace korvelin {
namespace {

// Used for any order that reads as a number under 1. Unlike an unreadable order, this answer
// quotes nothing of what was typed.
constexpr const char* kOrder = "Filter order: must be at least 1; write a whole number such as 4";
// The tail shared by the messages of every frequency field: cutoff, stop-band and both corners.
constexpr const char* kFrequencyExample = "; write 1.5k, 4n7 or 1e3";

// One output is chosen so that `netlists` gets past its check for a missing output format. The
// folder is gtest's temporary one.
DesignRequest withKicad() {
  DesignRequest r;
  r.kicad = true;
  r.tpath = ::testing::TempDir();
  return r;
}

TEST(Netlists, OrderBelowOneIsRefused) {
  // Each of these reads as a number under 1, including "-0" and "1m". `designValues` must name the
  // order as the refused field, just as `netlists` refuses it.
  for (const char* order : {"0", "0.7", "-2", "-0", "1m"}) {
    DesignRequest r = withKicad();
    r.order = order;
    EXPECT_EQ(netlists(r), (StatusPair{-1, kOrder})) << order;
    EXPECT_EQ(designValues(r).refusedField, RequestField::order) << order;
  }
}

// A field that gives no number: the answer names the field as the window
// labels it, quotes what was typed, and shows how to write it; the outcome
// says which field it is, so that the window can mark it.
struct Unconvertible {
  // `field` points at the text member that is set to `text`. `answer` is the full expected
  // message, and `refused` is the field the outcome must mark.
  const char* name;
  std::string DesignRequest::*field;
  std::string text;
  std::string answer;
  RequestField refused;
};

void PrintTo(const Unconvertible& c, std::ostream* os) { *os << c.name << " \"" << c.text << '"'; }

class UnconvertibleField : public ::testing::TestWithParam<Unconvertible> {};

TEST_P(UnconvertibleField, IsNamedWithItsTextAndAnExample) {
  // Checks two routes to the same answer: `netlists` and the preview from `designValues`. A
  // refused preview must have an empty table. A refusal of typed text must not be logged as a
  // backend failure, unlike the out-of-range indices further down, which log exactly one.
  const auto& c = GetParam();
  DesignRequest r = withKicad();
  r.*c.field = c.text;
  testing::LogCapture log;
  EXPECT_EQ(netlists(r), (StatusPair{-1, c.answer}));
  const DesignOutcome preview = designValues(r);
  EXPECT_EQ(preview.answer, (StatusPair{-1, c.answer}));
  EXPECT_EQ(preview.refusedField, c.refused);
  EXPECT_TRUE(preview.table.empty());
  EXPECT_EQ(log.countContaining("Failed in the main Backend Function"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnconvertibleField,
    ::testing::Values(
        Unconvertible{"comma", &DesignRequest::fc, "1,5k",
                      std::string("Cutoff frequency: \"1,5k\" is not a number") + kFrequencyExample,
                      RequestField::fc},
        Unconvertible{"unit", &DesignRequest::fc, "1kHz",
                      std::string("Cutoff frequency: \"1kHz\" is not a number") + kFrequencyExample,
                      RequestField::fc},
        Unconvertible{"word", &DesignRequest::fc, "abc",
                      std::string("Cutoff frequency: \"abc\" is not a number") + kFrequencyExample,
                      RequestField::fc},
        Unconvertible{"empty_cutoff", &DesignRequest::fc, "",
                      std::string("Cutoff frequency: empty") + kFrequencyExample, RequestField::fc},
        Unconvertible{"blank_upper", &DesignRequest::ucorner, " \t",
                      std::string("Upper corner frequency: empty") + kFrequencyExample,
                      RequestField::ucorner},
        Unconvertible{"hex_stop", &DesignRequest::fs, "0x10",
                      std::string("Stop-band frequency: \"0x10\" is not a number") + kFrequencyExample,
                      RequestField::fs},
        Unconvertible{"attenuation", &DesignRequest::att, "x",
                      "Stop-band attenuation: \"x\" is not a number; write decibels such as 60 or 40.5",
                      RequestField::att},
        Unconvertible{"ripple", &DesignRequest::rip, "1,5",
                      "Pass-band ripple: \"1,5\" is not a number; write decibels such as 1 or 0.5",
                      RequestField::rip},
        Unconvertible{"resistor", &DesignRequest::CV, "k",
                      "Resistor value: \"k\" is not a number; write 10k, 4k7 or 1e4", RequestField::CV},
        Unconvertible{"nan_lower", &DesignRequest::lcorner, "nan",
                      std::string("Lower corner frequency: \"nan\" is not a number") + kFrequencyExample,
                      RequestField::lcorner},
        Unconvertible{"impedance", &DesignRequest::timp, "inf",
                      "Target impedance: \"inf\" is not a number; write 50, 600 or 1k",
                      RequestField::timp},
        Unconvertible{"order_word", &DesignRequest::order, "abc",
                      "Filter order: \"abc\" is not a number; write a whole number such as 4",
                      RequestField::order},
        Unconvertible{"order_empty", &DesignRequest::order, "",
                      "Filter order: empty; write a whole number such as 4", RequestField::order},
        // What was typed is quoted short and readable, whatever it holds.
        Unconvertible{"long_text", &DesignRequest::fc, std::string(300, 'k'),
                      "Cutoff frequency: \"" + std::string(24, 'k') + "...\" is not a number" +
                          kFrequencyExample,
                      RequestField::fc},
        Unconvertible{"control_and_broken_bytes", &DesignRequest::fc, "1\n\xff\xc3",
                      std::string("Cutoff frequency: \"1???\" is not a number") + kFrequencyExample,
                      RequestField::fc},
        Unconvertible{"whole_characters", &DesignRequest::fc, "1\xc2\xb5x",
                      std::string("Cutoff frequency: \"1\xc2\xb5x\" is not a number") + kFrequencyExample,
                      RequestField::fc},
        // In the window's order: the order comes before the cutoff.
        Unconvertible{"first_in_the_window", &DesignRequest::order, "two",
                      "Filter order: \"two\" is not a number; write a whole number such as 4",
                      RequestField::order}),
    [](const auto& info) { return std::string(info.param.name); });

// Of two fields that give no number the one higher in the window is named.
TEST(Netlists, TheFirstFieldOfTheWindowIsNamed) {
  DesignRequest r = withKicad();
  // Two fields fail together. The stop-band field is named because it sits above the target
  // impedance in the window. `rfind(..., 0) == 0` is a starts-with test.
  r.timp = "";
  r.fs = "ten";
  const DesignOutcome outcome = designValues(r);
  EXPECT_EQ(outcome.refusedField, RequestField::fs);
  EXPECT_EQ(outcome.answer.message.rfind("Stop-band frequency: \"ten\"", 0), 0u) << outcome.answer.message;
}

// A number the design cannot take names its field as well.
TEST(Netlists, UnusableNumbersNameTheirField) {
  DesignRequest r = withKicad();
  // Each step repairs the field refused before and breaks the next one. "-1k" reads as a number
  // but is refused as not positive, with the same frequency example. After that, the refusals are
  // a lower corner of 3k in the band-pass class, a name with a slash, and unreadable op-amp texts.
  // Once all are repaired, no field is marked.
  r.fc = "-1k";
  const DesignOutcome outcome = designValues(r);
  EXPECT_EQ(outcome.answer,
            (StatusPair{-1, std::string("Cutoff frequency: must be a positive, finite number") +
                                kFrequencyExample}));
  EXPECT_EQ(outcome.refusedField, RequestField::fc);
  r.fc = "1k";
  r.fclass = 2;
  r.lcorner = "3k";
  EXPECT_EQ(designValues(r).refusedField, RequestField::lcorner);
  r.lcorner = "1k";
  r.tname = "a/b";
  EXPECT_EQ(designValues(r).refusedField, RequestField::tname);
  r.tname = "MyFilter";
  r.gbw = "fast";
  EXPECT_EQ(designValues(r).refusedField, RequestField::gbw);
  r.gbw = "3Meg";
  r.aol = "-";
  EXPECT_EQ(designValues(r).refusedField, RequestField::aol);
  r.aol = "100";
  EXPECT_FALSE(designValues(r).refusedField);
}

// An order beyond a double is too large, not unreadable.
TEST(Netlists, AnOrderBeyondADoubleIsTooLarge) {
  DesignRequest r = withKicad();
  // "1e999" overflows a double. It is answered like the orders that are too large, naming the
  // limit of 100, rather than as text that is not a number.
  r.order = "1e999";
  testing::LogCapture log;
  const DesignOutcome outcome = designValues(r);
  EXPECT_NE(outcome.answer.message.find("orders above 100"), std::string::npos) << outcome.answer.message;
  EXPECT_EQ(outcome.refusedField, RequestField::order);
}

// The texts the program writes, and scientific notation, design as numbers.
TEST(Netlists, ScientificAndWrittenTextsDesign) {
  // Every spelling must give a table identical to that of "1000". This covers an upper or lower
  // exponent letter, the "k" and "Meg" suffixes, and a decimal with a suffix: "0.001Meg" is also
  // 1000.
  DesignRequest r;
  r.ptxt = true;
  r.fc = "1000";
  const auto reference = designValues(r);
  ASSERT_EQ(reference.answer, (StatusPair{0, "Success"}));
  for (const char* fc : {"1E3", "1.0E3", "1e3", "1.0k", "0.001Meg", "1k"}) {
    r.fc = fc;
    const auto outcome = designValues(r);
    EXPECT_EQ(outcome.answer, (StatusPair{0, "Success"})) << fc;
    EXPECT_EQ(outcome.table, reference.table) << fc;
  }
}

TEST(Netlists, CornerTestAppliesToEveryClass) {
  // A lower corner of 2k above an upper corner of 1k is refused in all four classes, including
  // low-pass and high-pass.
  for (int fclass : {0, 1, 2, 3}) {
    DesignRequest r = withKicad();
    r.fclass = fclass;
    r.lcorner = "2k";
    r.ucorner = "1k";
    const StatusPair answer = netlists(r);
    EXPECT_EQ(answer.code, -1);
    EXPECT_NE(answer.message.find("corner"), std::string::npos) << answer.message;
  }
}

TEST(Netlists, OddBandDesignsOfHalvesAreRefused) {
  // Order 3 with `halves` in the band-pass and band-stop classes. The two messages differ only in
  // the filter's name and share the tail.
  DesignRequest r = withKicad();
  r.order = "3";
  r.fclass = 2;
  r.bandForm = korvelin::BandForm::halves;
  const std::string tail =
      " filter of lowpass and highpass halves takes even orders only: choose the band "
      "realisation \"sections\" or \"auto\" for an odd order";
  EXPECT_EQ(netlists(r).message, "Sorry, a band-pass" + tail);
  r.fclass = 3;
  EXPECT_EQ(netlists(r).message, "Sorry, a band-stop" + tail);
}

TEST(Netlists, NoOutputChosenIsRefused) {
  DesignRequest r;
  const StatusPair refused{-1,
                           "Please choose an output format: KiCAD, KiCad 6+, LTspice, Textfile, "
                           "SPICE netlist or Bill of materials"};
  EXPECT_EQ(netlists(r), refused);
  // Both routes give the same refusal. No field is marked, because no typed field is at fault.
  EXPECT_EQ(designWith(r, true, {}).answer, refused);
  EXPECT_FALSE(designWith(r, true, {}).refusedField);
}

// The values alone need no output format: the window previews a design
// before any output box is ticked, and it is the design that is written.
TEST(Netlists, ValuesNeedNoOutputFormat) {
  DesignRequest r;
  const DesignOutcome preview = designValues(r);
  EXPECT_EQ(preview.answer, (StatusPair{0, "Success"}));
  r.ptxt = true;
  // The same table with an output chosen as without one.
  EXPECT_EQ(preview.table, designValues(r).table);
  EXPECT_FALSE(preview.table.empty());
}

TEST(Netlists, OrdersThatWouldExhaustTheMachineAreRefusedFirst) {
  // "101" is just above the limit. "1G", "1e300" and "1Y" are far above it. Each answer must
  // mention 100.
  for (const char* order : {"101", "1G", "1e300", "1Y"}) {
    DesignRequest r = withKicad();
    r.order = order;
    const StatusPair answer = netlists(r);
    EXPECT_EQ(answer.code, -1);
    EXPECT_NE(answer.message.find("100"), std::string::npos) << order;
  }
}

TEST(Netlists, IndicesOutsideTheTablesFail) {
  // One index just past each table from `getDict` (four classes and six types) and one below the
  // topologies. These are not refusals of typed text: the answer quotes the index, and the log
  // holds one backend failure line.
  const std::pair<int DesignRequest::*, int> cases[] = {
      {&DesignRequest::fclass, 4}, {&DesignRequest::ftype, 6}, {&DesignRequest::ftopo, -1}};
  for (const auto& [field, index] : cases) {
    DesignRequest r = withKicad();
    r.*field = index;
    testing::LogCapture log;
    const StatusPair answer = netlists(r);
    EXPECT_EQ(answer.code, -1);
    EXPECT_NE(answer.message.find(std::to_string(index)), std::string::npos) << answer.message;
    EXPECT_EQ(log.countContaining("Failed in the main Backend Function"), 1u);
  }
}

TEST(GetDict, MapsIndicesToCodes) {
  const auto& d = getDict();
  // The map sizes bound the valid indices: classes 0 to 3, types 0 to 5 and topologies 0 to 2.
  EXPECT_EQ(d.type, (std::map<int, std::string>{
                        {0, "but"}, {1, "bes"}, {2, "ch1"}, {3, "ch2"}, {4, "ell"}, {5, "leg"}}));
  EXPECT_EQ(d.topology, (std::map<int, std::string>{{0, "sk"}, {1, "mfb"}, {2, "lum"}}));
  EXPECT_EQ(d.fclass, (std::map<int, std::string>{{0, "lp"}, {1, "hp"}, {2, "bp"}, {3, "bs"}}));
}

// Any text in any field: the engine answers, it never crashes or hangs.
TEST(Netlists, AnyTextInAnyFieldGetsAnAnswer) {
  // "1\0k" is built with an explicit length of 3 so that the NUL stays inside the string. The list
  // also holds 10000-character texts, bytes that form no UTF-8 character, format specifiers and a
  // hexadecimal float.
  const std::string texts[] = {"",      " ",     "inf",   "nan",  "1e999",
                               "-0",    "-1e999", std::string(10000, '7'),
                               std::string(10000, 'k'), "\xff\xfe\x80", std::string("1\0k", 3),
                               "\t\n",  "1k5k",  "1/0",   "%s%n", "0x1p3"};
  using Field = std::string DesignRequest::*;
  const Field fields[] = {&DesignRequest::order,   &DesignRequest::fc,      &DesignRequest::fs,
                          &DesignRequest::att,     &DesignRequest::rip,     &DesignRequest::CV,
                          &DesignRequest::lcorner, &DesignRequest::ucorner, &DesignRequest::timp,
                          &DesignRequest::gbw,     &DesignRequest::aol};
  testing::LogCapture quiet;
  for (const auto field : fields) {
    for (const auto& text : texts) {
      DesignRequest r;  // no output chosen: nothing is written
      r.*field = text;
      const StatusPair answer = netlists(r);
      // With no output chosen, every request ends refused, even one whose text is valid. The check
      // is only that some message comes back for each field and text.
      EXPECT_EQ(answer.code, -1);
      EXPECT_FALSE(answer.message.empty());
    }
  }
}

}  // namespace
}  // namespace korvelin
