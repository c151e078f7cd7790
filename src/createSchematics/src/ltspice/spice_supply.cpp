// The single supply's sources and network on the LTspice sheet.
#include "spice_supply.h"

#include <algorithm>
#include <array>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "createSchematics/detail/spice_records.h"
#include "spice_stage_layout.h"

namespace korvelin::spice {
namespace {

std::string required(const std::optional<std::string>& record) {
  if (!record) throw std::runtime_error("a record could not be written");
  return *record;
}

std::string flag(Point at, const std::string& net) {
  return required(spice_wireelement({at.x, at.y}, net, "label"));
}

// The template's sources: their first source at x = -896, the + pin 16 and
// the - pin 96 below a symbol's anchor.
constexpr Point kFirstSource{-896, 96};
constexpr int kSourceStep = 192;
constexpr Point kSourcePlus{0, 16};
constexpr Point kSourceMinus{0, 96};

// When a row of the block is drawn.
enum class When { always, buffered, unbuffered, coupled };

// A part of supplyParts by its designator, its anchor and rotation flag.
struct BlockPart {
  const char* name;
  Point anchor;
  int flag;
  When when;
};

struct BlockWire {
  Point from, to;
  When when;
};

// A flag: its net by name; "" names the filter's output, "0" is ground.
struct BlockFlag {
  Point at;
  const char* net;
  When when;
};

// The reference: RR1 from V+ (-1040, 416) down to the tap at y = 512, RR2
// from the tap to ground, CR1 at x = -896; the tap is the reference, or the
// buffer UR1's input (anchor (-768, 496)), its output looped back to its
// inverting input over y = 400 and carried on to the reference flag. The
// coupling below: CC1 from the input flag to BiasIn with RB1 down to the
// reference, and CC2 from the filter's output to SignalOut with RL1 down to
// ground.
constexpr std::array<BlockPart, 8> kBlockParts{{
    {"RR1", {-1056, 400}, kStanding, When::always},
    {"RR2", {-1056, 512}, kStanding, When::always},
    {"CR1", {-912, 528}, kStanding, When::always},
    {"UR1", {-768, 496}, 0, When::buffered},
    {"CC1", {-992, 736}, kLying, When::coupled},
    {"RB1", {-960, 768}, kStanding, When::coupled},
    {"CC2", {-672, 736}, kLying, When::coupled},
    {"RL1", {-640, 768}, kStanding, When::coupled},
}};

constexpr std::array<BlockWire, 21> kBlockWires{{
    {{-1040, 496}, {-1040, 512}, When::always},
    {{-1040, 512}, {-1040, 528}, When::always},
    {{-1040, 624}, {-1040, 608}, When::always},
    {{-1040, 512}, {-896, 512}, When::always},
    {{-896, 512}, {-896, 528}, When::always},
    {{-896, 608}, {-896, 592}, When::always},
    {{-896, 512}, {-800, 512}, When::buffered},
    {{-800, 480}, {-800, 400}, When::buffered},
    {{-800, 400}, {-704, 400}, When::buffered},
    {{-704, 400}, {-704, 496}, When::buffered},
    {{-736, 496}, {-704, 496}, When::buffered},
    {{-704, 496}, {-672, 496}, When::buffered},
    {{-1088, 752}, {-1056, 752}, When::coupled},
    {{-992, 752}, {-944, 752}, When::coupled},
    {{-944, 752}, {-896, 752}, When::coupled},
    {{-944, 784}, {-944, 752}, When::coupled},
    {{-768, 752}, {-736, 752}, When::coupled},
    {{-672, 752}, {-624, 752}, When::coupled},
    {{-624, 752}, {-576, 752}, When::coupled},
    {{-624, 784}, {-624, 752}, When::coupled},
    {{-624, 880}, {-624, 864}, When::coupled},
}};

constexpr std::array<BlockFlag, 14> kBlockFlags{{
    {{-1040, 416}, circuit::kSupplyPlus, When::always},
    {{-1040, 624}, "0", When::always},
    {{-896, 608}, "0", When::always},
    {{-896, 512}, circuit::kReference, When::unbuffered},
    {{-896, 512}, circuit::kMidpoint, When::buffered},
    {{-768, 464}, circuit::kSupplyPlus, When::buffered},
    {{-768, 528}, "0", When::buffered},
    {{-672, 496}, circuit::kReference, When::buffered},
    {{-1088, 752}, circuit::kInput, When::coupled},
    {{-896, 752}, circuit::kBiasedInput, When::coupled},
    {{-944, 864}, circuit::kReference, When::coupled},
    {{-768, 752}, "", When::coupled},
    {{-576, 752}, circuit::kCoupledOutput, When::coupled},
    {{-624, 880}, "0", When::coupled},
}};

bool drawn(When when, const SupplyNetwork& supply) {
  switch (when) {
    case When::always: return true;
    case When::buffered: return supply.buffered;
    case When::unbuffered: return !supply.buffered;
    case When::coupled: return supply.coupled;
  }
  return false;
}

std::string partRecord(const circuit::Part& part, const BlockPart& place) {
  const std::string value = part.kind == circuit::Kind::opAmp ? std::string() : part.value;
  return required(create_spice_component(part.name, value, place.anchor.x, place.anchor.y,
                                         place.flag));
}

const BlockPart& placeOf(const std::string& name) {
  const auto found = std::find_if(kBlockParts.begin(), kBlockParts.end(),
                                  [&](const BlockPart& p) { return name == p.name; });
  if (found == kBlockParts.end()) throw std::logic_error("no place on the sheet for " + name);
  return *found;
}

// The sheet's lines without its sources and the flags on their pins, and
// how many sources there were.
std::pair<std::string, std::size_t> withoutSources(const std::string& sheet) {
  std::vector<std::string> lines;
  std::istringstream in(sheet);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::set<std::pair<int, int>> pins;
  std::vector<bool> dropped(lines.size(), false);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string keyword, symbol;
    int x = 0, y = 0;
    if (!(words >> keyword >> symbol >> x >> y) || keyword != "SYMBOL" || symbol != "voltage")
      continue;
    pins.insert({x + kSourcePlus.x, y + kSourcePlus.y});
    pins.insert({x + kSourceMinus.x, y + kSourceMinus.y});
    dropped[i] = true;
    for (std::size_t j = i + 1; j < lines.size() && lines[j].starts_with("SYMATTR "); ++j)
      dropped[j] = true;
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string keyword;
    int x = 0, y = 0;
    const bool onPin = (words >> keyword >> x >> y) && keyword == "FLAG" && pins.count({x, y});
    if (!dropped[i] && !onPin) text += lines[i] + "\n";
  }
  return {text, pins.size() / 2};
}

}  // namespace

std::string withSources(const std::string& sheet, const std::vector<circuit::Part>& sources) {
  const auto [rest, found] = withoutSources(sheet);
  if (found == 0) return sheet;
  std::string text = rest;
  for (std::size_t k = 0; k < sources.size(); ++k) {
    const auto& source = sources[k];
    if (source.nodes.size() != 2 || source.nodes[1] != circuit::kGround)
      throw std::invalid_argument("source " + source.name + " is not against ground");
    const Point at{kFirstSource.x + kSourceStep * static_cast<int>(k), kFirstSource.y};
    text += flag({at.x + kSourcePlus.x, at.y + kSourcePlus.y}, source.nodes[0]);
    text += flag({at.x + kSourceMinus.x, at.y + kSourceMinus.y}, "0");
    text += "SYMBOL voltage " + std::to_string(at.x) + " " + std::to_string(at.y) +
            " R0\nSYMATTR InstName " + source.name + "\nSYMATTR Value " + source.value + "\n";
  }
  return text;
}

std::string supplyBlock(const circuit::Circuit& circuit, const SupplyNetwork& supply) {
  std::string text, output = circuit.output;
  for (const auto& part : circuit.parts) {
    if (part.row >= 0) continue;  // a stage's part
    text += partRecord(part, placeOf(part.name));
    if (part.name == "CC2") output = part.nodes.at(0);
  }
  if (!supply.single()) return text;
  for (const auto& w : kBlockWires)
    if (drawn(w.when, supply))
      text += required(spice_wireelement({w.from.x, w.from.y, w.to.x, w.to.y}, {}, "wire"));
  for (const auto& f : kBlockFlags)
    if (drawn(f.when, supply)) text += flag(f.at, *f.net ? std::string(f.net) : output);
  return text;
}

}  // namespace korvelin::spice
