// wptxt: the plain-text component list of a design.
#include <exception>
#include <iostream>
#include <stdexcept>

#include "createSchematics/circuit.h"
#include "createSchematics/createSchematics.h"
#include "korvelin/ladder_layout.h"
#include "korvelin/log.h"
#include "numerics/format.h"
#include "report_blocks.h"
#include "report_tables.h"
#include "resonance.h"

namespace korvelin {
namespace {

struct Report {
  const std::vector<double>& Qs;
  const std::vector<double>& zeroHz;  // per table row, 0 where none
  bool notches;                       // second-order stages are notch stages
  const std::string& fclass;
  const std::string& arch;
  int order;
  // The designator of every table entry, as the schematics name the parts.
  circuit::DesignatorTable names;
  // A band design's sections, one kind per row; empty for other designs.
  const std::vector<BandStage>& sections;
  bool inSections() const { return !sections.empty(); }
  // An odd lowpass or highpass starts with its first-order block.
  bool oddCascade() const { return order % 2 != 0 && (fclass == "lp" || fclass == "hp"); }
  int halfCount() const { return order / 2; }  // sections per half of a band design
  bool band() const { return fclass == "bp" || fclass == "bs"; }
  // A band-stop design ends with the stage that adds its two chains.
  bool summing(std::size_t k) const {
    return !inSections() && fclass == "bs" && k == 2 * static_cast<std::size_t>(halfCount());
  }
  // Whether row k shows a zero frequency: the notch stages.
  bool notchAt(std::size_t k) const {
    return inSections() ? sections.at(k) == BandStage::notch : notches;
  }
  bool bandLadder() const { return arch == "lum" && (fclass == "bp" || fclass == "bs"); }
  bool zeroLadder = false;  // a ladder with series tanks (Chebyshev II, elliptic)

  const std::string& nameAt(std::size_t row, std::size_t entry) const {
    const std::string& name = names.at(row).at(entry);
    if (name.empty())
      throw std::out_of_range("no part shows entry " + std::to_string(entry) + " of row " +
                              std::to_string(row));
    return name;
  }
  // "R3 = 10.0k": the part showing entry `entry` of row `row`, and its value.
  std::string valueLine(std::size_t row, std::size_t entry, const std::optional<EngValue>& cell) const {
    return nameAt(row, entry) + " = " + cellText(cell) + "\n";
  }
};

void dumpTable(const TextTable& values) {
  std::cout << "[";
  for (std::size_t r = 0; r < values.size(); ++r) {
    std::cout << (r ? ", [" : "[");
    for (std::size_t c = 0; c < values[r].size(); ++c)
      std::cout << (c ? ", " : "") << cellText(values[r][c]);
    std::cout << "]";
  }
  std::cout << "]" << std::endl;
}

std::string header(const Report& r, const std::string& ftype, const std::string& requestLines) {
  return "This Filter was created using Korvelin\nFilterorder: " + std::to_string(r.order) +
         "\nFiltertype: " + displayName(ftype) + "\nFilterclass: " + displayName(r.fclass) +
         "\nFiltertopology: " + displayName(r.arch) + "\n" + requestLines +
         "Units:\nC's: [F]\nR's: [Ohm]\nL's: [Henry]\n";
}

std::string ladderEnds(const Report& r, const TextTable::value_type& ladder) {
  if (ladder.empty()) throw std::out_of_range("an empty ladder");
  return "Rsource : " + r.valueLine(0, 0, ladder.front()) +
         "Rsink : " + r.valueLine(0, ladder.size() - 1, ladder.back());
}

// The Q list entry of block k: odd cascades have no Q for their first block,
// a band design reads the list once per half, band sections have one Q a row.
double blockQ(const Report& r, std::size_t k) {
  if (r.inSections()) return r.Qs.at(k);
  if (r.band()) {
    if (r.halfCount() <= 0) throw std::out_of_range("a band-pass without sections");
    return r.Qs.at(k % static_cast<std::size_t>(r.halfCount()));
  }
  return r.Qs.at(r.oddCascade() ? k - 1 : k);
}

circuit::StageRole roleOf(const Report& r, std::size_t k) {
  if (r.inSections()) return circuit::roleOf(r.sections.at(k));
  if (r.summing(k)) return circuit::StageRole::summing;
  if (r.oddCascade() && k == 0) return circuit::StageRole::firstOrder;
  if (!r.band()) return circuit::StageRole::section;
  return k < static_cast<std::size_t>(r.halfCount()) ? circuit::StageRole::lowpassHalf
                                                      : circuit::StageRole::highpassHalf;
}

// The line under a band section's title that says which circuit it is.
std::string sectionCircuit(BandStage kind) {
  switch (kind) {
    case BandStage::mfbBandpass: return "Circuit: multiple-feedback band-pass (one op-amp)\n";
    case BandStage::loopBandpass: return "Circuit: three-op-amp loop, band-pass output\n";
    case BandStage::skBandpass:
      return "Circuit: Sallen-Key band-pass (one op-amp, gain 1 + Rb/Ra)\n";
    case BandStage::notch: return "Circuit: three-op-amp loop, notch output\n";
  }
  throw std::invalid_argument("an unknown band section kind");
}

// One stage: its title, its Q and zero frequency where it has them, and
// every part with its value.
std::string activeBlock(const Report& r, const TextTable::value_type& block, std::size_t k) {
  if (block.empty()) throw std::out_of_range("a stage row without its stage index");
  if (r.summing(k) && block.size() != 4)
    throw std::out_of_range("the summing stage needs three resistors");
  std::string text = circuit::stageTitle(static_cast<int>(k), roleOf(r, k)) + "\n";
  if (r.inSections()) text += sectionCircuit(r.sections.at(k));
  if (!r.summing(k) && !(r.oddCascade() && k == 0))
    text += "Q =" + numerics::ShortestDecimal(blockQ(r, k)) + "\n";
  if (r.notchAt(k) && k < r.zeroHz.size() && r.zeroHz[k] > 0)
    text += "fz =" + numerics::ShortestDecimal(r.zeroHz[k]) + " Hz\n";
  for (std::size_t i = 1; i < block.size(); ++i) text += r.valueLine(k, i, block[i]);
  return text;
}

// How the capacitor `c` and inductor `l` of a band ladder's arm k (from 1)
// are joined.
std::string armTitle(const std::string& fclass, std::size_t k, const std::string& c,
                     const std::string& l) {
  const bool shunt = k % 2 != 0;
  const bool parallel = shunt == (fclass == "bp");
  return std::string(shunt ? "Shunt" : "Series") + " arm " + std::to_string(k) + ": " + c +
         " and " + l + (parallel ? " in parallel" : " in series") +
         (shunt ? " to ground" : " in the line") + "\n";
}

// A capacitor and an inductor of a ladder's arm (entries `at` and at + 1) with
// the frequency they resonate at, labelled `frequency`.
std::string resonantPair(const Report& r, const TextTable::value_type& block, std::size_t at,
                         const std::string& frequency) {
  return r.valueLine(0, at, block.at(at)) + r.valueLine(0, at + 1, block.at(at + 1)) + frequency +
         " = " + resonanceText(block.at(at), block.at(at + 1)) + "\n";
}

// A band ladder's four-part tank arm k: its parallel pair and its series
// pair, each with the frequency it resonates at (fp<k>, fs<k>).
std::string bandTankBlock(const Report& r, const TextTable::value_type& block,
                          const ladder_layout::ArmSlot& slot) {
  const std::string n = std::to_string(slot.k);
  const std::size_t e = slot.entry;
  return "Series arm " + n + ": " + r.nameAt(0, e) + " and " + r.nameAt(0, e + 1) +
         " in parallel, beside " + r.nameAt(0, e + 2) + " and " + r.nameAt(0, e + 3) +
         " in series, all in the line\n" + resonantPair(r, block, e, "fp" + n) +
         resonantPair(r, block, e + 2, "fs" + n);
}

// Per arm its title, its capacitor and inductor named as drawn, and the
// frequency they resonate at (every arm's lies on the band's centre).
std::string bandLadderBlock(const Report& r, const TextTable::value_type& block) {
  if (r.order < 1) throw std::out_of_range("a band ladder of order " + std::to_string(r.order));
  std::string text;
  for (const auto& slot : ladder_layout::bandArmSlots(r.order, block.size())) {
    if (slot.tank) {
      text += bandTankBlock(r, block, slot);
      continue;
    }
    text += armTitle(r.fclass, static_cast<std::size_t>(slot.k), r.nameAt(0, slot.entry),
                     r.nameAt(0, slot.entry + 1)) +
            resonantPair(r, block, slot.entry, "f" + std::to_string(slot.k));
  }
  return text;
}

// A lowpass or highpass ladder: per arm k (from 1) its plain element, or
// (with transmission zeros) its tank's capacitor and inductor with the
// frequency of the transmission zero they resonate at.
std::string ladderBlock(const Report& r, const TextTable::value_type& block) {
  std::string text;
  for (const auto& slot : ladder_layout::armSlots(r.order, block.size())) {
    if (!slot.tank) {
      text += r.valueLine(0, slot.entry, block.at(slot.entry));
      continue;
    }
    const std::string n = std::to_string(slot.k);
    text += "Series arm " + n + ": tank " + r.nameAt(0, slot.entry) + " and " +
            r.nameAt(0, slot.entry + 1) + " in parallel in the line\n" +
            resonantPair(r, block, slot.entry, "f" + n);
  }
  return text;
}

// An even-order ladder with transmission zeros realises the modified response.
std::string modifiedNote(const Report& r) {
  if (!r.zeroLadder || r.order % 2 != 0) return "";
  return "Response: the modified even-order form (highest transmission zero moved to infinity, "
         "equal terminations); the pass-band edges stay on the design frequencies\n";
}

std::string reportText(const Report& r, const TextTable& values, const std::string& ftype,
                       const std::string& requestLines) {
  const TextTable blocks = reportBlocks(r.fclass, r.arch, values);
  const bool ladder = r.arch == "lum";
  std::string text = header(r, ftype, requestLines);
  if (r.bandLadder() || r.zeroLadder) text += "f's: [Hz]\n";
  text += modifiedNote(r);
  if (ladder) text += ladderEnds(r, blocks.at(0));
  text += "\n";
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const auto& block = blocks[k];
    text += "\n" + (r.bandLadder() ? bandLadderBlock(r, block)
                    : ladder        ? ladderBlock(r, block)
                                    : activeBlock(r, block, k));
  }
  return text;
}

}  // namespace

std::optional<std::string> wptxt(const std::vector<double>& Qs, const TextTable& values,
                                 const std::string& fclass, const std::string& arch,
                                 const std::string& ftype, int order,
                                 const std::vector<double>& zeroHz,
                                 const std::string& requestLines,
                                 const std::vector<BandStage>& bandStages) {
  try {
    dumpTable(values);
    const bool zeros = arch == "lum" && (ftype == "ch2" || ftype == "ell");
    const auto names = circuit::designatorTable(arch, fclass, values, order, ftype, bandStages);
    const Report report{Qs,    zeroHz, hasNotchStages(arch, ftype), fclass, arch,
                        order, names,  bandStages,                  zeros};
    return reportText(report, values, ftype, requestLines);
  } catch (const std::exception& e) {
    log::critical("Failed in write textfile", e.what());
    return std::nullopt;
  }
}

}  // namespace korvelin
