#include "parts_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "Backend/notation.h"
#include "band_plan.h"
#include "createSchematics/circuit.h"
#include "createSchematics/createSchematics.h"
#include "numerics/format.h"

namespace korvelin {

// Three significant figures and an SI prefix: "160 kHz", "1.88 MHz".
std::string eng(double value, const char* unit) {
  static constexpr const char* kPrefixes[] = {"p", "n", "\u00B5", "m", "", "k", "M", "G", "T"};
  // Designs are refused before their parts leave what a file can hold, so a
  // figure out of range here is a fault: never print "inf" for it.
  if (!std::isfinite(value)) return std::string("(beyond range) ") + unit;
  int group = value > 0 && std::isfinite(value) ? static_cast<int>(std::floor(std::log10(value) / 3)) : 0;
  group = std::clamp(group, -4, 4);
  char text[48];
  std::snprintf(text, sizeof text, "%.3g %s%s", value / std::pow(1000.0, group), kPrefixes[group + 4],
                unit);
  return text;
}

namespace {

// The op-amp's margin over the stage's own gain-bandwidth demand.
constexpr double kGbwMargin = 100.0;
// The output swing the slew rate is given for: 10 V on the dual supply; on a
// single supply what stays 1 V inside its rails around mid-supply (half the
// supply where that leaves nothing).
double peakVolts(const ConvertedRequest& r) {
  if (r.supply != SupplyKind::single || !r.vsupply) return 10.0;
  const double room = *r.vsupply / 2 - 1;
  return room > 0 ? room : *r.vsupply / 2;
}

std::string fixed(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string percent(double got, double want) {
  return fixed("%+.2f %%", 100 * (got / want - 1));
}

// A band design of a lowpass and a highpass half names its stages by half.
bool halvesDesign(const ConvertedRequest& r) {
  return activeBand(r) && r.bandForm != BandForm::sections;
}

std::string stageErrors(const ValueTable& exact, const ValueTable& written,
                        const std::vector<RowKind>& kinds, bool band) {
  std::string text;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const StageFigures want = stageFigures(kinds[k], exact[k]), got = stageFigures(kinds[k], written[k]);
    if (want.f0 <= 0) continue;  // the summing stage: its resistors match
    text += stageLabel(kinds[k], k, band) + ": f0 error " + percent(got.f0, want.f0);
    if (want.Q > 0) text += ", Q error " + percent(got.Q, want.Q);
    text += "\n";
  }
  return text;
}

std::string elementErrors(const ValueTable& exact, const ValueTable& written) {
  double worst = 0;
  for (std::size_t i = 0; i < exact.size(); ++i)
    for (std::size_t j = 0; j < exact[i].size() && j < written[i].size(); ++j)
      worst = std::max(worst, std::abs(written[i][j] / exact[i][j] - 1));
  return "Largest element error: " + fixed("%.2f %%", 100 * worst) + "\n";
}

std::string costBlock(const ConvertedRequest& r, const ValueTable& exact, const ValueTable& written,
                      const std::vector<RowKind>& kinds, series::Series s,
                      const std::optional<Deviation>& deviation, std::string& summary) {
  const auto bands = passBands(r.fclass, *r.fc, *r.lcorner, *r.ucorner);
  std::string text = "\nStandard values: " + series::nameOf(s) + " (IEC 60063)\n";
  if (deviation) {
    std::string range;
    for (const Band& b : bands)
      range += (range.empty() ? "" : " and ") + eng(b.fromHz, "Hz") + " to " + eng(b.toHz, "Hz");
    const std::string pass = fixed("%.3f dB", deviation->passDb);
    const std::string stop = fixed("%.3f dB", deviation->stopDb);
    text += "Worst deviation from the ideal magnitude over the pass band (" + range + "): " + pass +
            "\nDeviation from the ideal magnitude at the stop-band frequency (" +
            eng(deviation->stopHz, "Hz") + "): " + stop + "\n";
    summary += series::nameOf(s) + " values: worst deviation " + pass + " over the pass band, " +
               stop + " at the stop-band frequency " + eng(deviation->stopHz, "Hz") + "\n";
  }
  text += kinds.empty() ? elementErrors(exact, written) : stageErrors(exact, written, kinds, halvesDesign(r));
  return text;
}

std::string opampBlock(const ConvertedRequest& r, const ValueTable& written,
                       const std::vector<RowKind>& kinds, std::string& summary) {
  const double top = passBands(r.fclass, *r.fc, *r.lcorner, *r.ucorner).back().toHz;
  const double peak = peakVolts(r);
  const double slew = 2 * std::numbers::pi * top * peak / 1e6;  // V/us
  std::string text = "\nOp-amp needs (gain-bandwidth product at least " +
                     fixed("%.0f", kGbwMargin) + " x noise gain x f0 x Q; slew rate for a " +
                     eng(peak, "V") + " peak at " + eng(top, "Hz") +
                     ": " + fixed("%.3g V/us", slew) + "):\n";
  double largest = 0;
  std::size_t largestStage = 0;
  const bool band = halvesDesign(r);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const StageFigures f = stageFigures(kinds[k], written[k]);
    // A first-order stage has no peak (Q taken as 1); the summing stage
    // must pass the whole pass band.
    const double f0 = f.f0 > 0 ? f.f0 : top, Q = f.Q > 0 ? f.Q : 1.0;
    const double gbw = kGbwMargin * noiseGain(kinds[k], written[k]) * f0 * Q;
    text += stageLabel(kinds[k], k, band) + ": gain-bandwidth product " + eng(gbw, "Hz") +
            ", slew rate " + fixed("%.3g V/us", slew) + "\n";
    if (gbw > largest) largest = gbw, largestStage = k;
  }
  const std::string line = "Largest gain-bandwidth product needed: " + eng(largest, "Hz") +
                           " (" + circuit::stageTitle(static_cast<int>(largestStage)) + ")\n";
  summary += line;
  return text + line;
}

// A frequency, resistance or impedance as the files write values ("1.0k").
std::string figure(double value) {
  const auto text = ctEE(value, 6);
  return text ? cellText(*text) : numerics::scientific(value, 6);
}

// The request's figures the design was made with, one "Key [unit]: value"
// line each, for the types and topologies that use them.
std::string requestLines(const ConvertedRequest& r, series::Series s) {
  std::string text;
  const auto line = [&](const char* key, const std::string& value) {
    text += std::string(key) + ": " + value + "\n";
  };
  if (r.fclass == "bp" || r.fclass == "bs") {
    line("Lower corner frequency [Hz]", figure(*r.lcorner));
    line("Upper corner frequency [Hz]", figure(*r.ucorner));
  } else {
    line("Cutoff frequency [Hz]", figure(*r.fc));
  }
  if (activeBand(r))
    line("Band realisation", r.bandForm == BandForm::sections ? "sections" : "halves");
  if (r.ftype == "bes") line("Bessel normalisation", r.op == "mag" ? "magnitude" : r.op);
  if (r.ftype == "ch1" || r.ftype == "ell") line("Pass-band ripple [dB]", numerics::ShortestDecimal(*r.rip));
  if (r.ftype == "ch2" || r.ftype == "ell")
    line("Stop-band attenuation [dB]", numerics::ShortestDecimal(*r.att));
  if (r.ftopo == "lum")
    line("Source and load impedance [Ohm]", figure(*r.timp));
  else
    line("Resistor value [Ohm]", figure(*r.CV));
  line("Series", series::nameOf(s));
  return text;
}

}  // namespace

PartsText partsText(const ConvertedRequest& r, const ValueTable& exact, const ValueTable& written,
                    const std::vector<RowKind>& kinds, series::Series s,
                    const std::optional<Deviation>& deviation) {
  PartsText parts;
  parts.head = requestLines(r, s);
  if (s != series::Series::exact)
    parts.block += costBlock(r, exact, written, kinds, s, deviation, parts.summary);
  if (!kinds.empty()) parts.block += opampBlock(r, written, kinds, parts.summary);
  return parts;
}

std::vector<Band> passBands(const std::string& fclass, double fc, double lcorner, double ucorner) {
  if (fclass == "lp") return {{fc / 10, fc}};
  if (fclass == "hp") return {{fc, fc * 10}};
  if (fclass == "bp") return {{lcorner, ucorner}};
  return {{lcorner / 10, lcorner}, {ucorner, ucorner * 10}};
}

}  // namespace korvelin
