#include "opamp_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Backend/notation.h"
#include "band_sections.h"
#include "createSchematics/circuit.h"
#include "createSchematics/createSchematics.h"
#include "parts_report.h"
#include "predistortion.h"

namespace korvelin {
namespace {

// Where a stage must follow its ideal with the op-amp: the pass bands, and
// for a band-pass section also its skirts to an octave beyond the corners,
// which fall through the top 40 dB a user reads (a notch section's zeros
// lie there, where no ratio to its ideal means anything).
std::vector<Band> bandsOf(const ConvertedRequest& r, RowKind kind) {
  const bool bandPass = kind == RowKind::mfbBand || kind == RowKind::loopBand || kind == RowKind::skBand;
  if (r.fclass == "bp" && bandPass) return {{*r.lcorner / 2, *r.ucorner * 2}};
  return passBands(r.fclass, *r.fc, *r.lcorner, *r.ucorner);
}

std::string decibels(double db) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f dB", db);
  return text;
}

// "one pole, gain-bandwidth 3 MHz, open-loop gain 100 dB (its pole at 30 Hz)"
std::string opAmpText(const OpAmp& amp) {
  char gain[32];
  std::snprintf(gain, sizeof gain, "%.4g dB", 20 * std::log10(amp.a0));
  return "one pole, gain-bandwidth " + eng(amp.gbwHz, "Hz") + ", open-loop gain " + gain +
         " (its pole at " + eng(amp.gbwHz / amp.a0, "Hz") + ")";
}

std::string valueText(double value) {
  const auto text = ctEE(value, 4);
  return text ? cellText(*text) : "?";
}

// Every part of a row, before and after: "R1 10.00k -> 10.21k".
std::string partChanges(const StageValues& before, const StageValues& after,
                        const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 1; i < before.size() && i < after.size(); ++i) {
    const std::string name = i < names.size() && !names[i].empty() ? names[i] : "#" + std::to_string(i);
    text += (text.empty() ? "  " : ", ") + name + " " + valueText(before[i]) + " -> " +
            valueText(after[i]);
  }
  return text + "\n";
}

circuit::DesignatorTable namesOf(const ConvertedRequest& r, const ValueTable& values,
                                 const std::vector<BandStage>& bandStages) {
  TextTable texts;
  for (const auto& row : values) {
    std::vector<std::optional<EngValue>> cells;
    for (const double v : row) cells.push_back(ctEE(v, 4));
    texts.push_back(std::move(cells));
  }
  try {
    return circuit::designatorTable(r.ftopo, r.fclass, texts, static_cast<int>(*r.order), r.ftype,
                                    bandStages);
  } catch (const std::exception&) {
    return {};  // the parts are then named by their places
  }
}

// The refusal of an op-amp slower than the design's highest stage frequency.
std::string tooSlow(const ConvertedRequest& r, const ValueTable& ideal,
                    const std::vector<RowKind>& kinds) {
  const OpAmp& amp = *r.opAmp;
  double highest = 0, needed = 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    const double f0 = stageFigures(kinds[k], ideal[k]).f0;
    highest = std::max(highest, f0);
    if (f0 > amp.gbwHz)
      needed = std::max(needed, sufficientGbw(kinds[k], ideal[k], amp, bandsOf(r, kinds[k])));
  }
  if (!(amp.gbwHz < highest)) return "";
  return "Sorry, an op-amp gain-bandwidth of " + eng(amp.gbwHz, "Hz") +
         " is below this design's highest stage frequency, " + eng(highest, "Hz") +
         ": choose an op-amp of at least " + eng(needed, "Hz");
}

}  // namespace

void sectionStagesForOpAmp(const ConvertedRequest& r, SectionPlan& plan) {
  if (!r.opAmp) return;
  for (std::size_t k = 0; k < plan.stages.size() && k < plan.sections.size(); ++k) {
    const BandStage stage = plan.stages[k];
    if (stage != BandStage::mfbBandpass && stage != BandStage::skBandpass) continue;
    const auto deviation = [&](BandStage tried) {
      const auto one = sectionValues({plan.sections[k]}, {tried}, *r.CV);
      if (!one) return HUGE_VAL;
      const RowKind kind = sectionRowKinds({tried}, {false}).front();
      return predistortStage(kind, one->front(), *r.opAmp, bandsOf(r, kind)).deviationDb;
    };
    const double own = deviation(stage);
    if (own > kStageDeviationDb && deviation(BandStage::loopBandpass) < own)
      plan.stages[k] = BandStage::loopBandpass;
  }
}

OpAmpStages stagesForOpAmp(const ConvertedRequest& r, const ValueTable& ideal,
                           const std::vector<RowKind>& kinds,
                           const std::vector<BandStage>& bandStages) {
  OpAmpStages out;
  out.values = ideal;
  out.refusal = tooSlow(r, ideal, kinds);
  if (!out.refusal.empty()) return out;
  const OpAmp& amp = *r.opAmp;
  const bool band = activeBand(r) && r.bandForm == BandForm::halves;
  const auto names = namesOf(r, ideal, bandStages);
  out.block = "\nOp-amp: " + opAmpText(amp) +
              "\nPre-distortion for this op-amp (every stage's values before -> after, and how "
              "far the stage as written lies from its ideal over the pass band):\n";
  for (std::size_t k = 0; k < kinds.size() && k < ideal.size(); ++k) {
    const PredistortedStage stage = predistortStage(kinds[k], ideal[k], amp, bandsOf(r, kinds[k]));
    out.values[k] = stage.values;
    const std::string label = stageLabel(kinds[k], k, band);
    out.block += label + (stage.predistorted ? ": pre-distorted" : ": not pre-distorted") +
                 ", deviation " + decibels(stage.deviationDb) + "\n" +
                 partChanges(ideal[k], stage.values, k < names.size() ? names[k] : std::vector<std::string>{});
    if (stage.deviationDb > kStageDeviationDb)
      out.warnings += "[Warning] " + label + " strays by " + decibels(stage.deviationDb) +
                      " from its ideal in the band it passes with an op-amp of gain-bandwidth " +
                      eng(amp.gbwHz, "Hz") + "; one of at least " +
                      eng(stage.sufficientGbwHz, "Hz") + " would keep it within " +
                      decibels(kStageDeviationDb) + ".\n";
  }
  return out;
}

}  // namespace korvelin
