#include "supply_network.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "parts_report.h"
#include "createSchematics/circuit.h"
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

double lowestPassHz(const ConvertedRequest& r) {
  return r.fclass == "bp" ? *r.lcorner : *r.fc;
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

}  // namespace

SupplyNetwork supplyNetwork(const ConvertedRequest& r, const ValueTable& written,
                            const TextTable& table, int order,
                            const std::vector<BandStage>& bandStages) {
  SupplyNetwork n;
  if (r.supply != SupplyKind::single || r.ftopo == "lum" || !r.vsupply) return n;
  n.kind = SupplyKind::single;
  n.volts = *r.vsupply;
  n.divider = kDividerOhms;
  n.decoupling = kDecouplingFarads;
  n.coupled = r.fclass == "hp" || r.fclass == "bp";
  if (n.coupled) {
    const double corner = lowestPassHz(r) / kCouplingBelow;
    // The first row holds capacitors too; a capacitor's value is far below
    // any resistor's, so it is left out by size.
    double least = kBiasOhms;
    if (!written.empty())
      for (std::size_t i = 1; i < written.front().size(); ++i)
        if (written.front()[i] > 1e-3) least = std::min(least, written.front()[i]);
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
  }
  return out;
}

}  // namespace korvelin
