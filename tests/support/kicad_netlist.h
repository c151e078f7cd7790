#pragma once
// Reads a written KiCad 5 legacy schematic back into parts, pins and nets, so
// that tests can check a drawing as a circuit and not only as text.
//
// Pins come from each symbol's pin positions (library coordinates, y up)
// turned by the component's orientation matrix and moved to its anchor.
// Nets join pins through wire ends, points where an end (of a wire, a pin, a
// label or a junction) rests on the middle of a wire, junctions, labels of
// equal name, and power symbols of equal name (all grounds form one net);
// a power flag names no net, its net's names hold "PWR_FLAG".
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace korvelin::testing::kicad {

struct Point {
  long long x = 0, y = 0;
  friend auto operator<=>(const Point&, const Point&) = default;
};

struct Pin {
  std::string name;  // "1"/"2" for two-pin parts; "+", "-", "out", "V+", "V-" for op-amps
  Point at;
  std::string number;      // the pin number of the symbol's library ("3"), which SPICE goes by
  bool noConnect = false;  // a pin the part does not use (KiCad's no_connect type)
};

struct Component {
  std::string library, symbol;  // "Device", "R"
  std::string reference;        // field 0, e.g. "R12" or "#PWR04"
  std::string value;            // field 1
  std::string stamp;            // the "U 1 1" time stamp
  int unit = 1;                 // which unit of a multi-unit symbol this is (1 = A)
  Point anchor;
  std::array<int, 4> matrix{};
  std::map<std::string, std::string> namedFields;  // "Spice_Model" -> "10.0k", ...
  // Where KiCad shows the "Reference" and "Value" texts on the sheet: a legacy
  // file's field positions go through the symbol's matrix about its anchor,
  // a KiCad 6+ file's are the shown ones.
  std::map<std::string, Point> textAt;
  // The legacy reader only: each of those texts the file shows, with the
  // justification KiCad draws it with ('L', 'R' or 'C'; a mirrored symbol
  // flips the one written).
  std::map<std::string, char> shownJustify;
  std::vector<Pin> pins;
  // The pin called `name`, or no result.
  std::optional<Point> pin(const std::string& name) const;
  // A field 4 and up by its name, or an empty text.
  std::string field(const std::string& name) const;
};

struct Wire {
  Point a, b;
};

struct Label {
  Point at;
  std::string name;
};

struct Sheet {
  std::vector<Component> components;
  std::vector<Wire> wires;
  std::vector<Point> junctions;
  std::vector<Label> labels;
  bool closed = false;  // the text ends with "$EndSCHEMATC"
};

// Parses a schematic text. Throws std::runtime_error, naming the line, for a
// malformed record or a symbol whose pins it does not know.
Sheet readSheet(const std::string& text);

// The pin points (library coordinates, y up) the reader gives a symbol
// ("Device:R"), or none for a symbol it does not know.
std::vector<Point> libraryPinPoints(const std::string& symbol);

struct PinRef {
  std::size_t component = 0;  // index into Sheet::components
  std::size_t pin = 0;        // index into Component::pins
};

// One part as KiCad 6's SPICE exporter takes it: a symbol of several units
// once, under its reference, its fields those of the unit met first, with
// the pins of all its placed units in the order of their numbers (digits
// compared as numbers), a pin number met twice taken once; where the part
// has a Spice_Node_Sequence field, only the pins that field lists, in its
// order (numbers it does not know are passed over, as KiCad does).
struct SpiceItem {
  std::size_t component = 0;      // the unit met first
  std::vector<std::size_t> nets;  // the SPICE nodes' nets, in order
};

struct Net {
  std::vector<PinRef> pins;        // pins of parts (power symbols only name the net, unused
                                   // pins are in none)
  std::set<std::string> names;     // label names and power net names ("GND")
  std::vector<std::size_t> wires;  // indices into Sheet::wires
};

class Joiner;

class Netlist {
 public:
  explicit Netlist(Sheet sheet);

  const Sheet& sheet() const { return sheet_; }
  const std::vector<Net>& nets() const { return nets_; }

  // The net of a pin of the one component with this reference; throws when
  // the reference is missing or not unique, or the pin unknown.
  std::size_t netOf(const std::string& reference, const std::string& pin) const;
  // The net carrying a label or power name, if any.
  std::optional<std::size_t> netNamed(const std::string& name) const;
  // The indices of the components with this reference.
  std::vector<std::size_t> componentsNamed(const std::string& reference) const;

  // The parts as KiCad's SPICE exporter takes them (power symbols left
  // out), in the order their first units stand in the sheet. Throws where
  // one reference names two symbols, or places one unit twice.
  std::vector<SpiceItem> spiceItems() const;

  // Pins that share their net with no other pin (but for pins the part does
  // not use), and power symbols whose wiring reaches no pin of a part.
  std::vector<PinRef> lonePins() const;
  // Points where wires of two different nets meet or cross, points where a
  // wire runs over the body of a two-pin part (between its pins), and unused
  // pins that anything is connected to.
  std::vector<Point> sharedPoints() const;
  // Points where a wire end or pin rests on the middle of a wire without a
  // junction there (KiCad draws no dot and may leave them unconnected).
  std::vector<Point> unmarkedTees() const;

  // "R3.1" style name of a pin, for messages.
  std::string describe(const PinRef& pin) const;

 private:
  Sheet sheet_;
  std::vector<Net> nets_;
  std::vector<std::vector<std::size_t>> pinNet_;  // [component][pin] -> net
  std::vector<PinRef> danglingPower_;
  std::vector<PinRef> unused_;  // pins a part does not use: in no net's pin list
  void markDanglingPower(Joiner& local);
};

// A written sheet split into its source column (the records from the AC
// source's to the sweep directive's note, which the writer puts between the
// template and the drawings) and the rest; `sources` is empty when there is
// no such column.
struct SourceSplit {
  std::string sources;
  std::string rest;
};
SourceSplit splitSources(const std::string& text);

// Reads and links a schematic file in one step.
Netlist readNetlistFile(const std::string& path);

}  // namespace korvelin::testing::kicad
