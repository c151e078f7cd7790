// draw_spice_lum: the whole LC ladder in an LTspice schematic, one chain of
// cells from R1 at "SignalIn" to the load R2 at "Out".
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

#include "createSchematics/detail/spice_records.h"
#include "drawings.h"
#include "korvelin/log.h"
#include "ladder_plan.h"
#include "spice_ladder_cells.h"

namespace korvelin {
namespace {

using ladder::Arm;
using ladder::LadderArm;
using spice::LadderCell;
using spice::Point;

// The signal line's y; the cell tables' line wires and the load's node use this same absolute y =
// 128.
constexpr int kLine = 128;
// R1 lies between the input label at x = -288 and x = -96, the first cell's node (that cell sits
// at X = 0, and a shunt cell's node is at X - 96); the constructor's two wires join R1's ends to
// both.
constexpr Point kSourceAnchor{-160, 112};
constexpr Point kInput{-288, 128};
constexpr int kGroundName = 1;  // every ground is P1; LTspice writes no name for it

// A component waiting to be written; `flag` is the rotation flag that is passed on as `r` to
// create_spice_component.
struct Component {
  std::string name, value;
  Point at;
  int flag;
};

// Picks the cell by testing in a fixed order: four-part tanks, then two-part tanks, then the join,
// then a single part's letter. Because `tank` is tested before `join`, a tank arm always gets a
// tank cell. For example, a shunt arm joined inParallel gets kBandPassShunt.
const LadderCell& cellFor(const LadderArm& arm, bool bandStop) {
  const bool shunt = arm.arm == Arm::shunt;
  if (arm.tank && arm.parts.size() == 4)
    return bandStop ? spice::kBandStopTank : spice::kBandPassTank;
  if (arm.tank) return spice::kTankSeries;
  if (arm.join == ladder::Join::inSeries)
    return shunt ? spice::kBandStopShunt : spice::kBandPassSeries;
  if (arm.join == ladder::Join::inParallel)
    return shunt ? spice::kBandPassShunt : spice::kBandStopSeries;
  // An arm with no join must hold exactly one part; the first letter of its designator picks the
  // capacitor or inductor cell.
  if (arm.parts.size() != 1) throw std::logic_error("an arm without its part");
  const char letter = arm.parts.front().name.at(0);
  if (letter == 'C') return shunt ? spice::kShuntCapacitor : spice::kSeriesCapacitor;
  if (letter == 'L') return shunt ? spice::kShuntInductor : spice::kSeriesInductor;
  throw std::logic_error("an arm part named " + arm.parts.front().name);
}

// The arm's nth part (from 0) whose designator starts with `letter`.
const ladder::ArmPart& partLettered(const LadderArm& arm, char letter, int nth) {
  // `nth` counts down only on parts with the matching letter, so nth = 1 for 'C' in a four-part
  // tank skips the first capacitor and returns the second.
  for (const auto& part : arm.parts)
    if (part.name.at(0) == letter && nth-- == 0) return part;
  throw std::logic_error(std::string("an arm without its ") + letter);
}

class SpiceLadder {
 public:
  // Cells are placed at X = 0, 320, 640, ...; after the loop, x is the number of arms times
  // kCellPitch. With three arms ending in a shunt capacitor, the load's X is 960 and its node is
  // at 864, and the closing wire runs to 960 - 416 = 544, which is the last cell's node (640 -
  // 96).
  explicit SpiceLadder(const ladder::LadderPlan& plan) {
    components_.push_back({"R1", plan.source, kSourceAnchor, spice::kLying});
    wire(-256, kLine, kInput.x, kLine);
    wire(-96, kLine, -176, kLine);
    int x = 0;
    const LadderCell* last = nullptr;
    for (const auto& arm : plan.arms) {
      last = &cellFor(arm, plan.bandStop);
      addCell(*last, arm, x);
      x += spice::kCellPitch;
    }
    // With no arms, `last` stays null; the check must come before addLoad dereferences it.
    if (!last) throw std::invalid_argument("a ladder without arms");
    addLoad(plan.load, x + last->loadShift, last->closing);
  }

  // Components are written first, then wires, then the two net labels. A record that fails makes
  // `required` throw, and draw_spice_lum turns that into nullopt.
  std::string text() const {
    std::string out;
    for (const auto& c : components_)
      out += required(create_spice_component(c.name, c.value, c.at.x, c.at.y, c.flag));
    for (const auto& w : wires_) out += required(spice_wireelement(w, {}, "wire"));
    out += required(spice_wireelement({kInput.x, kInput.y}, "SignalIn", "label"));
    out += required(spice_wireelement({output_.x, output_.y}, "Out", "label"));
    return out;
  }

 private:
  std::vector<Component> components_;
  // Each wire is stored as {x1, y1, x2, y2}: spice_wireelement takes this form, and wireOnce
  // compares whole vectors.
  std::vector<std::vector<int>> wires_;
  // Set only by addLoad; text() puts the "Out" label here.
  Point output_;

  static std::string required(const std::optional<std::string>& record) {
    if (!record) throw std::runtime_error("a record could not be written");
    return *record;
  }

  void wire(int x1, int y1, int x2, int y2) { wires_.push_back({x1, y1, x2, y2}); }
  // A wire that a neighbouring cell may have drawn already (two tanks close
  // on the node between them) is drawn once.
  void wireOnce(int x1, int y1, int x2, int y2) {
    const std::vector<int> w{x1, y1, x2, y2};
    if (std::find(wires_.begin(), wires_.end(), w) == wires_.end()) wires_.push_back(w);
  }

  // Anchors are shifted by x, while y stays absolute. A ground is always named P1 with an empty
  // value; any other cell part takes the designator and value of the arm's part with the same
  // letter and `nth`.
  void addCell(const LadderCell& cell, const LadderArm& arm, int x) {
    for (const auto& part : cell.parts) {
      const Point at{x + part.anchor.x, part.anchor.y};
      if (part.letter == spice::kGround) {
        components_.push_back({"P" + std::to_string(kGroundName), "", at, part.flag});
      } else {
        const auto& source = partLettered(arm, part.letter, part.nth);
        components_.push_back({source.name, source.value, at, part.flag});
      }
    }
    for (const auto& w : cell.wires) {
      if (cell.sharesEnds) wireOnce(x + w.from.x, w.from.y, x + w.to.x, w.to.y);
      else wire(x + w.from.x, w.from.y, x + w.to.x, w.to.y);
    }
  }

  // The load stands from the output node to ground at E - 96.
  void addLoad(const std::string& value, int e, std::optional<int> closing) {
    // R2 stands at e - 112; the two wires that follow join its upper end (y = 144) to the line and
    // its lower end (y = 224) to the ground at y = 272.
    components_.push_back({"R2", value, {e - 112, kLine}, spice::kStanding});
    components_.push_back({"P" + std::to_string(kGroundName), "", {e - 96, 272}, 0});
    wire(e - 96, 144, e - 96, kLine);
    wire(e - 96, 272, e - 96, 224);
    // The closing offset is relative to e, so a last series capacitor (-384) gets a wire from e -
    // 96 to e - 384.
    if (closing) wire(e - 96, kLine, e + *closing, kLine);
    output_ = {e - 96, kLine};
  }
};

}  // namespace

std::optional<std::string> draw_spice_lum(const std::string& fclass, const TextTable& values,
                                          int order) {
  // Failures from building the plan, picking cells or writing records are logged, and the drawing
  // yields nullopt.
  try {
    return SpiceLadder(ladder::ladderPlan(fclass, values, order)).text();
  } catch (const std::exception& failure) {
    log::critical("failed in draw_spice_lum", failure.what());
  } catch (...) {
    log::critical("failed in draw_spice_lum", "an unknown failure");
  }
  return std::nullopt;
}

}  // namespace korvelin
