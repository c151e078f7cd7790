// A design for a real op-amp snapped to a series: the op-amp's line reports
// what the op-amp leaves of the exact values, the series line what the
// snapping costs on top, and no warning blames the op-amp for the snapping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Backend/Backend.h"
#include "response/response.h"

namespace {

// The figure after `label` in `text`, or a negative value when absent.
double figureAfter(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  return at == std::string::npos ? -1 : std::atof(text.c_str() + at + label.size());
}

TEST(SnappedOpAmpDesign, TheOpAmpIsNotBlamedForTheSnapping) {
  korvelin::DesignRequest r;
  r.ftype = 2;  // Chebyshev I, 1 dB: its Q 8 stage is sensitive to snapped values
  r.order = "6";
  r.fc = "20k";
  r.gbw = "3Meg";
  r.series = "E24";
  r.netlist = true;
  const auto outcome = korvelin::designWith(r, false, [](const auto& q, const auto& t) {
    return korvelin::response::deviation(q, t);
  });
  const double snapped = figureAfter(outcome.summary, "E24 values: worst deviation ");
  const double opAmp = figureAfter(outcome.summary, "over the pass band with this op-amp: ");
  ASSERT_GE(snapped, 0) << outcome.summary;
  ASSERT_GE(opAmp, 0) << outcome.summary;
  EXPECT_GT(snapped, 0.1);  // the snapping does cost here
  EXPECT_LT(opAmp, 0.01);   // the op-amp, pre-distorted for, does not
  EXPECT_EQ(outcome.answer.message.find("faster op-amp"), std::string::npos) << outcome.answer.message;
}

}  // namespace
