#pragma once
// Builds designs for the response tests the way the front ends do: a request
// as typed, the engine's value table, the response module's reading of both.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Backend/Backend.h"
#include "response/response.h"

namespace responsetest {

struct DesignCase {
  std::string name;
  int fclass = 0, ftype = 0, ftopo = 0;
  std::string order = "4";
  korvelin::BandForm form = korvelin::BandForm::automatic;
};

inline void PrintTo(const DesignCase& c, std::ostream* os) { *os << c.name; }

inline korvelin::DesignRequest requestOf(const DesignCase& c) {
  korvelin::DesignRequest r;
  r.fclass = c.fclass;
  r.ftype = c.ftype;
  r.ftopo = c.ftopo;
  r.order = c.order;
  r.fc = "1k";
  r.lcorner = "1k";
  r.ucorner = "10k";
  r.att = "50";
  r.rip = "0.5";
  r.ptxt = true;
  r.bandForm = c.form;
  return r;
}

// The design with its table; fails the test when the engine refuses it.
inline korvelin::response::Design designed(const DesignCase& c) {
  const auto request = requestOf(c);
  const auto outcome = korvelin::designValues(request);
  EXPECT_FALSE(outcome.table.empty()) << c.name << ": " << outcome.answer.message;
  const auto design = korvelin::response::readDesign(request, outcome.table);
  EXPECT_TRUE(design.has_value()) << c.name;
  return design.value_or(korvelin::response::Design{});
}

inline std::string caseName(const ::testing::TestParamInfo<DesignCase>& info) {
  return info.param.name;
}

}  // namespace responsetest
