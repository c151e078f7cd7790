// The driver from the window's texts: conversion, refusals and failures.
#include <gtest/gtest.h>

#include "Backend/Backend.h"
#include "log_capture.h"

namespace korvelin {
namespace {

constexpr const char* kFillOut = "Please fill out all Entry fields.\n";
constexpr const char* kOrder = "Please choose a order grater than 0";

DesignRequest withKicad() {
  DesignRequest r;
  r.kicad = true;
  r.tpath = ::testing::TempDir();
  return r;
}

TEST(Netlists, OrderBelowOneIsRefused) {
  for (const char* order : {"0", "0.7", "-2", "-0", "1m"}) {
    DesignRequest r = withKicad();
    r.order = order;
    EXPECT_EQ(netlists(r), (StatusPair{-1, kOrder})) << order;
  }
}

TEST(Netlists, UnreadableOrderFailsWithTheIntegerStepsText) {
  for (const char* order : {"abc", "", "1e999", "inf"}) {
    DesignRequest r = withKicad();
    r.order = order;
    testing::LogCapture log;
    const StatusPair answer = netlists(r);
    EXPECT_EQ(answer.code, -1) << order;
    EXPECT_NE(answer.message, kFillOut) << order;
    EXPECT_FALSE(answer.message.empty()) << order;
    EXPECT_EQ(log.countContaining("Failed in the main Backend Function"), 1u) << order;
  }
}

std::string notANumber(const char* field) {
  return std::string("The ") + field +
         " is not a number: type digits with an SI prefix (\"4n7\", \"10k\", \"1.5Meg\") or "
         "an exponent (\"1.5e3\").";
}

// An empty field is one not filled out; typed text that is no number is
// named by its field.
TEST(Netlists, UnconvertibleFieldsAreNamed) {
  using Field = std::string DesignRequest::*;
  const struct {
    Field field;
    const char* text;
    std::string answer;
  } cases[] = {
      {&DesignRequest::fc, "", kFillOut},
      {&DesignRequest::fc, "1,5k", notANumber("cutoff frequency")},
      {&DesignRequest::fs, "", kFillOut},
      {&DesignRequest::fs, "0x10", notANumber("stop-band frequency")},
      {&DesignRequest::att, "x", notANumber("stop-band attenuation")},
      {&DesignRequest::rip, "1,5", notANumber("pass-band ripple")},
      {&DesignRequest::CV, "k", notANumber("resistor value")},
      {&DesignRequest::lcorner, "nan", notANumber("lower corner frequency")},
      {&DesignRequest::ucorner, " ", kFillOut},
      {&DesignRequest::timp, "inf", notANumber("target impedance")},
  };
  for (const auto& c : cases) {
    DesignRequest r = withKicad();
    r.*c.field = c.text;
    testing::LogCapture log;
    EXPECT_EQ(netlists(r), (StatusPair{-1, c.answer})) << c.text;
    EXPECT_EQ(log.countContaining("cEEn failed"), 1u) << c.text;
  }
}

// The texts the program writes, and scientific notation, design as numbers.
TEST(Netlists, ScientificAndWrittenTextsDesign) {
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
  EXPECT_EQ(netlists(r), (StatusPair{-1, "Please choose a output format"}));
}

TEST(Netlists, OrdersThatWouldExhaustTheMachineAreRefusedFirst) {
  for (const char* order : {"101", "1G", "1e300", "1Y"}) {
    DesignRequest r = withKicad();
    r.order = order;
    const StatusPair answer = netlists(r);
    EXPECT_EQ(answer.code, -1);
    EXPECT_NE(answer.message.find("100"), std::string::npos) << order;
  }
}

TEST(Netlists, IndicesOutsideTheTablesFail) {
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
  EXPECT_EQ(d.type, (std::map<int, std::string>{
                        {0, "but"}, {1, "bes"}, {2, "ch1"}, {3, "ch2"}, {4, "ell"}, {5, "leg"}}));
  EXPECT_EQ(d.topology, (std::map<int, std::string>{{0, "sk"}, {1, "mfb"}, {2, "lum"}}));
  EXPECT_EQ(d.fclass, (std::map<int, std::string>{{0, "lp"}, {1, "hp"}, {2, "bp"}, {3, "bs"}}));
}

// Any text in any field: the engine answers, it never crashes or hangs.
TEST(Netlists, AnyTextInAnyFieldGetsAnAnswer) {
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
      EXPECT_EQ(answer.code, -1);
      EXPECT_FALSE(answer.message.empty());
    }
  }
}

}  // namespace
}  // namespace korvelin
