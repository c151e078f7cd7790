#include "design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <numeric>
#include <stdexcept>

#include "Backend/notation.h"
#include "Backend/ladder_values.h"
#include "Backend/poles.h"
#include "Backend/stage_values.h"
#include "band_plan.h"
#include "opamp_design.h"
#include "parts_report.h"
#include "standard_values.h"
#include "stage_gain.h"
#include "supply_network.h"
#include "numerics/elliptic.h"
#include "numerics/format.h"
#include "refusal_texts.h"
#include "createSchematics/circuit.h"
#include "createSchematics/createSchematics.h"
#include "korvelin/log.h"

namespace korvelin {
namespace {

constexpr double kHighQ = 25.0;
constexpr double kLargeValue = 1e9;
constexpr double kSmallValue = 7e-12;
constexpr int kDigits = 4;
constexpr double kPreciseQ = 100.0;

constexpr const char* kHighQWarning =
    "[Warning] The Filter you created has very high Q values. You will most likely experience "
    "excessive gain ripple.\n";
constexpr const char* kNothingChanged = "No file was changed.\n";

// A band design's halves may disturb each other at the corners by this much.
constexpr double kEdgeMissDb = 1.0;

struct Warnings {
  std::string text;
  bool any = false;
  void add(const std::string& warning) {
    text += warning;
    any = true;
  }
};

}  // namespace

std::optional<PoleResult> designPoles(const ConvertedRequest& r, int order) {
  if (r.ftype == "but") return butter_poles(order);
  if (r.ftype == "bes") return bessel_poles(order, r.op);
  if (r.ftype == "ch1") return chebI_poles(order, *r.rip);
  if (r.ftype == "ch2") return chebII_poles(order, *r.att);
  if (r.ftype == "ell") return ellip_poles(order, *r.rip, *r.att);
  if (r.ftype == "leg") return legendre_poles(order);
  throw std::invalid_argument("unknown filter type " + r.ftype);
}

namespace {

// Optimum-L sections go into ascending order of Q, each pole with its Q and scale.
void sortByQ(PoleSet& poles, Sections& sections) {
  std::vector<size_t> index(sections.Qs.size());
  std::iota(index.begin(), index.end(), 0);
  std::stable_sort(index.begin(), index.end(),
                   [&](size_t a, size_t b) { return sections.Qs[a] < sections.Qs[b]; });
  PoleSet sortedPoles;
  Sections sorted;
  for (size_t i : index) {
    if (i < poles.size()) sortedPoles.push_back(poles[i]);
    sorted.Qs.push_back(sections.Qs[i]);
    sorted.scales.push_back(sections.scales[i]);
  }
  poles = std::move(sortedPoles);
  sections = std::move(sorted);
}

// A design of halves warns when they miss the band transform; a design of
// sections has the band's own Q, which its stages are chosen to carry.
void designWarnings(const ConvertedRequest& r, const PoleResult& poles, const Sections& sections,
                    bool sectionsForm, Warnings& warnings) {
  if (sectionsForm) return;
  if (std::any_of(sections.Qs.begin(), sections.Qs.end(), [](double q) { return q > kHighQ; }))
    warnings.add(kHighQWarning);
  if (activeBand(r)) {
    if (!(*r.ucorner > *r.lcorner)) return;  // no band to compare with
    const auto target = bandSections(poles, r.fclass == "bs", *r.lcorner, *r.ucorner);
    const std::string miss = halvesWarning(halvesMiss(r, poles, target));
    if (!miss.empty()) warnings.add(miss);
  }
}

void dumpPoles(const PoleSet& poles) {
  std::cout << "Poles: [";
  for (size_t i = 0; i < poles.size(); ++i)
    std::cout << (i ? ", " : "") << "(" << poles[i].real() << "+" << poles[i].imag() << "j)";
  std::cout << "]" << std::endl;
}

LadderResponse ladderResponse(const ConvertedRequest& r, int order) {
  const bool ripple = r.ftype == "ch1" || r.ftype == "ell";
  const bool zeros = hasTransmissionZeros(r.ftype);
  return {r.ftype, order, ripple ? *r.rip : 0.0, r.op, zeros ? *r.att : 0.0};
}

std::string responseName(const std::string& ftype) {
  return ftype == "ch2" ? "Chebyshev II" : "elliptic";
}

// A ladder with transmission zeros that its synthesis cannot build (an
// element that is not positive, the digit check) is refused by name: the
// reason the synthesis gave, asked again only where it was not tried.
std::optional<std::string> zeroLadderRefusal(const ConvertedRequest& r, int order,
                                             const std::optional<ValueTable>& values,
                                             const LadderSynthesis& synthesis) {
  if (r.ftopo != "lum" || !hasTransmissionZeros(r.ftype)) return std::nullopt;
  if (values && !values->empty() && !values->front().empty()) return std::nullopt;
  const auto reason = synthesis.tried ? synthesis.failure : ladderFailure(ladderResponse(r, order));
  return "Sorry, no LC ladder realises the " + responseName(r.ftype) + " response of order " +
         std::to_string(order) + " with these settings (" +
         reason.value_or("its values could not be computed") +
         "): try another order, a higher attenuation or an active topology";
}

// Even-order ladders with transmission zeros realise the modified response.
std::string modifiedEvenOrderNote(const ConvertedRequest& r, int order) {
  if (r.ftopo != "lum" || !hasTransmissionZeros(r.ftype) || order % 2 != 0) return "";
  return "[Note] The even-order " + responseName(r.ftype) +
         " ladder realises the modified even-order response (its highest transmission zero "
         "moved to infinity, equal terminations); its pass-band edges stay on the design "
         "frequencies.\n";
}

std::optional<ValueTable> designValuesFor(const ConvertedRequest& r, int order,
                                          const PoleResult& poles, const Sections& sections,
                                          LadderSynthesis& synthesis) {
  if (r.ftopo == "lum") {
    dumpPoles(poles.poles);
    return getValues_passive(ladderResponse(r, order), *r.timp, *r.fc, *r.ucorner, *r.lcorner,
                             r.fclass, &synthesis);
  }
  return getValues_active(*r.CV, sections.Qs, sections.scales, *r.fc, *r.ucorner, *r.lcorner,
                          r.fclass, r.ftopo, order, poles.realPole, poles.zeros);
}

// What each table row realises: its Q and zero frequency (Hz), 0 where the
// row has none (a first-order stage, a summing stage, a ladder). The rows
// follow the value table: the first-order stage of an odd order, then the
// sections of each half in the order of the Q list.
struct RowFigures {
  std::vector<double> Qs, zeroHz;
};

RowFigures rowFigures(const ConvertedRequest& r, int order, const PoleResult& poles,
                      const Sections& sections) {
  RowFigures rows;
  if (r.ftopo == "lum") return rows;
  const auto add = [&](double Q, double hz) {
    rows.Qs.push_back(Q);
    rows.zeroHz.push_back(hz);
  };
  if (order % 2 != 0) add(0, 0);
  const auto half = [&](double f, bool lowpass) {
    for (std::size_t k = 0; k < sections.Qs.size(); ++k) {
      const double z = k < poles.zeros.size() ? poles.zeros[k] : 0.0;
      add(sections.Qs[k], z > 0 ? (lowpass ? z * f : f / z) : 0.0);
    }
  };
  if (r.fclass == "lp") half(*r.fc, true);
  if (r.fclass == "hp") half(*r.fc, false);
  if (r.fclass == "bp") half(*r.ucorner, true), half(*r.lcorner, false);
  if (r.fclass == "bs") half(*r.lcorner, true), half(*r.ucorner, false), add(0, 0);
  return rows;
}

// Digits after the point of a row's engineering texts: a stage of very high
// Q is so sensitive to its values that it keeps enough digits for rounding
// to move its peak by well under 0.01 dB (relative error per value below
// about 1e-4 / (20 Q)); other stages keep the usual four.
int digitsFor(double Q) {
  if (!(Q > kPreciseQ)) return kDigits;
  return static_cast<int>(std::ceil(std::log10(Q * 2e5)));
}

// A band design of sections places its notches and poles against each other
// across a narrow band, where the response deep in the stop band rests on
// their small differences: every value keeps all seven significant digits
// the notation writes.
constexpr int kSectionDigits = 6;

// Checks every value for its size and replaces it by its engineering text.
// The first row whose component values are not all positive and finite (an
// active stage's index, at position 0, is no component), or none.
std::optional<std::size_t> unusableRow(const ValueTable& table, bool ladder) {
  for (std::size_t k = 0; k < table.size(); ++k)
    for (std::size_t i = ladder ? 0 : 1; i < table[k].size(); ++i)
      if (!(std::isfinite(table[k][i]) && table[k][i] > 0)) return k;
  return std::nullopt;
}

// Whether ctEE writes the value with a prefix or as a plain number: from 1y
// up to below 1000Y, on the six significant digits it rounds to first.
bool writable(double value) {
  const std::string sci = numerics::scientific(value, 6);
  const auto e = sci.find('e');
  if (e == std::string::npos) return false;
  const int exponent = std::atoi(sci.c_str() + e + 1);
  return exponent >= -24 && exponent <= 26;
}

struct UnwritableValue {
  std::size_t row;
  double value;
};

// The first component value that no engineering text can hold.
std::optional<UnwritableValue> unwritableValue(const ValueTable& table, bool ladder) {
  for (std::size_t k = 0; k < table.size(); ++k)
    for (std::size_t i = ladder ? 0 : 1; i < table[k].size(); ++i)
      if (!writable(table[k][i])) return UnwritableValue{k, table[k][i]};
  return std::nullopt;
}

std::string unwritableValues(const UnwritableValue& found) {
  return "Sorry, this design needs a component value of " + numerics::scientific(found.value, 2) +
         " (in stage " + std::to_string(circuit::stageNumber(static_cast<int>(found.row))) +
         "), beyond what a schematic can hold (1y to 999Y): please check the frequencies, the "
         "resistor value or impedance";
}

std::string unusableValues(std::size_t row) {
  return "Sorry, this design gives component values that are not positive, finite numbers (in "
         "stage " +
         std::to_string(circuit::stageNumber(static_cast<int>(row))) +
         "): please check the frequencies, the resistor value or impedance, the ripple and the "
         "attenuation";
}

TextTable convertTable(const std::optional<ValueTable>& table, const std::vector<double>& rowQs,
                       bool sections, Warnings& warnings) {
  if (!table) throw std::runtime_error("The component values could not be computed");
  TextTable converted;
  for (size_t k = 0; k < table->size(); ++k) {
    const auto& list = (*table)[k];
    if (list.empty()) throw std::runtime_error("A stage has no component values");
    bool large = false, small = false;
    const std::string stage = std::to_string(circuit::stageNumber(static_cast<int>(k)));
    std::vector<std::optional<EngValue>> texts;
    texts.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
      const double value = list[i];
      if (i > 0 && value > kLargeValue && !large) {
        warnings.add("[Warning] Large component value in stage " + stage + " detected\n");
        large = true;
      }
      if (i > 0 && value < kSmallValue && !small) {
        warnings.add("[Warning] Very small component value in stage " + stage + " detected\n");
        small = true;
      }
      const double Q = k < rowQs.size() ? rowQs[k] : 0.0;
      texts.push_back(ctEE(value, sections ? kSectionDigits : digitsFor(Q)));
    }
    converted.push_back(std::move(texts));
  }
  return converted;
}

// Every chosen file is staged first and renamed into place only when all of
// them are complete, so the folder holds the old set or the new one.
std::string writeFiles(const ConvertedRequest& r, const TextTable& table, int order,
                       const std::vector<double>& Qs, const std::vector<double>& zeroHz,
                       const DesignNotes& notes, std::vector<std::string>& written) {
  const OutputFolderLock lock(r.tpath);
  FileSet files(r.tpath);
  std::string problems;
  const std::pair<bool, const char*> formats[] = {
      {r.spice, "spice"},         {r.kicad, "eeschema"}, {r.ptxt, "ptxt"}, {r.netlist, "netlist"},
      {r.kicadSch, "kicad_sch"}, {r.bom, "bom"}};
  for (const auto& [chosen, app] : formats) {
    if (!chosen) continue;
    // The report is written whole with its closing block (standard values,
    // op-amp needs), like every other file.
    problems += drawScemeAP(r.ftopo, table, order, r.fclass, r.tname, r.tpath, app, *r.fc,
                            *r.lcorner, *r.ucorner, Qs, r.ftype, zeroHz, notes, &files);
  }
  if (problems.empty()) {
    try {
      const auto targets = files.targets();
      files.commit();
      written = targets;
    } catch (const WriteFailure& failure) {
      problems = std::string(failure.what()) + "\n";
      log::critical("Failed in createSceme", failure.what());
    }
  }
  return problems.empty() ? "" : problems + kNothingChanged;
}

// The table on the chosen series (itself for exact values).
std::optional<ValueTable> onSeries(const ConvertedRequest& r, const std::optional<ValueTable>& values,
                                   const std::vector<RowKind>& kinds, series::Series chosen) {
  if (!values || chosen == series::Series::exact) return values;
  if (r.ftopo == "lum") return snapLadder(*values, chosen);
  return snapActive(centredImpedances(*values, kinds, *r.CV), kinds, chosen);
}

// The stages of a design: its value table and what each row realises.
struct StagePlan {
  std::optional<ValueTable> values;
  RowFigures rows;
  std::vector<RowKind> kinds;         // empty for a ladder
  std::vector<double> fileQs;         // the Q list the files are written with
  std::vector<BandStage> bandStages;  // a band design realised as sections
  std::string sectionBlock;           // the report's lines on the sections
};

std::string sectionReport(const std::vector<BandSection>& sections) {
  std::string text = "\nBand sections (the band transform of the prototype, unity gain at ";
  text += sections.empty() || sections.front().fz <= 0 ? "the band centre):\n" : "the reference):\n";
  // Frequencies as the files write values ("1.068136k").
  const auto hz = [](double f) {
    const auto t = ctEE(f, 6);
    return (t ? cellText(*t) : numerics::scientific(f, 6)) + "Hz";
  };
  char line[200];
  for (std::size_t k = 0; k < sections.size(); ++k) {
    const BandSection& s = sections[k];
    const std::string zero = s.fz > 0 ? hz(s.fz) : "none (band-pass)";
    std::snprintf(line, sizeof line, "%s: f0 %s, Q %.6g, zero %s, gain %.6g %s\n",
                  circuit::stageTitle(static_cast<int>(k)).c_str(), hz(s.f0).c_str(), s.Q,
                  zero.c_str(), s.gain, s.fz > 0 ? "at high frequency" : "at f0");
    text += line;
  }
  const double peak = highestStageGain(sections);
  std::snprintf(line, sizeof line, "Highest gain at a stage output: %.4g (%.2f dB)\n", peak,
                20 * std::log10(peak));
  return text + line;
}

StagePlan sectionStages(const ConvertedRequest& r, const SectionPlan& plan) {
  StagePlan p;
  p.values = sectionValues(plan.sections, plan.stages, *r.CV);
  std::vector<bool> zeroAbove;
  for (const auto& s : plan.sections) {
    p.rows.Qs.push_back(s.Q);
    p.rows.zeroHz.push_back(s.fz);
    zeroAbove.push_back(s.fz > s.f0);
  }
  p.kinds = sectionRowKinds(plan.stages, zeroAbove);
  p.fileQs = p.rows.Qs;
  p.bandStages = plan.stages;
  p.sectionBlock = sectionReport(plan.sections);
  return p;
}

StagePlan cascadeStages(const ConvertedRequest& r, int order, const PoleResult& poles,
                        const Sections& sections, LadderSynthesis& synthesis) {
  StagePlan p;
  p.values = designValuesFor(r, order, poles, sections, synthesis);
  p.rows = rowFigures(r, order, poles, sections);
  if (r.ftopo != "lum") p.kinds = rowKinds(r.fclass, r.ftopo, order, !poles.zeros.empty());
  p.fileQs = sections.Qs;
  // The pass-band gain is spread over the unity-gain stages.
  if (p.values && r.ftopo != "lum" && r.gainDb && *r.gainDb != 0 &&
      p.values->size() == p.kinds.size()) {
    const auto gains = spreadGain(std::pow(10.0, *r.gainDb / 20), p.kinds);
    for (std::size_t k = 0; k < gains.size(); ++k)
      (*p.values)[k] = stageWithGain(p.kinds[k], (*p.values)[k], gains[k]);
  }
  return p;
}

DesignOutcome refused(const std::string& message) { return {{-1, message}, {}, {}, {}, {}, {}, {}}; }

}  // namespace

DesignOutcome runDesign(const ConvertedRequest& request, bool write, const TableCheck& check,
                        const TableNote& frontEndNote) {
  const int order = static_cast<int>(*request.order);
  if (request.ftype == "ell" && !numerics::ellipticResolvable(order, *request.rip, *request.att))
    return refused(refusals::tooNarrowElliptic(order));
  Warnings warnings;

  auto poles = designPoles(request, order);
  auto sections = getQs(poles ? std::optional<PoleSet>(poles->poles) : std::nullopt);
  if (!poles || !sections) throw std::runtime_error("The filter's poles could not be computed");
  if (request.ftype == "leg") sortByQ(poles->poles, *sections);

  // The band form is settled first: everything after follows the one chosen.
  ConvertedRequest r = request;
  if (activeBand(r) && r.bandForm != BandForm::halves && !(*r.ucorner > *r.lcorner))
    return refused(refusals::kEqualCorners);
  auto plan = sectionPlan(r, *poles);
  if (plan) sectionStagesForOpAmp(r, *plan);
  if (activeBand(r)) r.bandForm = plan ? BandForm::sections : BandForm::halves;
  if (plan)
    if (const std::string narrow = tooNarrowBand(plan->sections); !narrow.empty())
      return refused(narrow);

  designWarnings(r, *poles, *sections, plan.has_value(), warnings);
  LadderSynthesis synthesis;
  const StagePlan stages =
      plan ? sectionStages(r, *plan) : cascadeStages(r, order, *poles, *sections, synthesis);
  std::optional<ValueTable> values = stages.values;
  if (const auto refusal = zeroLadderRefusal(r, order, values, synthesis)) return refused(*refusal);
  if (values)
    if (const auto row = unusableRow(*values, r.ftopo == "lum")) return refused(unusableValues(*row));
  const auto chosen = series::named(r.series).value_or(series::Series::exact);
  const auto& kinds = stages.kinds;
  // With a real op-amp every stage is pre-distorted for it before the
  // values are snapped: the snapping keeps each stage's figures.
  std::string opAmpBlock;
  bool stageStrays = false;  // a stage's own warning already tells the op-amp is too slow
  const bool realOpAmp = r.opAmp && r.ftopo != "lum" && values;
  if (realOpAmp) {
    OpAmpStages made = stagesForOpAmp(r, *values, kinds, stages.bandStages);
    if (!made.refusal.empty()) return refused(made.refusal);
    stageStrays = !made.warnings.empty();
    if (stageStrays) warnings.add(made.warnings);
    values = std::move(made.values);
    opAmpBlock = std::move(made.block);
  }
  const auto written = onSeries(r, values, kinds, chosen);
  if (written)
    if (const auto found = unwritableValue(*written, r.ftopo == "lum"))
      return refused(unwritableValues(*found));
  // The parts are named by their designators, read from the converted table.
  Warnings valueWarnings;
  DesignOutcome outcome{{0, "Success"}, convertTable(written, stages.rows.Qs, plan.has_value(), valueWarnings),
                        stages.fileQs, stages.rows.zeroHz, {}, {}, {}};
  const bool halves = activeBand(r) && r.bandForm == BandForm::halves;
  if (written) {
    outcome.supply = supplyNetwork(r, *written, kinds, outcome.table, order, stages.bandStages);
    for (std::size_t k = 0; k < written->size() && k < kinds.size(); ++k)
      outcome.stageGains.push_back(stageFigures(kinds[k], (*written)[k]).gain);
  }
  const std::string gainBlock =
      written ? gainAndSupplyBlock(r, *written, kinds, halves, outcome.supply) : "";
  if (chosen != series::Series::exact) {
    const auto names = circuit::designatorTable(r.ftopo, r.fclass, outcome.table, order, r.ftype,
                                                stages.bandStages);
    const std::string parts = impracticalParts(*written, kinds, halves, names);
    if (!parts.empty()) warnings.add(parts);
  }
  if (valueWarnings.any) warnings.add(valueWarnings.text);
  const auto deviation =
      check && (chosen != series::Series::exact || realOpAmp) ? check(outcome.table) : std::nullopt;
  const PartsText parts = partsText(r, *values, *written, kinds, chosen, deviation);
  outcome.summary = parts.summary;
  // What the op-amp leaves is measured on the exact values: what snapping to
  // a series costs on top is the series block's, and no faster op-amp mends it.
  std::optional<Deviation> opAmpDeviation = deviation;
  if (realOpAmp && check && chosen != series::Series::exact) {
    Warnings repeated;  // the exact values' size warnings were given with the written ones
    opAmpDeviation = check(convertTable(values, stages.rows.Qs, plan.has_value(), repeated));
  }
  if (realOpAmp && opAmpDeviation) {
    char line[120];
    std::snprintf(line, sizeof line,
                  "Worst deviation from the ideal over the pass band with this op-amp: %.3f dB\n",
                  opAmpDeviation->passDb);
    opAmpBlock += line;
    outcome.summary += line;
    // Stages within their allowance may still add up beyond it, in the pass
    // band or where the response falls through its top 40 dB.
    std::snprintf(line, sizeof line,
                  "Worst deviation from the ideal where it lies above -40 dB: %.3f dB at %s\n",
                  opAmpDeviation->aboveFloorDb, eng(opAmpDeviation->aboveFloorHz, "Hz").c_str());
    opAmpBlock += line;
    const bool skirt = opAmpDeviation->aboveFloorDb > opAmpDeviation->passDb;
    const double worst = skirt ? opAmpDeviation->aboveFloorDb : opAmpDeviation->passDb;
    if (worst > 0.1 && !stageStrays) {
      const std::string where =
          skirt ? "at " + eng(opAmpDeviation->aboveFloorHz, "Hz") + ", where it lies above -40 dB"
                : "over the pass band";
      std::snprintf(line, sizeof line,
                    "[Warning] With this op-amp the response strays by %.3f dB from the ideal %s: "
                    "choose a faster op-amp.\n",
                    worst, where.c_str());
      warnings.add(line);
    }
  }

  const std::string frontEndLines = frontEndNote ? frontEndNote(outcome.table) : "";
  DesignNotes notes{parts.head,
                    stages.sectionBlock + gainBlock + parts.block + opAmpBlock + frontEndLines,
                    series::nameOf(chosen)};
  notes.supply = outcome.supply;
  notes.bandStages = stages.bandStages;
  notes.opAmp = r.opAmp;
  notes.footprints = r.footprints;
  notes.opAmpPackage = r.opAmpPackage;
  const std::string problems =
      write ? writeFiles(r, outcome.table, order, outcome.Qs, outcome.zeroHz, notes, outcome.files)
            : "";
  const std::string note = modifiedEvenOrderNote(r, order);
  if (!problems.empty()) {
    outcome.answer = {-1, warnings.text + note + problems};
  } else if (warnings.any) {
    outcome.answer = {-1, warnings.text + note};
  } else if (!note.empty()) {
    outcome.answer = {0, "Success\n" + note};
  }
  return outcome;
}

}  // namespace korvelin
