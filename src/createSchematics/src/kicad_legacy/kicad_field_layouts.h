#pragma once
// How a KiCad component record places its reference and value fields, which
// orientation matrix it writes, and which SPICE fields it carries, by kind of
// part and rotation flag.
#include <array>
#include <string_view>

namespace korvelin::kicad {

// The kinds that differ in layout or fields. Letters other than U, P and C
// (R, L and anything else) share the resistor's layout.
enum class PartKind { twoPin, capacitor, opamp, ground };

struct FieldLayout {
  char o0;         // reference field orientation, H or V
  int dx0, dy0;    // reference field offset from the anchor
  char o1;         // value field orientation
  int dx1, dy1;    // value field offset
  std::string_view v0;  // reference visibility: "0000" shown, "0001" hidden
  char justify;    // C or R
  std::string_view matrix;  // the orientation matrix line
};

// kFieldLayouts[kind][r]: r 0 horizontal, 1 upright with its texts to the
// right, 2 upright with its texts to the left (where a neighbour stands close
// on the right, as the capacitor beside a band-pass ladder's shunt inductor).
// Upright two-pin parts are mirrored left to right, which flips both the
// side the offset points to and the justification KiCad draws. The op-amp at
// rotation 0 is mirrored top to bottom against KiCad's default, so its non-inverting
// input and V+ pin lie below the anchor.
inline constexpr std::array<std::array<FieldLayout, 3>, 4> kFieldLayouts = {{
    {{{'V', 200, 0, 'V', 100, 0, "0000", 'C', " 0    -1    -1    0"},
      {'H', -50, -50, 'H', -50, 50, "0000", 'R', " -1    0    0    1"},
      {'H', 50, -50, 'H', 50, 50, "0000", 'L', " -1    0    0    1"}}},
    {{{'V', 250, 0, 'V', 150, 0, "0000", 'C', " 0    -1    -1    0"},
      {'H', -100, -50, 'H', -100, 50, "0000", 'R', " -1    0    0    1"},
      {'H', 100, -50, 'H', 100, 50, "0000", 'L', " -1    0    0    1"}}},
    {{{'H', 150, -100, 'H', 0, 0, "0000", 'C', " 1     0     0    1"},
      {'H', 150, -100, 'H', 0, 0, "0000", 'R', " 1     0     0    -1"},
      {'H', 150, -100, 'H', 0, 0, "0000", 'R', " 1     0     0    -1"}}},
    {{{'H', 0, 0, 'H', 0, -150, "0001", 'C', " 1     0     0    -1"},
      {'H', 0, 0, 'H', 0, -150, "0001", 'R', " 1     0     0    1"},
      {'H', 0, 0, 'H', 0, -150, "0001", 'R', " 1     0     0    1"}}},
}};

// A hidden SPICE field: its text and its name. The two placeholder texts
// stand for the part's kind letter and its value.
struct SpiceField {
  std::string_view text;
  std::string_view name;
};
inline constexpr std::string_view kKindLetter = "<letter>";
inline constexpr std::string_view kPartValue = "<value>";

// The fields that name an op-amp's subcircuit and the file that holds it;
// the op-amp records are written naming the ideal model.
inline constexpr std::string_view kSpiceModelField = "Spice_Model";
inline constexpr std::string_view kSpiceLibraryField = "Spice_Lib_File";
inline constexpr std::array<SpiceField, 4> kOpAmpSpiceFields = {{
    {"X", "Spice_Primitive"},
    {"idealOpAmp", kSpiceModelField},
    {"Y", "Spice_Netlist_Enabled"},
    {"idealOpAmp.lib", kSpiceLibraryField},
}};
inline constexpr std::array<SpiceField, 3> kPassiveSpiceFields = {{
    {kKindLetter, "Spice_Primitive"},
    {kPartValue, "Spice_Model"},
    {"Y", "Spice_Netlist_Enabled"},
}};

// The letters KiCad's simulator knows as passive primitives.
inline constexpr std::string_view kSpicePassives = "RCL";

// Library, symbol and reference prefix by kind letter; the symbol empty means
// "the letter itself".
struct SymbolName {
  char letter;
  std::string_view library;
  std::string_view symbol;
  std::string_view referencePrefix;  // written before the designator number
};
inline constexpr SymbolName kOpAmpSymbol{'U', "Simulation_SPICE", "OPAMP", "U"};
inline constexpr std::array<SymbolName, 2> kSpecialSymbols = {{
    kOpAmpSymbol,
    {'P', "power", "GND", "#PWR0"},
}};
inline constexpr std::string_view kDeviceLibrary = "Device";

}  // namespace korvelin::kicad
