#include "supply_network.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <utility>
#include <numbers>

#include "parts_report.h"
#include "createSchematics/circuit.h"
#include "opamp/opamp.h"
#include "series/series.h"
#include "stage_gain.h"

namespace korvelin {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The E6 value at or above `value`: a larger coupling capacitor only lowers
// its corner.
double atOrAboveE6(double value) {
  if (series::isMember(value, series::Series::E6)) return series::nearest(value, series::Series::E6);
  return series::neighbours(value, series::Series::E6).above;
}

// Where the plot starts two decades below: the cutoff, or the lower corner
// of a band design (an AC-coupled lowpass or band-stop loses what lies
// further down).
double lowestPassHz(const ConvertedRequest& r) {
  return r.fclass == "bp" || r.fclass == "bs" ? *r.lcorner : *r.fc;
}

// Whether a resistor returns to the reference: then it carries signal
// current there, and the divider's tap needs a buffer.
bool resistorOnReference(const ConvertedRequest& r, const TextTable& table, int order,
                         const std::vector<BandStage>& bandStages, const SupplyNetwork& trial) {
  const auto c = circuit::describeCircuit(r.ftopo, r.fclass, table, order, r.ftype, bandStages, trial);
  return std::any_of(c.parts.begin(), c.parts.end(), [](const circuit::Part& p) {
    return p.kind == circuit::Kind::resistor &&
           std::find(p.nodes.begin(), p.nodes.end(), circuit::kReference) != p.nodes.end();
  });
}

std::string text(double value, const char* unit) { return eng(value, unit); }

using Complex = std::complex<double>;

// The design frequencies the response is plotted around.
std::pair<double, double> designSpan(const ConvertedRequest& r) {
  const bool band = r.fclass == "bp" || r.fclass == "bs";
  return band ? std::pair{*r.lcorner, *r.ucorner} : std::pair{*r.fc, *r.fc};
}

// The gain from the input to every stage output at s: the chain in table
// order, or a band-stop design's two chains of halves into its summing
// stage (R1 from the highpass chain, R2 from the lowpass chain).
std::vector<Complex> outputGains(const ValueTable& rows, const std::vector<RowKind>& kinds,
                                 const std::optional<OpAmp>& amp, Complex s) {
  std::vector<Complex> out(rows.size());
  const bool summed = !kinds.empty() && kinds.back() == RowKind::summing;
  const std::size_t half = summed ? (rows.size() - 1) / 2 : rows.size();
  Complex low = 1.0, high = 1.0;
  for (std::size_t k = 0; k + (summed ? 1 : 0) < rows.size(); ++k) {
    Complex& chain = summed && k >= half ? high : low;
    chain *= opamp::stageTransfer(circuitOf(kinds[k]), rows[k], s, amp);
    out[k] = chain;
  }
  if (summed) {
    const auto& v = rows.back();
    out.back() = -(v[3] / v[1] * high + v[3] / v[2] * low) * opamp::summingLoss(v, s, amp);
  }
  return out;
}

// The highest gain from the input to any stage output, on a grid of 400
// points a decade from two decades below the design frequencies to two
// above: fine enough to find a stage's peak within 0.01 dB up to Q ~ 100.
double largestOutputGain(const ConvertedRequest& r, const ValueTable& rows,
                         const std::vector<RowKind>& kinds) {
  const auto [low, high] = designSpan(r);
  const double from = low / 100, to = high * 100;
  const int points = static_cast<int>(std::ceil(400 * std::log10(to / from)));
  double largest = 0;
  for (int i = 0; i <= points; ++i) {
    const double f = from * std::pow(to / from, double(i) / points);
    for (const Complex g : outputGains(rows, kinds, r.opAmp, Complex{0, kTwoPi * f}))
      largest = std::max(largest, std::abs(g));
  }
  return largest;
}

// The largest input sine whose every stage output stays 1 V inside the rails.
std::string swingLine(const ConvertedRequest& r, const ValueTable& rows,
                      const std::vector<RowKind>& kinds, const SupplyNetwork& supply) {
  const double room = supply.reference() - 1;
  if (!(room > 0))
    return "Swing: none; a " + text(supply.volts, "V") +
           " supply leaves no room 1 V inside each rail\n";
  const double peak = largestOutputGain(r, rows, kinds);
  char line[200];
  std::snprintf(line, sizeof line,
                "Swing: at most %s peak at the input (%s rms) keeps every stage output 1 V inside "
                "the rails; the highest gain to a stage output is %.4g (%.2f dB)\n",
                text(room / peak, "V").c_str(), text(room / peak / std::sqrt(2.0), "V").c_str(),
                peak, 20 * std::log10(peak));
  return line;
}

}  // namespace

SupplyNetwork supplyNetwork(const ConvertedRequest& r, const ValueTable& written,
                            const std::vector<RowKind>& kinds, const TextTable& table, int order,
                            const std::vector<BandStage>& bandStages) {
  SupplyNetwork n;
  if (r.supply != SupplyKind::single || r.ftopo == "lum" || !r.vsupply) return n;
  n.kind = SupplyKind::single;
  n.volts = *r.vsupply;
  n.divider = kDividerOhms;
  n.decoupling = kDecouplingFarads;
  n.coupled = r.fclass == "hp" || r.fclass == "bp" || r.coupling == Coupling::ac;
  if (n.coupled) {
    const double corner = lowestPassHz(r) / kCouplingBelow;
    // The first stage's resistors load the input coupling with the bias one.
    double least = kBiasOhms;
    if (!written.empty() && !kinds.empty()) {
      const auto& first = written.front();
      const auto caps = capacitorPositions(kinds.front(), first);
      for (std::size_t i = 1; i < first.size(); ++i)
        if (std::find(caps.begin(), caps.end(), i) == caps.end()) least = std::min(least, first[i]);
    }
    n.bias = kBiasOhms;
    n.load = kLoadOhms;
    n.inputCoupling = atOrAboveE6(1 / (kTwoPi * corner * least));
    n.outputCoupling = atOrAboveE6(1 / (kTwoPi * corner * n.load));
  }
  SupplyNetwork trial = n;
  trial.buffered = true;
  n.buffered = resistorOnReference(r, table, order, bandStages, trial);
  return n;
}

std::string gainAndSupplyBlock(const ConvertedRequest& r, const ValueTable& written,
                               const std::vector<RowKind>& kinds, bool band,
                               const SupplyNetwork& supply) {
  const double db = r.gainDb.value_or(0);
  const bool gain = db != 0 && r.ftopo != "lum";
  if (!gain && !supply.single()) return "";
  std::string out = "\n";
  char line[240];
  if (gain) {
    std::snprintf(line, sizeof line,
                  "Pass-band gain: %.6g dB (%.6g V/V), from the last stage back, at most 20 dB a "
                  "stage%s\n",
                  db, std::pow(10.0, db / 20),
                  db < 0 ? " (a loss: in the first stage)" : "");
    out += line;
    const bool sections = !kinds.empty() && (kinds.front() == RowKind::mfbBand ||
                                             kinds.front() == RowKind::loopBand ||
                                             kinds.front() == RowKind::skBand);
    for (std::size_t k = 0; k < written.size() && k < kinds.size(); ++k) {
      const StageFigures f = stageFigures(kinds[k], written[k]);
      std::snprintf(line, sizeof line, "%s: gain %.4g (%.2f dB)",
                    stageLabel(kinds[k], k, band).c_str(), f.gain, 20 * std::log10(f.gain));
      out += line;
      const double s = qSensitivityToGain(kinds[k], written[k]);
      if (s != 0) {
        std::snprintf(line, sizeof line, ", S of Q to its gain %.3g", s);
        out += line;
      }
      out += sections ? " (the section's own gain)\n" : "\n";
    }
  }
  if (supply.single()) {
    std::snprintf(line, sizeof line,
                  "Supply: single %s; the signal sits on the reference VREF = %s\n",
                  text(supply.volts, "V").c_str(), text(supply.reference(), "V").c_str());
    out += line;
    out += "Reference: RR1 and RR2 (" + text(supply.divider, "Ohm") + ") from the supply to ground, CR1 (" +
           text(supply.decoupling, "F") + ") across RR2" +
           (supply.buffered ? ", buffered by UR1 (resistors return signal current to VREF)\n"
                            : "; only op-amp inputs return to VREF, so it needs no buffer\n");
    if (supply.coupled) {
      out += "Coupling: CC1 (" + text(supply.inputCoupling, "F") + ") with RB1 (" +
             text(supply.bias, "Ohm") + ") to VREF at the input, CC2 (" +
             text(supply.outputCoupling, "F") + ") with RL1 (" + text(supply.load, "Ohm") +
             ") to ground at the output; corners over " +
             std::to_string(static_cast<int>(kCouplingBelow)) +
             " times below the lowest pass-band frequency\n";
    } else {
      out += "Input: DC-coupled; the input must be centred on " + text(supply.reference(), "V") +
             " (the output rests there too)\n";
    }
    out += swingLine(r, written, kinds, supply);
  }
  return out;
}

}  // namespace korvelin
