#pragma once
// Reads an LTspice schematic (.asc) back into a netlist, as LTspice would
// connect it: every symbol's pins are placed from its anchor and orientation,
// and points are joined by wires, by a wire end that touches another wire,
// and by equal FLAG names (a ground FLAG is net "0"). A pin joins what lies
// exactly on its point; nothing else connects.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelin::testing {

struct AscPoint {
  int x = 0;
  int y = 0;
  friend auto operator<=>(const AscPoint&, const AscPoint&) = default;
};

struct AscPin {
  std::string role;  // "1"/"2" for two-pin parts, "+"/"-" for sources,
                     // "In-", "In+", "Out", "V+", "V-" for the op-amp
  AscPoint at;
  int net = -1;  // index into AscSchematic::nets
};

struct AscComponent {
  std::string symbol;       // as written, e.g. "res" or "Opamps\\UniversalOpamp2"
  std::string name;         // SYMATTR InstName
  std::string value;        // SYMATTR Value (empty when none)
  AscPoint anchor;
  std::string orientation;  // "R0", "R90", ...
  std::vector<AscPin> pins;
  // The net of the pin with this role; throws std::out_of_range when none.
  int netOf(std::string_view role) const;
};

struct AscWire {
  AscPoint from;
  AscPoint to;
};

struct AscFlag {
  AscPoint at;
  std::string net;
};

struct AscPinRef {
  int component = -1;  // index into AscSchematic::components
  int pin = -1;        // index into that component's pins
};

struct AscNet {
  std::vector<std::string> names;  // the distinct FLAG names on it, sorted
  std::vector<AscPinRef> pins;
  int wires = 0;  // wires with an end on it
};

struct AscSchematic {
  std::vector<AscComponent> components;
  std::vector<AscWire> wires;
  std::vector<AscFlag> flags;
  std::vector<AscNet> nets;
  // The SPICE directives on the sheet (TEXT "!..."), each with its lines
  // ended by "\n" but the last, as LTspice hands them to its netlist.
  std::vector<std::string> directives;

  // The net that carries the FLAG name `name`, if any.
  std::optional<int> netNamed(std::string_view name) const;
  // The component with this instance name, or null.
  const AscComponent* find(std::string_view name) const;
  // Every component whose instance name starts with `letter`.
  std::vector<const AscComponent*> ofKind(char letter) const;
};

// Throws std::runtime_error for a line it cannot read, a symbol without a
// known pin table, or an orientation other than R0, R90, R180, R270.
AscSchematic readAsc(const std::string& text);
AscSchematic readAscFile(const std::filesystem::path& file);

}  // namespace korvelin::testing
