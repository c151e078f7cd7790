#pragma once
// The building blocks of the KiCad stage drawings: wiring tables in stage
// coordinates, the stage's place on the sheet, and the writing of the lists
// through the record writers.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "createSchematics/detail/drawing_plan.h"
#include "createSchematics/detail/kicad_records.h"

namespace korvelin::kicad {

// When a table row is drawn.
enum class Presence {
  always,
  evenStage,   // odd flag 0 (a second-order stage)
  oddStage,    // odd flag 1 (the first-order stage)
  laterStage,  // every stage but the first of its chain
  midRow,      // a stage in column 1 or 2
  // A stage whose input point lies on the output column of the
  // multiple-feedback stage beside it (StagePlacement::onFeedbackColumn).
  besideFeedback,
  // The notch stage's second path from the stage input (Rm, its wires and
  // its input label); the loop band-pass draws the same loop without it.
  inputTap,
};

struct WireRow {
  int x1, y1, x2, y2;
  Presence when = Presence::always;
};
struct DotRow {
  int x, y;
  Presence when = Presence::always;
};
// The nets a stage labels. `input` is "SignalIn" on the first stage of a
// chain, the previous stage's output name on a later stage that starts a row,
// and absent otherwise; `sideInput` is the summing stage's second input;
// `stageIn` names the stage's input net wherever it is drawn.
enum class Net { input, stageOut, supplyPlus, supplyMinus, sideInput, stageIn };
struct LabelRow {
  int x, y;
  Net net;
  Presence when = Presence::always;
};

struct WiringTable {
  std::span<const WireRow> wires;
  std::span<const DotRow> junctions;
  std::span<const LabelRow> labels;
};

// Mils between the grid's columns: a stage's output point is the next one's input point.
inline constexpr int kColumnPitch = 4350;

// A stage's number, odd flag, its offset on the sheet (`columns` cells per
// row, `rowPitch` mils between rows) and the nets that feed it.
struct StagePlace {
  int stage = 0;
  int odd = 0;
  int dx = 0, dy = 0;
  int cell = 0;
  std::string input;  // empty: no input label
  bool chainStart = true;
  std::string sideInput;
  int columns = 3;
  bool onFeedbackColumn = false;
  bool inputTap = true;  // the stage draws its Presence::inputTap rows
  bool singleSupply = false;  // reference grounds ('Q' parts) drawn as "VREF" labels
};
// Stage `stage` of the one chain from "SignalIn", in cell `stage`.
StagePlace placeOf(int stage, int odd, int rowPitch);
// Stage `stage` where `placement` puts it.
StagePlace placeAt(int stage, int odd, int rowPitch, const detail::StagePlacement& placement);

// One component entry, in sheet coordinates.
struct PartEntry {
  PartEntry() = default;
  PartEntry(std::string name_, std::string value_, int x_, int y_, int r_, std::string label_ = {})
      : name(std::move(name_)), value(std::move(value_)), x(x_), y(y_), r(r_),
        label(std::move(label_)) {}
  std::string name;
  std::string value;
  int x = 0, y = 0, r = 0;
  std::string label;  // not empty: a net label of this name stands at (x, y) instead
};

// The net a stage's reference ground ('Q' part) stands on with a single supply.
inline constexpr const char* kReferenceNet = "VREF";

// The entry of a part of kind `kind` numbered `number`: a reference ground
// ('Q') is a ground ('P') with a dual supply and a "VREF" label with a
// single one, its text right of the point, left of it (`r` 2) or running
// down from it (`r` 3).
PartEntry placedPart(char kind, int number, std::string value, int x, int y, int r,
                     const StagePlace& place);

// The component records of `parts` (label records for labelled entries), in
// order; throws when a record fails.
std::string componentText(const std::vector<PartEntry>& parts);
// The wire, junction and label records of `table` at `place`, in that order;
// throws when a record fails.
std::string wiringText(const WiringTable& table, const StagePlace& place, const std::string& app);

}  // namespace korvelin::kicad
