#include "circuit_match.h"

#include <algorithm>
#include <deque>
#include <set>
#include <sstream>

namespace korvelin::testing {
namespace {

std::string plainValue(std::string value) {
  const std::string micro = "\u00B5";
  for (auto at = value.find(micro); at != std::string::npos; at = value.find(micro))
    value.replace(at, micro.size(), "u");
  return value;
}

// Op-amps and sources are compared by their nets: each format words their
// model and value its own way.
bool carriesValue(char kind) { return kind != 'U' && kind != 'V'; }

bool twoPin(const MatchPart& p) { return p.kind != 'U' && p.kind != 'V' && p.nets.size() == 2; }

std::string describePart(const MatchPart& p) {
  std::string text = p.name + " (" + std::string(1, p.kind) + " " + p.value + ":";
  for (const auto& net : p.nets) text += " " + net;
  return text + ")";
}

// Depth-first search for a one-to-one map of parts and nets, expected parts
// taken in the order they are reached from the anchors so that every step
// has a net already mapped to narrow its candidates.
class Matcher {
 public:
  Matcher(const MatchCircuit& expected, const MatchCircuit& actual, const MatchRules& rules)
      : e_(expected), a_(actual), rules_(rules), used_(actual.parts.size(), false) {
    for (std::size_t i = 0; i < a_.parts.size(); ++i)
      for (const auto& net : a_.parts[i].nets) touching_[net].push_back(i);
    orderParts();
  }

  std::optional<std::string> run() {
    if (e_.parts.size() != a_.parts.size())
      return "expected " + std::to_string(e_.parts.size()) + " parts, found " +
             std::to_string(a_.parts.size());
    for (const auto& [anchor, net] : e_.anchors) {
      const auto found = a_.anchors.find(anchor);
      if (found == a_.anchors.end()) return "no net " + anchor + " in the read-back";
      std::vector<std::string> added;
      if (!bind(net, found->second, added)) return "the anchors " + anchor + " disagree";
    }
    if (solve(0)) return std::nullopt;
    if (steps_ > kStepLimit) return "the search gave up after " + std::to_string(kStepLimit) + " steps";
    return "no counterpart for " + describePart(e_.parts[order_[deepest_]]) + " (" +
           std::to_string(deepest_) + " of " + std::to_string(order_.size()) + " parts matched)";
  }

 private:
  static constexpr long kStepLimit = 2'000'000;
  const MatchCircuit& e_;
  const MatchCircuit& a_;
  MatchRules rules_;
  std::vector<bool> used_;
  std::map<std::string, std::vector<std::size_t>> touching_;
  std::map<std::string, std::string> forward_, backward_;
  std::vector<std::size_t> order_;
  std::size_t deepest_ = 0;
  long steps_ = 0;

  void orderParts() {
    std::set<std::string> reached;
    for (const auto& [anchor, net] : e_.anchors) reached.insert(net);
    std::vector<bool> taken(e_.parts.size(), false);
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < e_.parts.size(); ++i) {
        if (taken[i]) continue;
        const auto& nets = e_.parts[i].nets;
        if (std::none_of(nets.begin(), nets.end(), [&](auto& n) { return reached.count(n); }))
          continue;
        taken[i] = grew = true;
        order_.push_back(i);
        reached.insert(nets.begin(), nets.end());
      }
    }
    for (std::size_t i = 0; i < e_.parts.size(); ++i)
      if (!taken[i]) order_.push_back(i);
  }

  bool bind(const std::string& expected, const std::string& actual,
            std::vector<std::string>& added) {
    const auto f = forward_.find(expected);
    if (f != forward_.end()) return f->second == actual;
    if (backward_.count(actual)) return false;
    forward_[expected] = actual;
    backward_[actual] = expected;
    added.push_back(expected);
    return true;
  }

  void unbind(const std::vector<std::string>& added) {
    for (const auto& net : added) {
      backward_.erase(forward_[net]);
      forward_.erase(net);
    }
  }

  bool fits(const MatchPart& want, const MatchPart& have) const {
    return want.kind == have.kind && want.nets.size() == have.nets.size() &&
           (!carriesValue(want.kind) || plainValue(want.value) == plainValue(have.value)) &&
           (!rules_.sameNames || want.name == have.name);
  }

  std::vector<std::size_t> candidates(const MatchPart& want) const {
    for (const auto& net : want.nets) {
      const auto mapped = forward_.find(net);
      if (mapped == forward_.end()) continue;
      const auto list = touching_.find(mapped->second);
      return list == touching_.end() ? std::vector<std::size_t>{} : list->second;
    }
    std::vector<std::size_t> all(a_.parts.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
  }

  bool solve(std::size_t depth) {
    deepest_ = std::max(deepest_, depth);
    if (depth == order_.size()) return true;
    if (++steps_ > kStepLimit) return false;
    const auto& want = e_.parts[order_[depth]];
    for (const std::size_t c : candidates(want)) {
      if (used_[c] || !fits(want, a_.parts[c])) continue;
      const auto& have = a_.parts[c];
      const int ways = twoPin(want) ? 2 : 1;
      for (int way = 0; way < ways; ++way) {
        std::vector<std::string> added;
        bool ok = true;
        for (std::size_t k = 0; ok && k < want.nets.size(); ++k)
          ok = bind(want.nets[k], have.nets[way == 0 ? k : 1 - k], added);
        if (ok) {
          used_[c] = true;
          if (solve(depth + 1)) return true;
          used_[c] = false;
        }
        unbind(added);
        if (steps_ > kStepLimit) return false;
      }
    }
    return false;
  }
};

char letterOf(circuit::Kind kind) {
  switch (kind) {
    case circuit::Kind::resistor: return 'R';
    case circuit::Kind::capacitor: return 'C';
    case circuit::Kind::inductor: return 'L';
    case circuit::Kind::opAmp: return 'U';
    case circuit::Kind::source: return 'V';
  }
  return '?';
}

std::vector<std::string> pinOrder(char kind, bool ltspice) {
  if (kind == 'U')
    return ltspice ? std::vector<std::string>{"In+", "In-", "Out", "V+", "V-"}
                   : std::vector<std::string>{"+", "-", "out", "V+", "V-"};
  if (kind == 'V' && ltspice) return {"+", "-"};
  return {"1", "2"};
}

void anchor(MatchCircuit& c, const std::string& name, std::optional<std::size_t> net) {
  if (net) c.anchors[name] = "#" + std::to_string(*net);
}

}  // namespace

std::optional<std::string> circuitMismatch(const MatchCircuit& expected, const MatchCircuit& actual,
                                           const MatchRules& rules) {
  return Matcher(expected, actual, rules).run();
}

MatchCircuit fromDescription(const circuit::Circuit& description) {
  MatchCircuit c;
  for (const auto* list : {&description.parts, &description.sources})
    for (const auto& part : *list) {
      const char kind = letterOf(part.kind);
      c.parts.push_back({part.name, kind, kind == 'V' ? "" : part.value, part.nodes});
    }
  c.anchors = {{"GND", circuit::kGround}, {"In", description.input}, {"Out", description.output}};
  // The supplies the op-amps use: a single supply's op-amps have no V-.
  for (const auto& part : description.parts)
    if (part.kind == circuit::Kind::opAmp)
      for (const char* supply : {circuit::kSupplyPlus, circuit::kSupplyMinus})
        if (std::find(part.nodes.begin(), part.nodes.end(), supply) != part.nodes.end())
          c.anchors[supply] = supply;
  return c;
}

MatchCircuit fromKicad(const kicad::Netlist& netlist, const std::string& output) {
  const auto& components = netlist.sheet().components;
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> netOfPin;
  for (std::size_t n = 0; n < netlist.nets().size(); ++n)
    for (const auto& pin : netlist.nets()[n].pins) netOfPin[{pin.component, pin.pin}] = n;
  MatchCircuit c;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const auto& comp = components[i];
    if (comp.reference.empty() || comp.reference[0] == '#') continue;  // power symbols, flags
    const char kind = comp.reference[0];
    MatchPart part{comp.reference, kind, kind == 'V' ? "" : comp.value, {}};
    for (const auto& pinName : pinOrder(kind, false)) {
      std::size_t found = comp.pins.size();
      for (std::size_t p = 0; p < comp.pins.size(); ++p)
        if (comp.pins[p].name == pinName) found = p;
      const auto net = netOfPin.find({i, found});
      part.nets.push_back(net == netOfPin.end() ? comp.reference + "." + pinName + "?"
                                                : "#" + std::to_string(net->second));
    }
    c.parts.push_back(std::move(part));
  }
  anchor(c, "GND", netlist.netNamed("GND"));
  anchor(c, "In", netlist.netNamed(circuit::kInput));
  anchor(c, "Out", netlist.netNamed(output));
  anchor(c, "V+", netlist.netNamed(circuit::kSupplyPlus));
  anchor(c, "V-", netlist.netNamed(circuit::kSupplyMinus));
  return c;
}

MatchCircuit fromAsc(const AscSchematic& schematic, const std::string& output) {
  MatchCircuit c;
  for (const auto& comp : schematic.components) {
    if (comp.name.empty()) continue;
    const char kind = comp.name[0];
    MatchPart part{comp.name, kind, kind == 'V' ? "" : comp.value, {}};
    for (const auto& role : pinOrder(kind, true)) part.nets.push_back("#" + std::to_string(comp.netOf(role)));
    c.parts.push_back(std::move(part));
  }
  const auto net = [&](const std::string& name) -> std::optional<std::size_t> {
    const auto n = schematic.netNamed(name);
    if (!n) return std::nullopt;
    return static_cast<std::size_t>(*n);
  };
  anchor(c, "GND", net("0"));
  anchor(c, "In", net(circuit::kInput));
  anchor(c, "Out", net(output));
  anchor(c, "V+", net(circuit::kSupplyPlus));
  anchor(c, "V-", net(circuit::kSupplyMinus));
  return c;
}

MatchCircuit withoutIdleSources(MatchCircuit c) {
  std::set<std::string> used;
  for (const auto& part : c.parts)
    if (part.kind != 'V') used.insert(part.nets.begin(), part.nets.end());
  std::erase_if(c.parts, [&](const MatchPart& p) {
    return p.kind == 'V' && std::none_of(p.nets.begin(), p.nets.end(), [&](const auto& n) {
             return used.count(n) && n != c.anchors["GND"];
           });
  });
  return c;
}

}  // namespace korvelin::testing
