// The drawing calls of a schematic: one per stage of an active cascade, or
// one for the whole ladder. A band-stop design is two chains fed from
// "SignalIn", the lowpass stages and then, from the next row on, the
// highpass stages, and a summing stage that adds the two chain outputs. A
// band design realised as band sections is one chain of them, whatever its
// class.
#include "createSchematics/detail/drawing_plan.h"

#include <stdexcept>

#include "stage_slot.h"

namespace korvelin::detail {
namespace {

// Second-order sections per cascade; an odd order adds the first-order stage.
int stageCount(int order) { return order > 0 ? (order + 1) / 2 : 0; }

int oddFlag(int order) { return order % 2 != 0 ? 1 : 0; }

void requireClass(const std::string& fclass) {
  if (fclass != "lp" && fclass != "hp" && fclass != "bp" && fclass != "bs")
    throw std::invalid_argument("unknown filter class '" + fclass + "'");
}

void requireActive(const std::string& arch) {
  if (arch != "sk" && arch != "mfb")
    throw std::invalid_argument("unknown filter topology '" + arch + "'");
}

const TextRow& stageAt(const TextTable& values, int s) {
  if (s < 0 || static_cast<std::size_t>(s) >= values.size())
    throw std::out_of_range("the value table holds no stage " + std::to_string(s));
  return values[static_cast<std::size_t>(s)];
}

TextRow withoutIndex(const TextRow& stage) {
  if (stage.empty()) throw std::out_of_range("a stage list without its stage index");
  return TextRow(stage.begin() + 1, stage.end());
}

// Band-stop placements: the lowpass chain (stages 0 to n - 1) from cell 0,
// the highpass chain (stages n to 2n - 1) from the next free row, and the
// summing stage 2n after it, fed by both chains' last outputs.
StagePlacement bandStopPlacement(int s, int n, int columns) {
  if (s < n) return chainPlacement(s, 0, 0, columns);
  const int highStart = nextRowStart(n, columns);
  if (s < 2 * n) return chainPlacement(s, n, highStart, columns);
  StagePlacement sum = chainPlacement(s, n, highStart, columns);
  sum.sideInput = "OutStage" + std::to_string(n - 1);
  return sum;
}

// The calls of a band-stop design: row 2n of the table is its summing stage,
// numbered with the highpass chain's offset so that its names come after.
std::vector<DrawingCall> bandStopCalls(Drawing stage, Drawing summing, int highOffset,
                                       bool withIndex, const TextTable& values, int n,
                                       int columns = kStagesPerRow) {
  std::vector<DrawingCall> calls;
  for (int s = 0; s <= 2 * n; ++s) {
    const TextRow& row = stageAt(values, s);
    const bool sum = s == 2 * n;
    const bool high = s >= n && !sum;
    calls.push_back({sum ? summing : stage, sum ? "sum" : (high ? "hp" : "lp"),
                     withIndex ? row : withoutIndex(row), s, 0, sum || high ? highOffset : 0,
                     bandStopPlacement(s, n, columns), false, columns});
  }
  return calls;
}

// Chebyshev II and elliptic designs: every second-order stage becomes a
// notch stage in its place; a summing stage numbers its parts past theirs.
std::vector<DrawingCall> withNotches(std::vector<DrawingCall> calls, Drawing notch) {
  for (auto& call : calls) {
    const bool section = call.drawing == Drawing::active_stage ||
                         call.drawing == Drawing::spice_sk || call.drawing == Drawing::spice_mfb;
    if (section && call.odd == 0) call.drawing = notch;
    if (call.drawing == Drawing::summing_stage || call.drawing == Drawing::spice_summing)
      call.afterNotches = true;
  }
  return calls;
}

std::vector<DrawingCall> allPoleKicadDrawings(const std::string& arch, const std::string& fclass,
                                              const TextTable& values, int order, int columns) {
  requireClass(fclass);
  if (arch == "lum") return {{Drawing::passive_stage, fclass, {}, 0, 0, 0, std::nullopt, false}};
  requireActive(arch);
  const int n = stageCount(order);
  std::vector<DrawingCall> calls;
  if (fclass == "bs") {
    return bandStopCalls(Drawing::active_stage, Drawing::summing_stage, 1, true, values, n,
                         columns);
  } else if (fclass == "bp") {
    for (int s = 0; s < n; ++s)
      calls.push_back({Drawing::active_stage, "lp", stageAt(values, s), s, 0, 0, std::nullopt,
                       false, columns});
    for (int s = n; s < 2 * n; ++s)
      calls.push_back({Drawing::active_stage, "hp", stageAt(values, s), s, 0, 1, std::nullopt,
                       false, columns});
  } else {
    for (int s = 0; s < n; ++s)
      calls.push_back({Drawing::active_stage, fclass, stageAt(values, s), s,
                       s == 0 ? oddFlag(order) : 0, 0, std::nullopt, false, columns});
  }
  return calls;
}

std::vector<DrawingCall> allPoleSpiceDrawings(const std::string& arch, const std::string& fclass,
                                              const TextTable& values, int order) {
  requireClass(fclass);
  if (arch == "lum") return {{Drawing::spice_lum, fclass, {}, 0, 0, 0, std::nullopt, false}};
  requireActive(arch);
  const Drawing kind = arch == "mfb" ? Drawing::spice_mfb : Drawing::spice_sk;
  // A band design's highpass half numbers its parts past the lowpass half's
  // with the KiCad drawing's offset: both drawings name every part alike.
  const int highOffset = 1;
  const int n = stageCount(order);
  if (fclass == "bs")
    return bandStopCalls(kind, Drawing::spice_summing, highOffset, false, values, n);
  std::vector<DrawingCall> calls;
  if (fclass == "bp") {
    for (int s = 0; s < n; ++s)
      calls.push_back({kind, "lp", withoutIndex(stageAt(values, s)), s, 0, 0, std::nullopt, false});
    for (int s = n; s < 2 * n; ++s)
      calls.push_back(
          {kind, "hp", withoutIndex(stageAt(values, s)), s, 0, highOffset, std::nullopt, false});
    return calls;
  }
  for (int s = 0; s < n; ++s)
    calls.push_back({kind, fclass, withoutIndex(stageAt(values, s)), s,
                     s == 0 ? oddFlag(order) : 0, 0, std::nullopt, false});
  return calls;
}

Drawing kicadSection(BandStage kind) {
  switch (kind) {
    case BandStage::mfbBandpass: return Drawing::mfb_bandpass_stage;
    case BandStage::loopBandpass: return Drawing::loop_bandpass_stage;
    case BandStage::notch: return Drawing::notch_stage;
    case BandStage::skBandpass: return Drawing::sk_bandpass_stage;
  }
  throw std::invalid_argument("an unknown band section kind");
}

Drawing spiceSection(BandStage kind) {
  switch (kind) {
    case BandStage::mfbBandpass: return Drawing::spice_mfb_bandpass;
    case BandStage::loopBandpass: return Drawing::spice_loop_bandpass;
    case BandStage::notch: return Drawing::spice_notch;
    case BandStage::skBandpass: return Drawing::spice_sk_bandpass;
  }
  throw std::invalid_argument("an unknown band section kind");
}

// A band design's sections: one chain from "SignalIn", row s drawn as a stage
// of kind kinds[s]. The KiCad drawing gets whole rows, the LTspice drawing
// the values without the stage index.
std::vector<DrawingCall> sectionCalls(const std::string& arch, const std::string& fclass,
                                      const TextTable& values,
                                      const std::vector<BandStage>& kinds, bool kicad,
                                      int columns) {
  requireActive(arch);
  if (fclass != "bp" && fclass != "bs")
    throw std::invalid_argument("band sections in a design of class '" + fclass + "'");
  if (values.size() != kinds.size())
    throw std::out_of_range("a table of " + std::to_string(values.size()) + " rows for " +
                            std::to_string(kinds.size()) + " band sections");
  std::vector<DrawingCall> calls;
  for (int s = 0; s < static_cast<int>(kinds.size()); ++s) {
    const BandStage kind = kinds[static_cast<std::size_t>(s)];
    const TextRow& row = stageAt(values, s);
    StagePlacement placement = chainPlacement(s, 0, 0, columns);
    // The KiCad multiple-feedback wiring runs its output column on through
    // the next cell's input point.
    placement.onFeedbackColumn = kicad && !placement.chainStart &&
                                 !startsRow(placement.cell, columns) &&
                                 kinds[static_cast<std::size_t>(s) - 1] == BandStage::mfbBandpass;
    calls.push_back({kicad ? kicadSection(kind) : spiceSection(kind), fclass,
                     kicad ? row : withoutIndex(row), s, 0, 0, placement, false, columns});
  }
  return calls;
}

}  // namespace

std::vector<DrawingCall> kicadDrawings(const std::string& arch, const std::string& fclass,
                                       const TextTable& values, int order, bool notches,
                                       int columns, const std::vector<BandStage>& bandStages) {
  if (!bandStages.empty()) return sectionCalls(arch, fclass, values, bandStages, true, columns);
  auto calls = allPoleKicadDrawings(arch, fclass, values, order, columns);
  return notches ? withNotches(std::move(calls), Drawing::notch_stage) : calls;
}

std::vector<DrawingCall> spiceDrawings(const std::string& arch, const std::string& fclass,
                                       const TextTable& values, int order, bool notches,
                                       const std::vector<BandStage>& bandStages) {
  if (!bandStages.empty())
    return sectionCalls(arch, fclass, values, bandStages, false, kStagesPerRow);
  auto calls = allPoleSpiceDrawings(arch, fclass, values, order);
  return notches ? withNotches(std::move(calls), Drawing::spice_notch) : calls;
}

}  // namespace korvelin::detail
