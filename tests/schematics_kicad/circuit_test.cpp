// Every active design, written by the real engine, read back as a circuit:
// every pin connected, no nets touching, each stage's parts between the nodes
// of its circuit with the values of its table row, and the stages chained
// from SignalIn to the last OutStage.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "scratch_folder.h"
#include "Backend/Backend.h"
#include "createSchematics/createSchematics.h"
#include "intended_circuits.h"
#include "kicad_netlist.h"

namespace kicad_test {
namespace {

using korvelin::testing::kicad::Netlist;

struct Design {
  int fclass;  // 0 lp, 1 hp, 2 bp, 3 bs
  int ftopo;   // 0 sk, 1 mfb
  int ftype;   // 0 but ... 5 leg
  int order;
};

std::string className(int fclass) {
  return std::vector<std::string>{"lp", "hp", "bp", "bs"}[fclass];
}
std::string archName(int ftopo) { return ftopo == 0 ? "sk" : "mfb"; }

std::string describe(const Design& d) {
  return className(d.fclass) + "/" + archName(d.ftopo) + " type " + std::to_string(d.ftype) +
         " order " + std::to_string(d.order);
}

std::vector<Design> designs() {
  std::vector<Design> all;
  for (int topo = 0; topo < 2; ++topo) {
    for (int fclass = 0; fclass < 2; ++fclass)
      for (int order = 1; order <= 8; ++order) all.push_back({fclass, topo, order % 6, order});
    for (int fclass = 2; fclass < 4; ++fclass)
      for (int order = 2; order <= 8; order += 2) all.push_back({fclass, topo, order % 6, order});
    all.push_back({0, topo, 0, 19});  // four rows of stages
    all.push_back({3, topo, 4, 14});  // band-stop chains over five rows, notch stages
    all.push_back({2, topo, 3, 6});   // notch stages in both halves of a band-pass
    all.push_back({1, topo, 4, 7});   // the first-order stage before notch stages
  }
  return all;
}

korvelin::DesignRequest requestFor(const Design& d, const std::string& folder) {
  korvelin::DesignRequest r;
  r.fclass = d.fclass;
  r.ftopo = d.ftopo;
  r.ftype = d.ftype;
  r.order = std::to_string(d.order);
  r.kicad = true;
  r.tpath = folder;
  r.tname = "F";
  return r;
}

// Binds the stage's node names to nets and checks that every name keeps one
// net and that different names never share one.
class NodeBinder {
 public:
  NodeBinder(const Netlist& n, const IntendedStage& stage)
      : n_(&n), stage_(stage.number), in_(stage.in) {}

  // Records that `node` was found on `net`; false when that breaks the binding.
  bool bind(const std::string& node, std::size_t net, std::set<std::size_t>& taken) {
    if (const auto named = fixedName(node)) return n_->netNamed(*named) == net;
    const auto found = bound_.find(node);
    if (found != bound_.end()) return found->second == net;
    if (!n_->nets()[net].names.empty() || !taken.insert(net).second) return false;
    bound_[node] = net;
    return true;
  }

 private:
  std::optional<std::string> fixedName(const std::string& node) const {
    if (node == "In") return in_;
    if (node == "Out") return "OutStage" + std::to_string(stage_);
    if (node == "GND" || node == "V+" || node == "V-" || node.rfind("OutStage", 0) == 0)
      return node;
    return std::nullopt;
  }
  const Netlist* n_;
  int stage_;
  std::string in_;
  std::map<std::string, std::size_t> bound_;
};

// The pins of `reference` as a name -> net map (the pins it uses); fails the
// test when the reference is not one component.
std::map<std::string, std::size_t> pinNets(const Netlist& n, const std::string& reference) {
  std::map<std::string, std::size_t> nets;
  const auto found = n.componentsNamed(reference);
  if (found.size() != 1) {
    ADD_FAILURE() << found.size() << " components named " << reference;
    return nets;
  }
  for (const auto& pin : n.sheet().components[found[0]].pins)
    if (!pin.noConnect) nets[pin.name] = n.netOf(reference, pin.name);  // unused pins join nothing
  return nets;
}

// Binds a two-pin part's nodes to its pin nets in either order, leaving the
// binding untouched when neither order fits.
bool bindEitherWay(NodeBinder& nodes, std::set<std::size_t>& taken, const IntendedPart& part,
                   std::size_t a, std::size_t b) {
  for (const auto& [first, second] : {std::pair{a, b}, std::pair{b, a}}) {
    NodeBinder tryNodes = nodes;
    std::set<std::size_t> tryTaken = taken;
    if (tryNodes.bind(part.node1, first, tryTaken) && tryNodes.bind(part.node2, second, tryTaken)) {
      nodes = tryNodes;
      taken = tryTaken;
      return true;
    }
  }
  return false;
}

// Checks one stage; returns how many part pins it accounts for.
std::size_t checkStage(const Netlist& n, const IntendedStage& stage,
                       const korvelin::TextTable& table, std::set<std::size_t>& taken,
                       const std::string& where) {
  NodeBinder nodes(n, stage);
  std::size_t pins = 0;
  for (const auto& part : stage.parts) {
    const auto nets = pinNets(n, part.reference);
    if (nets.size() != 2) continue;
    pins += 2;
    const std::size_t a = nets.at("1"), b = nets.at("2");
    EXPECT_TRUE(bindEitherWay(nodes, taken, part, a, b))
        << where << ": " << part.reference << " is not between " << part.node1 << " and "
        << part.node2;
    const auto& c = n.sheet().components[n.componentsNamed(part.reference)[0]];
    EXPECT_EQ(c.value, korvelin::cellText(table.at(part.row).at(part.element)))
        << where << ": value of " << part.reference;
  }
  std::vector<IntendedOpAmp> opamps{stage.opamp};
  opamps.insert(opamps.end(), stage.moreOpAmps.begin(), stage.moreOpAmps.end());
  for (const auto& amp : opamps) {
    const auto op = pinNets(n, amp.reference);
    if (op.size() != 5) continue;
    pins += 5;
    EXPECT_TRUE(nodes.bind(amp.plus, op.at("+"), taken))
        << where << ": " << amp.reference << " + is not on " << amp.plus;
    EXPECT_TRUE(nodes.bind(amp.minus, op.at("-"), taken))
        << where << ": " << amp.reference << " - is not on " << amp.minus;
    EXPECT_TRUE(nodes.bind(amp.out, op.at("out"), taken))
        << where << ": " << amp.reference << " output is not on " << amp.out;
    EXPECT_TRUE(nodes.bind("V+", op.at("V+"), taken)) << where << ": V+";
    EXPECT_TRUE(nodes.bind("V-", op.at("V-"), taken)) << where << ": V-";
  }
  return pins;
}

// The template's sources: SignalIn, V+ and V- against ground.
void checkSources(const Netlist& n, const std::string& where) {
  const std::vector<std::pair<std::string, std::string>> sources = {
      {"V1", "SignalIn"}, {"V2", "V+"}, {"V3", "V-"}};
  for (const auto& [source, net] : sources) {
    const auto nets = pinNets(n, source);
    if (nets.size() != 2) continue;
    EXPECT_EQ(n.netNamed(net), nets.at("1")) << where << ": " << source << " drives " << net;
    EXPECT_EQ(n.netNamed("GND"), nets.at("2")) << where << ": " << source << " to ground";
  }
}

std::size_t partPins(const Netlist& n) {
  std::size_t pins = 0;
  for (const auto& net : n.nets()) pins += net.pins.size();
  return pins;
}

TEST(KicadCircuits, EveryActiveDesignIsTheIntendedCircuit) {
  for (const Design& d : designs()) {
    const std::string where = describe(d);
    schematics_test::ScratchFolder folder;
    // The intended circuits are those of the halves (lowpass and highpass
    // stages, the band-stop sum); band sections are checked on their own.
    auto request = requestFor(d, folder.str());
    request.bandForm = korvelin::BandForm::halves;
    const auto values = korvelin::designValues(request);
    ASSERT_FALSE(values.table.empty()) << where << ": " << values.answer.message;
    korvelin::netlists(request);
    ASSERT_TRUE(schematics_test::fs::exists(folder.path() / "F.sch")) << where;
    const Netlist n = korvelin::testing::kicad::readNetlistFile((folder.path() / "F.sch").string());

    EXPECT_TRUE(n.sheet().closed) << where;
    for (const auto& pin : n.lonePins())
      ADD_FAILURE() << where << ": " << n.describe(pin) << " is alone";
    for (const auto& p : n.sharedPoints())
      ADD_FAILURE() << where << ": two nets meet at (" << p.x << ", " << p.y << ")";
    checkSources(n, where);

    const bool notches = d.ftype == 3 || d.ftype == 4;  // Chebyshev II, elliptic
    const auto stages = intendedStages(archName(d.ftopo), className(d.fclass), d.order, notches);
    std::set<std::size_t> taken;
    std::size_t pins = 6;  // the template's three sources
    for (const auto& stage : stages)
      pins += checkStage(n, stage, values.table, taken,
                         where + " stage " + std::to_string(stage.number));
    EXPECT_EQ(partPins(n), pins) << where << ": parts or pins beyond the intended circuit";
    const std::string last = "OutStage" + std::to_string(stages.back().number);
    EXPECT_TRUE(n.netNamed(last).has_value()) << where << ": no filter output " << last;
    EXPECT_FALSE(n.netNamed("OutStage" + std::to_string(stages.back().number + 1)).has_value())
        << where;
  }
}

TEST(KicadCircuits, TeesCarryJunctions) {
  for (const Design& d : designs()) {
    schematics_test::ScratchFolder folder;
    korvelin::netlists(requestFor(d, folder.str()));
    const Netlist n = korvelin::testing::kicad::readNetlistFile((folder.path() / "F.sch").string());
    for (const auto& p : n.unmarkedTees())
      ADD_FAILURE() << describe(d) << ": a tee without junction at (" << p.x << ", " << p.y << ")";
  }
}

}  // namespace
}  // namespace kicad_test
