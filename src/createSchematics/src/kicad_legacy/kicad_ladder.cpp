// draw_passive_stage: the whole LC ladder in a KiCad schematic. R1 feeds the
// ladder from "SignalIn", the arms stand in slots that wrap across the sheet
// (shunt parts upright, series parts lying), R2 loads the output, and every
// row has its ground symbol; the wiring follows from wires_lum.
#include <array>
#include <exception>
#include <span>
#include <stdexcept>

#include "drawings.h"
#include "kicad_ladder_layout.h"
#include "kicad_ladder_wiring.h"
#include "kicad_sheet_lists.h"
#include "korvelin/log.h"
#include "ladder_plan.h"

namespace korvelin {
namespace {

using kicad::PartEntry;
using ladder::Arm;

constexpr int kUpright = 1;
constexpr int kUprightTextLeft = 2;  // its texts clear of a neighbour on the right
constexpr int kLying = 0;
constexpr int kFirstGround = 4;  // P4 (#PWR04): the templates use lower power numbers

// Where the parts of an arm stand, in the order the plan lists them (x from
// the slot, y in row 0, rotation flag): a single part, or a band arm's
// capacitor and inductor. A band-stop shunt arm hangs its inductor below the
// capacitor, a band-stop series arm lays it above; a band-pass tank stands
// its inductor left of the capacitor (on the line and the rail that come in
// from the left), a band-pass series arm lays the two parts side by side.
struct PartSpot {
  int dx;
  int y;
  int r;
};
constexpr int kPairOffset = kicad::kBandPassPairOffset;
constexpr std::array<PartSpot, 1> kShuntSingle{{{0, 2250, kUpright}}};
constexpr std::array<PartSpot, 1> kSeriesSingle{{{0, 1900, kLying}}};
constexpr std::array<PartSpot, 2> kShuntInSeries{{{0, 2250, kUpright}, {0, 2600, kUpright}}};
constexpr std::array<PartSpot, 2> kSeriesInParallel{{{0, 1900, kLying}, {0, 1500, kLying}}};
constexpr std::array<PartSpot, 2> kShuntInParallel{
    {{0, 2250, kUpright}, {-kPairOffset, 2250, kUprightTextLeft}}};
constexpr std::array<PartSpot, 2> kSeriesInSeries{
    {{-kPairOffset, 1900, kLying}, {kPairOffset, 1900, kLying}}};

// A band ladder's four-part tank in the line: the parallel pair above (its
// capacitor on the upper line, its inductor on the top line), the series
// pair on the line either side of the slot.
constexpr std::array<PartSpot, 4> kSeriesBandTank{{{0, kicad::kLadderUpperLine, kLying},
                                                   {0, kicad::kLadderTopLine, kLying},
                                                   {-kPairOffset, 1900, kLying},
                                                   {kPairOffset, 1900, kLying}}};

constexpr PartSpot kSource{0, 1900, kLying};  // R1, at x = 2000
constexpr int kSourceX = 2000;
constexpr PartSpot kLoad{0, 2250, kUpright};  // R2, in the slot after the last arm

std::span<const PartSpot> spotsOf(const ladder::LadderArm& arm) {
  using ladder::Join;
  const bool shunt = arm.arm == Arm::shunt;
  if (arm.tank && arm.parts.size() == kSeriesBandTank.size()) return kSeriesBandTank;
  switch (arm.join) {
    case Join::single:
      return shunt ? std::span(kShuntSingle) : std::span(kSeriesSingle);
    case Join::inSeries:
      return shunt ? std::span(kShuntInSeries) : std::span(kSeriesInSeries);
    case Join::inParallel:
      return shunt ? std::span(kShuntInParallel) : std::span(kSeriesInParallel);
  }
  throw std::logic_error("an arm of an unknown join");
}

bool bandTanks(const ladder::LadderPlan& plan, const std::string& fclass) {
  if (fclass != "bp" && fclass != "bs") return false;
  for (const auto& arm : plan.arms)
    if (arm.tank) return true;
  return false;
}

std::vector<PartEntry> ladderParts(const ladder::LadderPlan& plan, const std::string& fclass) {
  const auto& frame = kicad::frameOf(fclass, bandTanks(plan, fclass));
  std::vector<PartEntry> parts{{"R1", plan.source, kSourceX, kSource.y, kSource.r}};
  for (std::size_t k = 0; k < plan.arms.size(); ++k) {
    const auto slot = kicad::slotSpot(static_cast<int>(k) + 1);
    const auto spots = spotsOf(plan.arms[k]);
    if (spots.size() != plan.arms[k].parts.size())
      throw std::logic_error("an arm of " + std::to_string(plan.arms[k].parts.size()) + " parts");
    for (std::size_t i = 0; i < spots.size(); ++i) {
      const auto& part = plan.arms[k].parts[i];
      parts.push_back(
          {part.name, part.value, slot.x + spots[i].dx, spots[i].y + slot.row * frame.rowPitch,
           spots[i].r});
    }
  }
  const auto load = kicad::loadSpot(static_cast<int>(plan.arms.size()));
  parts.push_back({"R2", plan.load, load.x, kLoad.y + load.row * frame.rowPitch, kLoad.r});
  for (int row = 0; row <= load.row; ++row)
    parts.push_back({"P" + std::to_string(kFirstGround + row), "", kicad::kLadderFirstX,
                     frame.ground + row * frame.rowPitch, kLying});
  return parts;
}

std::string passiveStage(const std::string& fclass, const TextTable& values, int order) {
  const auto plan = ladder::ladderPlan(fclass, values, order);
  std::string text = kicad::componentText(ladderParts(plan, fclass));
  std::vector<bool> tanks;
  for (const auto& arm : plan.arms) tanks.push_back(arm.tank);
  const auto wiring = wires_lum(order, fclass, "eeschema", tanks);
  if (!wiring) throw std::runtime_error("the ladder's wiring failed");
  return text + *wiring;
}

}  // namespace

std::optional<std::string> draw_passive_stage(const std::string& /*arch*/,
                                              const std::string& fclass, const TextTable& values,
                                              int order) {
  try {
    return passiveStage(fclass, values, order);
  } catch (const std::exception& failure) {
    log::critical("failed in draw_active_stage", failure.what());
  } catch (...) {
    log::critical("failed in draw_active_stage", "an unknown failure");
  }
  return std::nullopt;
}

}  // namespace korvelin
