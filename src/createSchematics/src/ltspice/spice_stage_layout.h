#pragma once
// How an LTspice stage drawing is described: its component entries and wires
// relative to the stage's cell, and where its op-amp's supply labels sit.
// The drawings of both active topologies are rendered from such layouts.
#include <span>
#include <string>
#include <vector>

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
// The value entry of parts that carry none (op-amps, grounds).
inline constexpr int kNoValue = -1;

// One component entry: the kind letter, the instance number step * k + base
// for stage k, the value list entry it shows, its anchor and rotation flag.
struct PartEntry {
  char letter;
  int step;
  int base;
  int entry;
  Point anchor;
  int flag;
};

struct WireEntry {
  Point from;
  Point to;
};

struct StageLayout {
  std::span<const PartEntry> parts;
  std::span<const WireEntry> wires;        // the kind's own wires
  std::span<const WireEntry> commonWires;  // from the op-amp's output wiring to the stage output
  Point supplyPlus;                        // where the "V+" and "V-" labels sit
  Point supplyMinus;
  bool shiftedNumbers;  // whether Numbering applies (a band-pass's highpass half)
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
};

// Added to the instance numbers of a layout with shifted numbers: `parts` to
// every entry's number, `resistors` instead of it to the resistors'.
struct Numbering {
  int parts = 0;
  int resistors = 0;
};

// A stage's values as the records show them (engineering text unchanged).
std::vector<std::string> valueTexts(const TextTable::value_type& values);

// The stage's record text: its components, then its wires, then its labels,
// stage `k` placed by `placement`. Throws std::exception when `values` is too
// short for the layout or a record cannot be written.
std::string drawStage(const StageLayout& layout, const std::vector<std::string>& values, int k,
                      Numbering numbering, const detail::StagePlacement& placement);

}  // namespace korvelin::spice
