// describeCircuit: the design's circuit, stage by stage in the order and
// with the numbering of the KiCad drawing plan, or the ladder arm by arm.
#include <map>
#include <stdexcept>

#include "ladder_plan.h"
#include "stage_slot.h"
#include "value_text.h"
#include "createSchematics/circuit.h"
#include "createSchematics/createSchematics.h"
#include "createSchematics/detail/drawing_plan.h"
#include "stage_circuits.h"
#include "stage_designators.h"

namespace korvelin::circuit {
namespace {

using detail::Drawing;
using detail::DrawingCall;

// True for LTspice drawings. Their values carry no stage index, which changes the value count
// activeRecipe reads.
bool spiceCall(const DrawingCall& call) {
  switch (call.drawing) {
    case Drawing::spice_sk:
    case Drawing::spice_mfb:
    case Drawing::spice_notch:
    case Drawing::spice_summing:
    case Drawing::spice_mfb_bandpass:
    case Drawing::spice_loop_bandpass:
    case Drawing::spice_sk_bandpass: return true;
    default: return false;
  }
}

// A Sallen-Key or first-order stage's row holds its gain parts after its
// filter parts: two for an amplifier, one for a divider (stage_values.h).
StageRecipe withGain(StageRecipe recipe, std::size_t valueCount, bool low, bool firstOrder) {
  // Values beyond the filter parts are gain parts. A recipe of 4 parts given 6 values has extra 2,
  // the full network. With 5 values extra is 1, a divider. With 4 or fewer values extra is 0, and
  // the recipe keeps its follower.
  const std::size_t extra = valueCount > recipe.parts.size() ? valueCount - recipe.parts.size() : 0;
  if (extra > kGainNetwork.size()) throw std::out_of_range("a stage row with more values than parts");
  // Two extra values make the stage an amplifier, so the follower op-amp is replaced by a
  // non-inverting one.
  if (extra == kGainNetwork.size()) {
    recipe.gainParts = kGainNetwork;
    recipe.amps = firstOrder ? std::span<const AmpRow>(kNonInvertingAtX) : kNonInvertingAtB;
  } else if (extra == 1) {
    // One extra value is a shunt divider part: a resistor for low-pass, a capacitor for high-pass.
    // It sits at node X in a first-order stage and at node A in a second-order one.
    if (firstOrder)
      recipe.gainParts = low ? std::span<const PartRow>(kShuntResistorAtX) : kShuntCapacitorAtX;
    else
      recipe.gainParts = low ? std::span<const PartRow>(kShuntResistorAtA) : kShuntCapacitorAtA;
  }
  return recipe;
}

StageRecipe activeRecipe(const std::string& arch, const DrawingCall& call) {
  const std::string& fclass = call.fclass;
  const bool low = fclass == "lp";
  if (!low && fclass != "hp") throw std::invalid_argument("unknown stage class '" + fclass + "'");
  // KiCad rows hold the stage index in element 0, which is not a value. The empty test keeps the
  // subtraction from wrapping below zero.
  const std::size_t count = call.values.size() - (spiceCall(call) || call.values.empty() ? 0 : 1);
  // A nonzero odd makes this the first-order RC stage whatever the topology.
  if (call.odd != 0)
    return withGain({low ? std::span<const PartRow>(kFirstOrderLowpass) : kFirstOrderHighpass,
                     kFollowerOfX},
                    count, low, true);
  if (arch == "sk")
    return withGain({low ? std::span<const PartRow>(kSallenKeyLowpass) : kSallenKeyHighpass,
                     kFollowerOfB},
                    count, low, false);
  if (arch == "mfb")
    return {low ? std::span<const PartRow>(kFeedbackLowpass) : kFeedbackHighpass, kInvertingAtN};
  throw std::invalid_argument("unknown topology '" + arch + "'");
}

StageRecipe recipeOf(const DrawingCall& call, const std::string& arch) {
  // A KiCad drawing and its LTspice twin share one recipe, so both number and wire the same parts.
  switch (call.drawing) {
    case Drawing::active_stage:
    case Drawing::spice_sk:
    case Drawing::spice_mfb:
      return activeRecipe(arch, call);
    case Drawing::notch_stage:
    case Drawing::spice_notch:
      return {kNotch, kNotchAmps};
    case Drawing::mfb_bandpass_stage:
    case Drawing::spice_mfb_bandpass:
      return kFeedbackBandpassSection;
    case Drawing::sk_bandpass_stage:
    case Drawing::spice_sk_bandpass:
      return kSallenKeyBandpassSection;
    case Drawing::loop_bandpass_stage:
    case Drawing::spice_loop_bandpass:
      return kLoopBandpassSection;
    case Drawing::summing_stage:
    case Drawing::spice_summing:
      return call.afterNotches ? kSummingAfterNotches : kSummingAfterActive;
    default:
      // Passive and ladder drawings land here. Ladders are built by ladderParts instead.
      throw std::logic_error("a drawing without a stage circuit");
  }
}

std::string outputOf(int stage) { return "OutStage" + std::to_string(stage); }

// The nets of one stage's nodes.
class StageNets {
 public:
  StageNets(const DrawingCall& call, std::string reference)
      : stage_(call.stagenumber), ref_(std::move(reference)) {
    const auto placement = placementOf(call.placement, stage_);
    // An empty placement input means the stage reads the previous stage's output: stage 3 reads
    // OutStage2.
    in_ = placement.input.empty() ? outputOf(stage_ - 1) : placement.input;
    side_ = placement.sideInput;
  }

  // Inner nodes are named after the stage, so node A of stage 2 is S2_A and no two stages share an
  // inner net.
  std::string operator()(Node node) const {
    switch (node) {
      case Node::in: return in_;
      case Node::out: return outputOf(stage_);
      case Node::side:
        // Only a stage placed with a sideInput has a second input.
        if (side_.empty()) throw std::logic_error("a second input on a stage without one");
        return side_;
      case Node::gnd: return kGround;
      case Node::ref: return ref_;
      default: return "S" + std::to_string(stage_) + "_" + inner(node);
    }
  }

 private:
  int stage_;
  std::string ref_;
  std::string in_, side_;

  static std::string inner(Node node) {
    static const std::map<Node, std::string> names{
        {Node::x, "X"},   {Node::a, "A"},   {Node::b, "B"},   {Node::n, "N"},   {Node::n1, "N1"},
        {Node::n2, "N2"}, {Node::n3, "N3"}, {Node::v2, "V2"}, {Node::v3, "V3"}};
    // at throws std::out_of_range for a node missing from the table.
    return names.at(node);
  }
};

// The supply pins every op-amp of the design joins.
struct Supplies {
  // Dual-supply pins by default. describeCircuit ties the minus pin to ground for a single supply.
  std::string plus = kSupplyPlus, minus = kSupplyMinus;
};

// Only passive parts are named by letter here. Op-amps are added separately with Kind::opAmp.
Kind kindOf(char letter) {
  switch (letter) {
    case 'R': return Kind::resistor;
    case 'C': return Kind::capacitor;
    case 'L': return Kind::inductor;
    default: throw std::logic_error(std::string("a part of kind ") + letter);
  }
}

StageDesignators designatorsOf(const DrawingCall& call, const StageRecipe& recipe) {
  std::map<char, int> stride, seen;
  // The stride of a kind is the recipe's count of that kind plus labeloffset, unless the recipe
  // fixes it. A part's number is stride × stage + its occurrence. Two resistors per stage at stage
  // 3 with offset 0 give R7 and R8.
  for (const auto& row : recipe.parts) ++stride[row.kind];
  for (auto& [kind, count] : stride) count += call.labeloffset;
  if (recipe.fixedResistorStride > 0) stride['R'] = recipe.fixedResistorStride;
  if (recipe.fixedCapacitorStride > 0) stride['C'] = recipe.fixedCapacitorStride;
  const int ampStride =
      recipe.fixedAmpStride > 0 ? recipe.fixedAmpStride : static_cast<int>(recipe.amps.size());
  const int s = call.stagenumber;
  StageDesignators names;
  for (const auto& row : recipe.parts)
    names.parts.push_back(row.kind + std::to_string(stride[row.kind] * s + ++seen[row.kind]));
  for (std::size_t k = 0; k < recipe.gainParts.size(); ++k)
    names.parts.push_back(std::string(1, recipe.gainParts[k].kind) + "G" +
                          std::to_string(2 * s + static_cast<int>(k) + 1));
  for (std::size_t k = 0; k < recipe.amps.size(); ++k)
    names.amps.push_back("U" + std::to_string(ampStride * s + static_cast<int>(k) + 1));
  return names;
}

void addStage(const DrawingCall& call, const StageRecipe& recipe, const std::string& reference,
              std::vector<Part>& parts, const Supplies& supplies) {
  const StageDesignators names = designatorsOf(call, recipe);
  const StageNets net(call, reference);
  const int s = call.stagenumber;
  std::vector<PartRow> rows(recipe.parts.begin(), recipe.parts.end());
  rows.insert(rows.end(), recipe.gainParts.begin(), recipe.gainParts.end());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    // Filter parts take values 1 onwards and gain parts follow them, matching the row layout of a
    // KiCad call. A row shorter than its parts throws rather than reading past its end.
    const std::size_t element = i + 1;  // element 0 is the stage index
    if (element >= call.values.size())
      throw std::out_of_range("stage " + std::to_string(s) + " holds too few values");
    parts.push_back({names.parts[i], kindOf(row.kind), schematicValueText(call.values[element]),
                     {net(row.a), net(row.b)}, s, static_cast<int>(element)});
  }
  for (std::size_t k = 0; k < recipe.amps.size(); ++k) {
    const auto& amp = recipe.amps[k];
    // Op-amp nodes run plus input, minus input, output, then the supply pins passed in.
    parts.push_back({names.amps[k], Kind::opAmp, kOpAmpModel,
                     {net(amp.plus), net(amp.minus), net(amp.out), supplies.plus, supplies.minus},
                     s});
  }
}

// The ladder: R1 from the input to line node N1, the arms (a series arm
// leads from line node N<k> to the next), R2 loading the last line node.
std::vector<Part> ladderParts(const std::string& fclass, const TextTable& values, int order,
                              std::string& output) {
  const auto plan = ladder::ladderPlan(fclass, values, order);
  // line counts the line nodes. A series arm advances it to the next node, while a shunt arm ends
  // at ground. A series arm then a shunt arm gives N1→N2 and then N2→ground, leaving N2 as the
  // output.
  int line = 1;
  std::vector<Part> parts{{"R1", Kind::resistor, plan.source, {kInput, "N1"}, 0, 0}};
  for (std::size_t k = 0; k < plan.arms.size(); ++k) {
    const auto& arm = plan.arms[k];
    const std::string from = "N" + std::to_string(line);
    const std::string to = arm.arm == ladder::Arm::shunt ? kGround : "N" + std::to_string(++line);
    const std::string middle = "M" + std::to_string(k + 1);
    // Parts in series share the arm's middle node, the capacitor first. A
    // band tank's four parts are a parallel pair beside a series pair: its
    // third and fourth parts run through the middle node.
    const bool bandTank = arm.tank && arm.parts.size() == 4;
    for (std::size_t i = 0; i < arm.parts.size(); ++i) {
      const auto& part = arm.parts[i];
      // In a series pair the first part runs from the arm's start to M<k> and the second from M<k>
      // to its end. Parallel parts both span the start and the end. In a band tank, parts 0 and 1
      // are parallel, and parts 2 and 3 repeat the series pattern through the middle node.
      const bool inSeries = arm.join == ladder::Join::inSeries || (bandTank && i >= 2);
      const std::size_t place = bandTank ? i % 2 : i;
      const std::string a = inSeries && place == 1 ? middle : from;
      const std::string b = inSeries && place == 0 ? middle : to;
      parts.push_back({part.name, kindOf(part.name.front()), part.value, {a, b}, 0,
                       static_cast<int>(part.entry)});
    }
  }
  // The last line node is the output. describeCircuit renames it to SignalOut.
  output = "N" + std::to_string(line);
  parts.push_back({"R2", Kind::resistor, plan.load, {output, kGround}, 0,
                   static_cast<int>(plan.loadEntry)});
  return parts;
}

// The stages of an active design in the order and numbering of its KiCad
// drawing.
std::vector<DrawingCall> stageCalls(const std::string& arch, const std::string& fclass,
                                    const TextTable& values, int order, const std::string& ftype,
                                    const std::vector<BandStage>& bandStages) {
  // Uses the KiCad plan with kStagesPerRow columns, so the stage numbers match the KiCad sheet's
  // designators.
  return detail::kicadDrawings(arch, fclass, values, order, hasNotchStages(arch, ftype),
                               kStagesPerRow, bandStages);
}

// The last line node carries the drawing's output name.
void renameNet(std::vector<Part>& parts, const std::string& from, const std::string& to) {
  for (auto& part : parts)
    for (auto& node : part.nodes)
      if (node == from) node = to;
}

}  // namespace

StageDesignators stageDesignators(const DrawingCall& call, const std::string& arch) {
  // Lets other code get a drawing call's designators without building its parts.
  return designatorsOf(call, recipeOf(call, arch));
}

DesignatorTable designatorTable(const std::string& arch, const std::string& fclass,
                                const TextTable& values, int order, const std::string& ftype,
                                const std::vector<BandStage>& bandStages) {
  DesignatorTable names;
  // The table is indexed [stage row][value entry] and grows on demand, so each name sits where its
  // value sits in the design table.
  const auto place = [&](std::size_t row, std::size_t entry, const std::string& name) {
    if (names.size() <= row) names.resize(row + 1);
    if (names[row].size() <= entry) names[row].resize(entry + 1);
    names[row][entry] = name;
  };
  // A ladder is one row: R1 at entry 0, each arm part at its own entry, R2 at the load's entry.
  if (arch == "lum") {
    const auto plan = ladder::ladderPlan(fclass, values, order);
    place(0, 0, "R1");
    for (const auto& arm : plan.arms)
      for (const auto& part : arm.parts) place(0, part.entry, part.name);
    place(0, plan.loadEntry, "R2");
    return names;
  }
  for (const auto& call : stageCalls(arch, fclass, values, order, ftype, bandStages)) {
    const auto stage = stageDesignators(call, arch);
    for (std::size_t i = 0; i < stage.parts.size(); ++i)
      place(static_cast<std::size_t>(call.stagenumber), i + 1, stage.parts[i]);
  }
  return names;
}

std::vector<Part> supplyParts(const SupplyNetwork& supply, const std::string& output) {
  // A dual supply adds no parts. RR1 and RR2 halve the supply onto the tap, and CR1 decouples it.
  if (!supply.single()) return {};
  const std::string tap = supply.buffered ? kMidpoint : kReference;
  const auto text = [](double v) { return networkValueText(v); };
  std::vector<Part> parts{
      {"RR1", Kind::resistor, text(supply.divider), {kSupplyPlus, tap}},
      {"RR2", Kind::resistor, text(supply.divider), {tap, kGround}},
      {"CR1", Kind::capacitor, text(supply.decoupling), {tap, kGround}}};
  // When buffered, the divider feeds the midpoint net and UR1, wired as a follower, drives the
  // reference from it.
  if (supply.buffered)
    parts.push_back(
        {"UR1", Kind::opAmp, kOpAmpModel, {kMidpoint, kReference, kReference, kSupplyPlus, kGround}});
  // Coupling blocks DC at both ends. CC1 and RB1 bias the input at the reference, and CC2 and RL1
  // return the output to ground.
  if (supply.coupled) {
    parts.push_back({"CC1", Kind::capacitor, text(supply.inputCoupling), {kInput, kBiasedInput}});
    parts.push_back({"RB1", Kind::resistor, text(supply.bias), {kBiasedInput, kReference}});
    parts.push_back({"CC2", Kind::capacitor, text(supply.outputCoupling), {output, kCoupledOutput}});
    parts.push_back({"RL1", Kind::resistor, text(supply.load), {kCoupledOutput, kGround}});
  }
  return parts;
}

std::vector<Part> sourcesOf(const SupplyNetwork& supply) {
  if (!supply.single())
    return {{"V1", Kind::source, "DC 0 AC 1", {kInput, kGround}},
            {"V2", Kind::source, "DC 15", {kSupplyPlus, kGround}},
            {"V3", Kind::source, "DC -15", {kSupplyMinus, kGround}}};
  // An uncoupled single-supply input must sit at the reference voltage. With coupling, CC1 blocks
  // the DC, so the input stays at 0.
  const std::string rest = supply.coupled ? "0" : networkValueText(supply.reference());
  return {{"V1", Kind::source, "DC " + rest + " AC 1", {kInput, kGround}},
          {"V2", Kind::source, "DC " + networkValueText(supply.volts), {kSupplyPlus, kGround}}};
}

Circuit describeCircuit(const std::string& arch, const std::string& fclass,
                        const TextTable& values, int order, const std::string& ftype,
                        const std::vector<BandStage>& bandStages, const SupplyNetwork& supply) {
  Circuit circuit;
  // A ladder is passive: only the input source, no supplies, and the output named SignalOut.
  if (arch == "lum") {
    circuit.sources.push_back({"V1", Kind::source, "DC 0 AC 1", {kInput, kGround}});
    std::string last;
    circuit.parts = ladderParts(fclass, values, order, last);
    circuit.output = "SignalOut";
    renameNet(circuit.parts, last, circuit.output);
    return circuit;
  }
  const bool single = supply.single();
  // With one supply, op-amps return their negative supply pin to ground.
  const Supplies pins = single ? Supplies{kSupplyPlus, kGround} : Supplies{};
  const auto calls = stageCalls(arch, fclass, values, order, ftype, bandStages);
  for (const auto& call : calls)
    addStage(call, recipeOf(call, arch), single ? kReference : kGround, circuit.parts, pins);
  if (calls.empty()) throw std::invalid_argument("a design without stages");
  // The last stage's output net is the circuit output unless coupling replaces it below.
  circuit.output = outputOf(calls.back().stagenumber);
  if (single && supply.coupled) {
    // The rename must come before the supply parts are added. Otherwise CC1's input node would be
    // renamed too, and CC1 would no longer sit between the source and the first stage.
    renameNet(circuit.parts, kInput, kBiasedInput);
    for (auto& part : supplyParts(supply, circuit.output)) circuit.parts.push_back(part);
    circuit.output = kCoupledOutput;
  } else {
    for (auto& part : supplyParts(supply, circuit.output)) circuit.parts.push_back(part);
  }
  circuit.sources = sourcesOf(supply);
  return circuit;
}

}  // namespace korvelin::circuit
