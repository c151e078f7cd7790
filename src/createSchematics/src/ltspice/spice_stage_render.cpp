// Renders an LTspice stage layout into records: components, wires, labels.
#include <stdexcept>

#include "createSchematics/circuit.h"
#include "createSchematics/createSchematics.h"
#include "createSchematics/detail/spice_records.h"
#include "spice_stage_grid.h"
#include "spice_stage_layout.h"
#include "value_text.h"

namespace korvelin::spice {
namespace {

// A label spot relative to the stage cell, with the net it names.
struct Label {
  Point at;
  std::string net;
};

// Turns a record writer's empty result into an exception, which keeps drawStage's contract of
// reporting failures by throwing.
std::string required(const std::optional<std::string>& record) {
  if (!record) throw std::runtime_error("a record could not be written");
  return *record;
}

Point shifted(Point p, Point origin) { return {p.x + origin.x, p.y + origin.y}; }

// The designator of the part an entry draws; a ground's name is not written.
std::string instanceName(const PartEntry& part, const circuit::StageDesignators& names) {
  // Grounds take the fixed name "P" without reading `names`. 'F' entries never get here, because
  // components writes them as labels.
  if (part.letter == 'P') return "P";
  // Op-amp entries index names.amps, and every other letter indexes names.parts.
  const auto& list = part.letter == 'U' ? names.amps : names.parts;
  if (part.entry < 0 || static_cast<std::size_t>(part.entry) >= list.size())
    throw std::out_of_range(std::string("the stage has no designator for its ") + part.letter +
                            " entry " + std::to_string(part.entry));
  const std::string& name = list[static_cast<std::size_t>(part.entry)];
  // The designator must start with its entry's letter: for example, entry {'C', 3} needs a name
  // starting with 'C'. An empty name is rejected.
  if (name.empty() || name.front() != part.letter)
    throw std::logic_error("the " + std::string(1, part.letter) + " entry " +
                           std::to_string(part.entry) + " is named " + name);
  return name;
}

std::string valueText(const PartEntry& part, const std::vector<std::string>& values) {
  // Only kNoValue yields no text. Any other negative entry becomes a huge size_t after the cast
  // and throws out_of_range below.
  if (part.entry == kNoValue) return {};
  if (static_cast<std::size_t>(part.entry) >= values.size())
    throw std::out_of_range("the stage's value list has no entry " + std::to_string(part.entry));
  return values[static_cast<std::size_t>(part.entry)];
}

std::string components(const StageLayout& layout, const std::vector<std::string>& values,
                       const circuit::StageDesignators& names, Point origin,
                       const SheetNets& nets) {
  std::string text;
  for (const auto& part : layout.parts) {
    const Point at = shifted(part.anchor, origin);
    // A flag on the reference becomes a label carrying nets.reference, so it reads "0" with a dual
    // supply and the reference net with a single one.
    if (part.letter == 'F') {
      text += required(spice_wireelement({at.x, at.y}, nets.reference, "label"));
      continue;
    }
    text += required(create_spice_component(instanceName(part, names),
                                            valueText(part, values), at.x, at.y, part.flag));
  }
  return text;
}

std::string wire(const WireEntry& w, Point origin) {
  const Point a = shifted(w.from, origin);
  const Point b = shifted(w.to, origin);
  return required(spice_wireelement({a.x, a.y, b.x, b.y}, {}, "wire"));
}

std::vector<Label> labels(const StageLayout& layout, int k,
                          const detail::StagePlacement& placement, const SheetNets& nets) {
  // The output, V+ and V- labels are always written. The optional ones follow in a fixed order.
  std::vector<Label> list{{kStageOutput, "OutStage" + std::to_string(k)},
                          {layout.supplyPlus, "V+"},
                          {layout.supplyMinus, nets.supplyMinus}};
  // A chain's first stage, and one that starts a row, has no neighbour on
  // its left to touch.
  const std::string input =
      placement.input == circuit::kInput ? nets.input : placement.input;
  // An empty input means the stage is joined by wire to its left neighbour, so no input label is
  // drawn.
  if (!placement.input.empty()) list.push_back({kStageInput, input});
  if (layout.hasSideInput) {
    if (placement.sideInput.empty())
      throw std::invalid_argument("a summing stage without its second input");
    list.push_back({layout.sideInput, placement.sideInput});
  }
  for (const Point p : layout.morePlus) list.push_back({p, "V+"});
  for (const Point p : layout.moreMinus) list.push_back({p, nets.supplyMinus});
  for (const Point p : layout.moreOutput) list.push_back({p, "OutStage" + std::to_string(k)});
  // A stage chained by wire is fed by the stage drawn before it.
  const std::string feed = placement.input.empty() ? "OutStage" + std::to_string(k - 1) : input;
  for (const Point p : layout.inputNet) list.push_back({p, feed});
  return list;
}

}  // namespace

// A dual supply keeps the defaults. A single supply ties the negative pins to ground "0" and picks
// the input net by whether it is coupled.
SheetNets sheetNets(const SupplyNetwork& supply) {
  if (!supply.single()) return {};
  return {circuit::kReference, "0", supply.coupled ? circuit::kBiasedInput : circuit::kInput};
}

// Keeps one text per cell in the same order, so each PartEntry value index still points at its
// cell.
std::vector<std::string> valueTexts(const TextTable::value_type& values) {
  std::vector<std::string> texts;
  texts.reserve(values.size());
  for (const auto& cell : values) texts.push_back(schematicValueText(cell));
  return texts;
}

std::string drawStage(const StageLayout& layout, const std::vector<std::string>& values, int k,
                      const circuit::StageDesignators& names,
                      const detail::StagePlacement& placement, const SheetNets& nets) {
  if (k < 0 || placement.cell < 0) throw std::invalid_argument("a negative stage number");
  // With three cells per row, as the grid header states, cell 4 lands at (848, 496).
  const Point origin = cellOrigin(placement.cell);
  std::string text = components(layout, values, names, origin, nets);
  for (const auto& w : layout.wires)
    if (w.only == LoopKind::any || w.only == layout.loop) text += wire(w, origin);
  for (const auto& w : layout.commonWires) text += wire(w, origin);
  // Labels come after the components and wires, completing the record order that drawStage
  // documents.
  for (const auto& label : labels(layout, k, placement, nets)) {
    const Point at = shifted(label.at, origin);
    text += required(spice_wireelement({at.x, at.y}, label.net, "label"));
  }
  return text;
}

}  // namespace korvelin::spice
