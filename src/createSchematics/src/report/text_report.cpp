// wptxt: the plain-text component list of a design.
#include <exception>
#include <iostream>
#include <stdexcept>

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
  LabelLists labels;
  // An odd lowpass or highpass starts with its first-order block.
  bool oddCascade() const { return order % 2 != 0 && (fclass == "lp" || fclass == "hp"); }
  int halfCount() const { return order / 2; }  // sections per half of a band design
  bool band() const { return fclass == "bp" || fclass == "bs"; }
  // A band-stop design ends with the stage that adds its two chains.
  bool summing(std::size_t k) const {
    return fclass == "bs" && k == 2 * static_cast<std::size_t>(halfCount());
  }
  bool bandLadder() const { return arch == "lum" && (fclass == "bp" || fclass == "bs"); }
  bool zeroLadder = false;  // a ladder with series tanks (Chebyshev II, elliptic)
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

std::string header(const Report& r, const std::string& ftype) {
  return "This Filter was created using Korvelin\nFilterorder: " + std::to_string(r.order) +
         "\nFiltertype: " + displayName(ftype) + "\nFilterclass: " + displayName(r.fclass) +
         "\nFiltertopology: " + displayName(r.arch) +
         "\nUnits:\nC's: [F]\nR's: [Ohm]\nL's: [Henry]\n";
}

std::string ladderEnds(const TextTable::value_type& ladder) {
  if (ladder.empty()) throw std::out_of_range("an empty ladder");
  return "Rsource : " + cellText(ladder.front()) + "\nRsink : " + cellText(ladder.back()) + "\n";
}

// The Q list entry of block k: odd cascades have no Q for their first block,
// a band design reads the list once per half.
double blockQ(const Report& r, std::size_t k) {
  if (r.band()) {
    if (r.halfCount() <= 0) throw std::out_of_range("a band-pass without sections");
    return r.Qs.at(k % static_cast<std::size_t>(r.halfCount()));
  }
  return r.Qs.at(r.oddCascade() ? k - 1 : k);
}

const Labels& activeLabels(const Report& r, std::size_t k) {
  if (r.oddCascade() && k == 0)
    return r.fclass == "hp" ? r.labels.oddHighpass : r.labels.oddLowpass;
  if (r.notches) return notchLabels();
  if (r.band() && k >= static_cast<std::size_t>(r.halfCount())) return r.labels.b;
  return r.labels.a;
}

// The summing stage: its two input resistors and its feedback resistor.
std::string summingBlock(const TextTable::value_type& block) {
  if (block.size() != 4) throw std::out_of_range("the summing stage needs three resistors");
  return "Summing stage\nR1 = " + cellText(block[1]) + "\nR2 = " + cellText(block[2]) +
         "\nR3 = " + cellText(block[3]) + "\n";
}

std::string activeBlock(const Report& r, const TextTable::value_type& block, std::size_t k) {
  if (r.summing(k)) return summingBlock(block);
  std::string text = "Stage " + cellText(block.at(0)) + "\n";
  if (!(r.oddCascade() && k == 0)) text += "Q =" + numerics::ShortestDecimal(blockQ(r, k)) + "\n";
  if (r.notches && k < r.zeroHz.size() && r.zeroHz[k] > 0)
    text += "fz =" + numerics::ShortestDecimal(r.zeroHz[k]) + " Hz\n";
  const Labels& labels = activeLabels(r, k);
  for (std::size_t i = 1; i < block.size(); ++i)
    text += labels.at(i - 1) + " = " + cellText(block[i]) + "\n";
  return text;
}

// Elements between the source and the load, numbered from 0, each lettered
// by what it is: the letters alternate as shunt and series elements do.
std::string ladderBlock(const Report& r, const TextTable::value_type& block) {
  std::string text;
  for (std::size_t e = 0; e + 2 < block.size(); ++e)
    text += r.labels.a.at(e % 2) + std::to_string(e) + " = " + cellText(block[e + 1]) + "\n";
  return text;
}

// How the two parts of a band ladder's arm k (from 1) are joined.
std::string armTitle(const std::string& fclass, std::size_t k) {
  const bool shunt = k % 2 != 0;
  const bool parallel = shunt == (fclass == "bp");
  const std::string n = std::to_string(k);
  return std::string(shunt ? "Shunt" : "Series") + " arm " + n + ": C" + n + " and L" + n +
         (parallel ? " in parallel" : " in series") + (shunt ? " to ground" : " in the line") +
         "\n";
}

// A band ladder's four-part tank arm k: its parallel pair Cp, Lp and its
// series pair Cs, Ls, each with the frequency it resonates at.
std::string bandTankBlock(const TextTable::value_type& block, const ladder_layout::ArmSlot& slot) {
  const std::string n = std::to_string(slot.k);
  std::string text = "Series arm " + n + ": Cp" + n + " and Lp" + n + " in parallel, beside Cs" +
                     n + " and Ls" + n + " in series, all in the line\n";
  const auto pair = [&](const std::string& which, std::size_t at) {
    text += "C" + which + n + " = " + cellText(block.at(at)) + "\nL" + which + n + " = " +
            cellText(block.at(at + 1)) + "\nf" + which + n + " = " +
            resonanceText(block.at(at), block.at(at + 1)) + "\n";
  };
  pair("p", slot.entry);
  pair("s", slot.entry + 2);
  return text;
}

// Per arm its title, its capacitor and inductor named as drawn, and the
// frequency they resonate at (every arm's lies on the band's centre).
std::string bandLadderBlock(const Report& r, const TextTable::value_type& block) {
  if (r.order < 1) throw std::out_of_range("a band ladder of order " + std::to_string(r.order));
  std::string text;
  for (const auto& slot : ladder_layout::bandArmSlots(r.order, block.size())) {
    if (slot.tank) {
      text += bandTankBlock(block, slot);
      continue;
    }
    const auto& c = block[slot.entry];
    const auto& l = block[slot.entry + 1];
    const std::string n = std::to_string(slot.k);
    text += armTitle(r.fclass, static_cast<std::size_t>(slot.k)) + r.labels.a.at(0) + n + " = " +
            cellText(c) + "\n" + r.labels.a.at(1) + n + " = " + cellText(l) + "\nf" + n +
            " = " + resonanceText(c, l) + "\n";
  }
  return text;
}

// A ladder with transmission zeros: per arm k (from 1) its plain element
// lettered as the class has it, or its tank's capacitor Ct and inductor Lt
// with the frequency of the transmission zero they resonate at.
std::string zeroLadderBlock(const Report& r, const TextTable::value_type& block) {
  std::string text;
  for (const auto& slot : ladder_layout::armSlots(r.order, block.size())) {
    const std::string n = std::to_string(slot.k);
    if (!slot.tank) {
      text += r.labels.a.at((slot.k - 1) % 2) + n + " = " + cellText(block.at(slot.entry)) + "\n";
      continue;
    }
    const auto& c = block.at(slot.entry);
    const auto& l = block.at(slot.entry + 1);
    text += "Series arm " + n + ": tank Ct" + n + " and Lt" + n + " in parallel in the line\nCt" +
            n + " = " + cellText(c) + "\nLt" + n + " = " + cellText(l) + "\nf" + n + " = " +
            resonanceText(c, l) + "\n";
  }
  return text;
}

// An even-order ladder with transmission zeros realises the modified response.
std::string modifiedNote(const Report& r) {
  if (!r.zeroLadder || r.order % 2 != 0) return "";
  return "Response: the modified even-order form (highest transmission zero moved to infinity, "
         "equal terminations); the pass-band edges stay on the design frequencies\n";
}

std::string reportText(const Report& r, const TextTable& values, const std::string& ftype) {
  const TextTable blocks = reportBlocks(r.fclass, r.arch, values);
  const bool ladder = r.arch == "lum";
  std::string text = header(r, ftype);
  if (r.bandLadder() || r.zeroLadder) text += "f's: [Hz]\n";
  text += modifiedNote(r);
  if (ladder) text += ladderEnds(blocks.at(0));
  text += "\n";
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    const auto& block = blocks[k];
    text += "\n" + (r.bandLadder() ? bandLadderBlock(r, block)
                    : r.zeroLadder  ? zeroLadderBlock(r, block)
                    : ladder        ? ladderBlock(r, block)
                                    : activeBlock(r, block, k));
  }
  return text;
}

}  // namespace

std::optional<std::string> wptxt(const std::vector<double>& Qs, const TextTable& values,
                                 const std::string& fclass, const std::string& arch,
                                 const std::string& ftype, int order,
                                 const std::vector<double>& zeroHz) {
  try {
    dumpTable(values);
    const bool zeros = arch == "lum" && (ftype == "ch2" || ftype == "ell");
    const Report report{Qs,    zeroHz, hasNotchStages(arch, ftype),
                        fclass, arch,  order,
                        labelLists(fclass, arch), zeros};
    return reportText(report, values, ftype);
  } catch (const std::exception& e) {
    log::critical("Failed in write textfile", e.what());
    return std::nullopt;
  }
}

}  // namespace korvelin
