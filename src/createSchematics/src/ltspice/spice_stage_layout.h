#pragma once
// How an LTspice stage drawing is described: its component entries and wires
// relative to the stage's cell, and where its op-amp's supply labels sit.
// The drawings of both active topologies are rendered from such layouts.
#include <span>
#include <string>
#include <vector>

#include "circuit/stage_designators.h"
#include "createSchematics/detail/drawing_plan.h"
#include "korvelin/model.h"

namespace korvelin::spice {

struct Point {
  int x = 0;
  int y = 0;
};

// Rotation flags of two-pin parts (op-amps and grounds ignore theirs).
inline constexpr int kLying = 0;     // R90
inline constexpr int kStanding = 1;  // R0
// The value entry of parts that carry none (op-amps, flags).
inline constexpr int kNoValue = -1;

// The nets a drawing's flags name besides its own: the reference every
// stage returns to (ground "0" with a dual supply, "VREF" with a single
// one), the net of the op-amps' negative supply pins ("V-", or ground), and
// the net a chain's first stage takes for the design's input ("SignalIn",
// or "BiasIn" behind a single supply's input coupling).
struct SheetNets {
  std::string reference = "0";
  std::string supplyMinus = "V-";
  std::string input = "SignalIn";
};

SheetNets sheetNets(const SupplyNetwork& supply);

// One component entry: the kind letter ('R', 'C', 'U'; 'P' a ground flag,
// 'F' a flag on the reference); for a two-pin part the value list entry it
// shows, for an op-amp which of the stage's op-amps it is (from 0); its
// anchor and rotation flag. A part takes the designator of its entry in
// the stage's StageDesignators, so the drawing names what the KiCad drawing
// and the netlist name.
struct PartEntry {
  char letter;
  int entry;
  Point anchor;
  int flag;
};

// Which drawings of the three-op-amp loop a wire belongs to, where the notch
// stage and the loop band-pass share one table: the notch's input capacitor
// and its tap through Rm, or the band-pass's input resistor.
enum class LoopKind { any, notch, bandpass };

struct WireEntry {
  Point from;
  Point to;
  LoopKind only = LoopKind::any;
};

struct StageLayout {
  std::span<const PartEntry> parts;
  std::span<const WireEntry> wires;        // the kind's own wires
  std::span<const WireEntry> commonWires;  // from the op-amp's output wiring to the stage output
  Point supplyPlus;                        // where the "V+" and "V-" labels sit
  Point supplyMinus;
  // Where the label of a second input sits (the summing stage's), if any.
  bool hasSideInput = false;
  Point sideInput{};
  // Further op-amps' supply label spots, and further spots that name the
  // stage's output and input nets (a stage whose output and input nets are
  // reached by label).
  std::span<const Point> morePlus{};
  std::span<const Point> moreMinus{};
  std::span<const Point> moreOutput{};
  std::span<const Point> inputNet{};
  // Which LoopKind rows of its wires the layout draws besides the common ones.
  LoopKind loop = LoopKind::any;
};

// A stage's values as the records show them (engineering text unchanged).
std::vector<std::string> valueTexts(const TextTable::value_type& values);

// The stage's record text: its components named by `names`, then its wires,
// then its labels, stage `k` placed by `placement`, its flags naming `nets`.
// Throws std::exception when `values` or `names` is too short for the
// layout, a name is not of its entry's kind, or a record cannot be written.
std::string drawStage(const StageLayout& layout, const std::vector<std::string>& values, int k,
                      const circuit::StageDesignators& names,
                      const detail::StagePlacement& placement, const SheetNets& nets);

}  // namespace korvelin::spice
