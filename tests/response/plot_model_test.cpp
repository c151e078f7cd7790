// The plot model and its layout: engineering tick labels with units that
// read back as their values, zoomed axes, stop-band requirements on the
// right sides, labels whose boxes never overlap, the read-out under a cursor
// and the SVG drawing of every quantity.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <map>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "response/plot.h"
#include "xml_check.h"

namespace korvelin::response {
namespace {

struct PlotCase {
  std::string name;
  int fclass = 0, ftype = 0;
  std::string order = "4", fc = "1k", lcorner = "1k", ucorner = "2k", fs = "10k", att = "60";
  Quantity quantity = Quantity::magnitude;
};

void PrintTo(const PlotCase& c, std::ostream* os) { *os << c.name; }
std::string caseName(const ::testing::TestParamInfo<PlotCase>& info) { return info.param.name; }

DesignRequest requestOf(const PlotCase& c) {
  DesignRequest r;
  r.fclass = c.fclass;
  r.ftype = c.ftype;
  r.order = c.order;
  r.fc = c.fc;
  r.lcorner = c.lcorner;
  r.ucorner = c.ucorner;
  r.fs = c.fs;
  r.att = c.att;
  return r;
}

struct Built {
  Design design;
  Grid grid;
  Response response;
  std::optional<Requirement> requirement;
  PlotModel plot;
};

// The ideal of the fields, as the window previews it.
Built build(const PlotCase& c) {
  const auto request = requestOf(c);
  const auto design = readDesign(request, {});
  EXPECT_TRUE(design.has_value()) << c.name;
  Built b{design.value_or(Design{}), {}, {}, {}, {}};
  b.grid = defaultGrid(b.design, 100);
  b.response = evaluate(b.design, b.grid);
  b.requirement = requirementOf(request, b.design, b.grid);
  b.plot = plotOf(b.response, b.design, c.quantity, b.requirement);
  return b;
}

// A tick label read back: "1.5kHz" -> 1500, "-40dB" -> -40, "3ms" -> 0.003.
// No value when it is not a number, an optional prefix and the axis's unit.
std::optional<double> readLabel(const std::string& label, const std::string& unit) {
  static const std::map<std::string, double> prefixes{
      {"", 1},     {"f", 1e-15}, {"p", 1e-12}, {"n", 1e-9}, {"\u00B5", 1e-6},
      {"m", 1e-3}, {"k", 1e3},   {"M", 1e6},   {"G", 1e9},  {"T", 1e12}};
  static const std::regex form(R"(^(-?[0-9]+(\.[0-9]+)?)(f|p|n|µ|m|k|M|G|T)?(.*)$)");
  std::smatch m;
  if (!std::regex_match(label, m, form) || m[4].str() != unit) return std::nullopt;
  if (m[3].matched && (unit == "dB" || unit == "\u00B0")) return std::nullopt;
  return std::stod(m[1].str()) * prefixes.at(m[3].str());
}

// Every labelled tick reads back as its value in the axis's unit, within
// the axis and with a label of its own.
void expectReadableTicks(const Axis& a, const std::string& what) {
  std::vector<std::string> seen;
  const double span = a.to - a.from;
  int labelled = 0;
  for (const auto& t : a.ticks) {
    if (t.label.empty()) continue;
    ++labelled;
    const auto value = readLabel(t.label, a.unit);
    ASSERT_TRUE(value) << what << ": \"" << t.label << "\" is not a number in " << a.unit;
    EXPECT_NEAR(*value, t.value, std::abs(t.value) * 1e-6 + span * 1e-3) << what << ": " << t.label;
    EXPECT_GE(t.value, a.from - span * 1e-9) << what << ": " << t.label;
    EXPECT_LE(t.value, a.to + span * 1e-9) << what << ": " << t.label;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), t.label), 0) << what << ": twice " << t.label;
    seen.push_back(t.label);
  }
  EXPECT_GE(labelled, 2) << what;
}

// ---- Engineering notation ---------------------------------------------------

struct Written {
  double value;
  std::string unit, text;
};
void PrintTo(const Written& w, std::ostream* os) {
  *os << std::setprecision(10) << w.value << " " << w.unit;
}

class WithUnit : public ::testing::TestWithParam<Written> {};

TEST_P(WithUnit, WritesThePrefixAndUnit) {
  EXPECT_EQ(withUnit(GetParam().value, GetParam().unit), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, WithUnit,
    ::testing::Values(Written{1000, "Hz", "1kHz"}, Written{999.9999, "Hz", "1kHz"},
                      Written{0.0009999999, "s", "1ms"}, Written{0.003, "s", "3ms"},
                      Written{2.2e-6, "s", "2.2\u00B5s"}, Written{1100, "Hz", "1.1kHz"},
                      Written{-40, "dB", "-40dB"}, Written{-120, "dB", "-120dB"},
                      Written{-1800, "\u00B0", "-1800\u00B0"}, Written{4.7e6, "Hz", "4.7MHz"},
                      Written{999500, "Hz", "1MHz"}, Written{12.5, "", "12.5"},
                      Written{-2.587e-5, "dB", "-0.000026dB"}, Written{-3.1e-9, "dB", "0dB"},
                      Written{0.1234, "\u00B0", "0.123\u00B0"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- Ticks ------------------------------------------------------------------

class PlotTicks : public ::testing::TestWithParam<PlotCase> {};

TEST_P(PlotTicks, CarryEngineeringLabelsWithUnits) {
  const auto plot = build(GetParam()).plot;
  expectReadableTicks(plot.x, "x");
  expectReadableTicks(plot.y, "y");
}

INSTANTIATE_TEST_SUITE_P(
    Designs, PlotTicks,
    ::testing::Values(
        PlotCase{"LowpassMagnitude", 0, 0, "2"},
        PlotCase{.name = "ChebyshevPhase", .ftype = 2, .order = "8", .quantity = Quantity::phase},
        PlotCase{.name = "BandpassDelay", .fclass = 2, .quantity = Quantity::delay},
        PlotCase{.name = "NarrowBandpass", .fclass = 2, .order = "6", .ucorner = "1.1k"},
        PlotCase{.name = "LowpassStep", .order = "5", .quantity = Quantity::step},
        PlotCase{.name = "Order100Step", .order = "100", .quantity = Quantity::step},
        PlotCase{.name = "HighpassStep", .fclass = 1, .order = "3", .quantity = Quantity::step},
        PlotCase{.name = "MegahertzBandstop", .fclass = 3, .lcorner = "2Meg", .ucorner = "3Meg"}),
    caseName);

struct Zoom {
  std::string name;
  PlotCase design;
  double xFrom, xTo, yFrom, yTo;
};
void PrintTo(const Zoom& z, std::ostream* os) { *os << z.name; }

class ZoomedAxes : public ::testing::TestWithParam<Zoom> {};

TEST_P(ZoomedAxes, SpanTheViewWithTicksOfTheirOwn) {
  const auto& z = GetParam();
  const auto view = zoomed(build(z.design).plot, z.xFrom, z.xTo, z.yFrom, z.yTo);
  EXPECT_DOUBLE_EQ(view.x.from, std::min(z.xFrom, z.xTo));
  EXPECT_DOUBLE_EQ(view.x.to, std::max(z.xFrom, z.xTo));
  EXPECT_DOUBLE_EQ(view.y.from, std::min(z.yFrom, z.yTo));
  EXPECT_DOUBLE_EQ(view.y.to, std::max(z.yFrom, z.yTo));
  expectReadableTicks(view.x, "x");
  expectReadableTicks(view.y, "y");
}

const PlotCase kLowpass{"Lowpass"};
const PlotCase kStep{.name = "Step", .quantity = Quantity::step};

INSTANTIATE_TEST_SUITE_P(Views, ZoomedAxes,
                         ::testing::Values(Zoom{"ThreeDecades", kLowpass, 10, 10e3, -80, 10},
                                           Zoom{"OneDecade", kLowpass, 200, 2000, -10, 1},
                                           Zoom{"AroundTheCutoff", kLowpass, 900, 1100, -4, -2},
                                           Zoom{"TenthOfAHertz", kLowpass, 1000, 1000.1, -3.02,
                                                -3.01},
                                           Zoom{"Reversed", kLowpass, 2000, 500, 0, -30},
                                           Zoom{"StepStart", kStep, 0, 2e-4, -0.1, 0.3},
                                           Zoom{"StepTail", kStep, 2.9e-3, 3.1e-3, 0.999, 1.001}),
                         [](const auto& info) { return info.param.name; });

// A view narrower than a double's digits, or wider than any number, ends:
// at most a few ticks, none outside it.
TEST(ZoomedAxes, ViewsBeyondTheDigitsEnd) {
  const std::pair<double, double> spans[] = {
      {1.0, 1.0 + 1e-15}, {1e18, 1e18 + 128}, {1e20, 1e20 + 1e5}, {-1e308, 1e308}, {0, 1e-300}};
  for (const auto& [from, to] : spans) {
    const auto a = axisOver(from, to, false, "x", "s");
    EXPECT_LE(a.ticks.size(), 40u) << from << " " << to;
    for (const auto& t : a.ticks) {
      EXPECT_GE(t.value, a.from - (a.to - a.from)) << t.label;
      EXPECT_LE(t.value, a.to + (a.to - a.from)) << t.label;
    }
  }
}

// ---- Requirements -----------------------------------------------------------

struct Required {
  PlotCase design;
  std::vector<Span> spans;  // 0 stands for the grid's ends
};
void PrintTo(const Required& r, std::ostream* os) { *os << r.design.name; }

class Requirements : public ::testing::TestWithParam<Required> {};

TEST_P(Requirements, CoverTheStopBandsOnTheirSides) {
  const auto b = build(GetParam().design);
  const auto& expected = GetParam().spans;
  if (expected.empty()) {
    EXPECT_FALSE(b.requirement.has_value());
    return;
  }
  ASSERT_TRUE(b.requirement.has_value());
  ASSERT_EQ(b.requirement->spans.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const double from = expected[i].fromHz ? expected[i].fromHz : b.grid.fromHz;
    const double to = expected[i].toHz ? expected[i].toHz : b.grid.toHz;
    EXPECT_NEAR(b.requirement->spans[i].fromHz, from, from * 1e-9) << i;
    EXPECT_NEAR(b.requirement->spans[i].toHz, to, to * 1e-9) << i;
  }
}

// The edges of a band design's stop band are where the ideal response is
// equally deep on both sides: what the requirement mirrors is what the
// filter does.
TEST_P(Requirements, BandEdgesAreEquallyAttenuated) {
  const auto b = build(GetParam().design);
  if (!b.requirement || b.design.fclass == "lp" || b.design.fclass == "hp") return;
  std::vector<double> edges;
  for (const auto& s : b.requirement->spans)
    for (double f : {s.fromHz, s.toHz})
      if (f != b.grid.fromHz && f != b.grid.toHz) edges.push_back(f);
  ASSERT_EQ(edges.size(), 2u);
  const auto at = evaluateAt(b.design, edges, 2).ideal.magDb;
  EXPECT_NEAR(at[0], at[1], 0.01) << edges[0] << " " << edges[1];
  EXPECT_LT(at[0], -3.5);  // in a stop band, not at a corner
}

INSTANTIATE_TEST_SUITE_P(
    Designs, Requirements,
    ::testing::Values(
        Required{{.name = "Lowpass"}, {{10e3, 0}}},
        Required{{.name = "Highpass", .fclass = 1, .fs = "100"}, {{0, 100}}},
        Required{{.name = "BandpassAbove", .fclass = 2, .fs = "4k"}, {{0, 500}, {4e3, 0}}},
        Required{{.name = "BandpassBelow", .fclass = 2, .fs = "250"}, {{0, 250}, {8e3, 0}}},
        Required{
            {.name = "NarrowBandpass", .fclass = 2, .order = "6", .ucorner = "1.1k", .fs = "1.2k"},
            {{0, 1.1e6 / 1.2e3}, {1.2e3, 0}}},
        Required{{.name = "BandstopInside", .fclass = 3, .fs = "1.5k"}, {{2e6 / 1.5e3, 1.5e3}}},
        Required{{.name = "BandstopBelowCentre", .fclass = 3, .fs = "1.2k"},
                 {{1.2e3, 2e6 / 1.2e3}}},
        Required{{.name = "BandstopOutside", .fclass = 3, .fs = "10k"}, {}},
        Required{{.name = "BandpassInside", .fclass = 2, .fs = "1.5k"}, {}},
        Required{{.name = "Unreadable", .fs = "abc"}, {}}),
    [](const auto& info) { return info.param.design.name; });

// ---- Layout -----------------------------------------------------------------

// Text 7 units a character (code points), 15 a line, as the SVG writer has it.
double sevenEach(const std::string& s) {
  double n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return 7 * n;
}

struct Laid {
  std::string name;
  PlotModel plot;
  double width, height;
  double character = 7;  // a wider font shows labels crowding the axis title
};
void PrintTo(const Laid& l, std::ostream* os) { *os << l.name; }

std::vector<PlacedText> textsOf(const PlotLayout& l) {
  std::vector<PlacedText> all{l.xTitle, l.yTitle};
  if (l.title) all.push_back(*l.title);
  for (const auto* group : {&l.xTicks, &l.yTicks, &l.marks, &l.requirements})
    all.insert(all.end(), group->begin(), group->end());
  return all;
}

class Layout : public ::testing::TestWithParam<Laid> {
 protected:
  PlotLayout laid() const {
    const double c = GetParam().character;
    const Measure m{[c](const std::string& s) { return sevenEach(s) / 7 * c; }, 15};
    return layOut(GetParam().plot, GetParam().width, GetParam().height, m, true);
  }
};

TEST_P(Layout, NoTwoTextsOverlap) {
  const auto l = laid();
  const auto texts = textsOf(l);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(texts[i].box.overlaps(texts[j].box)) << texts[i].text << " / " << texts[j].text;
    EXPECT_GE(texts[i].box.left, 0) << texts[i].text;
    EXPECT_LE(texts[i].box.right(), GetParam().width) << texts[i].text;
    EXPECT_GE(texts[i].box.top, 0) << texts[i].text;
    EXPECT_LE(texts[i].box.bottom(), GetParam().height) << texts[i].text;
  }
}

// Every frequency mark in view is named by a label, its own ("1kHz") or one
// that spans it ("1k–1.1kHz"), to the three digits a label has.
TEST_P(Layout, EveryMarkInViewIsLabelled) {
  const auto l = laid();
  const auto& p = GetParam().plot;
  std::vector<std::pair<double, double>> named;
  for (const auto& label : l.marks) {
    const auto dash = label.text.find("\u2013");
    const auto first =
        readLabel(label.text.substr(0, dash) + (dash == std::string::npos ? "" : "Hz"), "Hz");
    const auto last =
        readLabel(dash == std::string::npos ? label.text : label.text.substr(dash + 3), "Hz");
    ASSERT_TRUE(first && last) << label.text;
    named.push_back({*first * 0.995, *last * 1.005});
  }
  std::size_t inView = 0;
  for (const auto& m : p.frequencyMarks) {
    if (m.value < p.x.from || m.value > p.x.to) continue;
    ++inView;
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const auto& r) {
      return m.value >= r.first && m.value <= r.second;
    })) << m.label;
  }
  EXPECT_LE(l.marks.size(), inView);
}

// The legend hides no mark when the frame has a corner clear of them.
TEST_P(Layout, LegendKeepsClearOfMarks) {
  const auto l = laid();
  const auto& p = GetParam().plot;
  for (const auto* labels : {&l.marks, &l.requirements})
    for (const auto& label : *labels) EXPECT_FALSE(label.box.overlaps(l.legend)) << label.text;
  for (const auto& m : p.frequencyMarks) {
    if (m.value < p.x.from || m.value > p.x.to) continue;
    const double x = frameX(l, p.x, m.value);
    EXPECT_FALSE(x >= l.legend.left && x <= l.legend.right()) << m.label;
  }
}

PlotModel plotOf(const PlotCase& c) { return build(c).plot; }

// Eight marks a few per cent apart, as a user's marks on a narrow band crowd.
PlotModel crowded() {
  auto p = plotOf(kLowpass);
  p.frequencyMarks.clear();
  for (double f = 1000; f < 1400; f *= 1.04) p.frequencyMarks.push_back({f, withUnit(f, "Hz")});
  return p;
}

// The cutoff near the right end of the view, where the legend sits by default.
PlotModel markAtTheRight() {
  const auto p = plotOf(kLowpass);
  return zoomed(p, 100, 1100, p.y.from, p.y.to);
}

INSTANTIATE_TEST_SUITE_P(
    Plots, Layout,
    ::testing::Values(
        Laid{"NarrowBandpassWindow",
             plotOf({.name = "n", .fclass = 2, .order = "6", .ucorner = "1.1k"}), 520, 260},
        Laid{"NarrowBandpassSvg",
             plotOf({.name = "n", .fclass = 2, .order = "6", .ucorner = "1.1k"}), 900, 560},
        Laid{"Bandstop", plotOf({.name = "b", .fclass = 3, .fs = "1.5k"}), 520, 260},
        Laid{"CrowdedMarks", crowded(), 520, 260},
        Laid{"MarkAtTheRight", markAtTheRight(), 520, 260},
        Laid{"Order100StepWideFont",
             plotOf({.name = "s", .order = "100", .quantity = Quantity::step}), 520, 260, 14},
        Laid{"PhaseWideFont", plotOf({.name = "p", .order = "10", .quantity = Quantity::phase}),
             420, 220, 16},
        Laid{"ZoomedNarrow", zoomed(plotOf(kLowpass), 1000, 1000.1, -3.02, -3.01), 520, 260, 10}),
    [](const auto& info) { return info.param.name; });

TEST(MarkLabels, CloseCornersShareOneLabel) {
  const auto p = plotOf({.name = "n", .fclass = 2, .order = "6", .ucorner = "1.1k"});
  const auto l = layOut(p, 520, 260, {sevenEach, 15}, false);
  ASSERT_EQ(l.marks.size(), 1u);
  EXPECT_EQ(l.marks[0].text, "1k\u20131.1kHz");
  // Zoomed in, the corners are far apart again and each has its own.
  const auto near = layOut(zoomed(p, 950, 1150, -20, 5), 520, 260, {sevenEach, 15}, false);
  ASSERT_EQ(near.marks.size(), 2u);
  EXPECT_EQ(near.marks[0].text, "1kHz");
  EXPECT_EQ(near.marks[1].text, "1.1kHz");
}

// ---- Read-out ---------------------------------------------------------------

TEST(Readings, AreTheCurvesValuesAtTheCursor) {
  auto p = plotOf({.name = "b", .fclass = 2});
  p.series.push_back({"shifted", p.series[0].x, p.series[0].y, true});
  for (auto& y : p.series[1].y) y -= 1;
  const auto& x = p.series[0].x;
  for (std::size_t i : {std::size_t{0}, x.size() / 3, x.size() / 2, x.size() - 1}) {
    const auto r = readingsAt(p, x[i]);
    ASSERT_EQ(r.size(), 2u) << i;
    EXPECT_EQ(r[0].label, "ideal");
    EXPECT_DOUBLE_EQ(r[0].value, p.series[0].y[i]);
    EXPECT_DOUBLE_EQ(r[1].value, p.series[0].y[i] - 1);
  }
  // Between two points, between their values; outside the curve, nothing.
  const std::size_t i = x.size() / 3;
  const auto between = readingsAt(p, std::sqrt(x[i] * x[i + 1]))[0].value;
  EXPECT_GE(between, std::min(p.series[0].y[i], p.series[0].y[i + 1]));
  EXPECT_LE(between, std::max(p.series[0].y[i], p.series[0].y[i + 1]));
  EXPECT_NEAR(between, (p.series[0].y[i] + p.series[0].y[i + 1]) / 2, 1e-9);
  EXPECT_TRUE(readingsAt(p, x.front() / 2).empty());
  EXPECT_TRUE(readingsAt(p, x.back() * 2).empty());
  EXPECT_EQ(readoutAt(p, 1500).rfind("f = 1.5kHz   ideal ", 0), 0u) << readoutAt(p, 1500);
}

// ---- SVG --------------------------------------------------------------------

class Svg : public ::testing::TestWithParam<Quantity> {};

TEST_P(Svg, DrawsEveryQuantityAsWellFormedXml) {
  const auto p = plotOf({.name = "b", .fclass = 2, .fs = "4k", .quantity = GetParam()});
  const auto svg = svgDocument(p, 700, 420);
  EXPECT_EQ(korvelin::testing::xmlError(svg), "");
  EXPECT_NE(svg.find(">" + p.title + "<"), std::string::npos);
  const auto l = layOut(p, 700, 420, {sevenEach, 15}, true);
  ASSERT_FALSE(l.xTicks.empty());
  ASSERT_FALSE(l.yTicks.empty());
  for (const auto* t : {&l.xTicks.front(), &l.yTicks.back()})
    EXPECT_NE(svg.find(">" + t->text + "<"), std::string::npos) << t->text;
  // The magnitude's stop bands, one on each side of the pass band.
  const bool magnitude = GetParam() == Quantity::magnitude;
  std::size_t at = 0, bands = 0;
  while ((at = svg.find("stop band ", at)) != std::string::npos) ++bands, ++at;
  EXPECT_EQ(bands, magnitude ? 2u : 0u);
}

std::string quantityName(const ::testing::TestParamInfo<Quantity>& info) {
  static const char* const names[] = {"Magnitude", "Phase", "Delay", "Step"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Quantities, Svg,
                         ::testing::Values(Quantity::magnitude, Quantity::phase, Quantity::delay,
                                           Quantity::step),
                         quantityName);

}  // namespace
}  // namespace korvelin::response
