// The footprint table of the KiCad schematics. Every name is a footprint of
// KiCad's own libraries (as Debian's kicad-footprints installs them), so
// that a board made from the schematic finds each part's footprint;
// tools/kicad_footprint_pads.py lists their pads for the tests.
#include "createSchematics/detail/kicad_footprints.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace korvelin::kicad {
namespace {

// One choice's footprints, by role (resistor, capacitor, inductor, op-amp,
// connector). Surface-mount choices size the resistors and capacitors; the
// inductors of a ladder hold far larger values than a chip of that size
// does, so every surface-mount choice takes one larger chip for them.
// Through hole: 0207 axial resistors on a 7.62 mm pitch, box film
// capacitors on 5 mm, a radial choke, DIP-8. The op-amps take 8-pin
// packages (one or two op-amps each); a source is a 2-pin header.
constexpr std::size_t kRoles = 5;
struct ChoiceRow {
  Footprints choice;
  std::array<const char*, kRoles> byRole;
};

constexpr const char* kSoic8 = "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm";
constexpr const char* kDip8 = "Package_DIP:DIP-8_W7.62mm";
constexpr const char* kHeader = "Connector_PinHeader_2.54mm:PinHeader_1x02_P2.54mm_Vertical";
constexpr const char* kChipInductor = "Inductor_SMD:L_1210_3225Metric";

constexpr ChoiceRow kTable[] = {
    {Footprints::smd0603,
     {"Resistor_SMD:R_0603_1608Metric", "Capacitor_SMD:C_0603_1608Metric", kChipInductor, kSoic8,
      kHeader}},
    {Footprints::smd0805,
     {"Resistor_SMD:R_0805_2012Metric", "Capacitor_SMD:C_0805_2012Metric", kChipInductor, kSoic8,
      kHeader}},
    {Footprints::smd1206,
     {"Resistor_SMD:R_1206_3216Metric", "Capacitor_SMD:C_1206_3216Metric", kChipInductor, kSoic8,
      kHeader}},
    {Footprints::tht,
     {"Resistor_THT:R_Axial_DIN0207_L6.3mm_D2.5mm_P7.62mm_Horizontal",
      "Capacitor_THT:C_Rect_L7.0mm_W3.5mm_P5.00mm", "Inductor_THT:L_Radial_D7.0mm_P3.00mm", kDip8,
      kHeader}},
};

}  // namespace

// A part's designator: its kind letter, at most one letter more (the gain
// parts' "RG3", the single supply's "RR1", "CC2", "UR1"), then its number.
BoardRole boardRoleOf(std::string_view reference) {
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  const std::size_t from =
      reference.size() > 2 && std::isupper(static_cast<unsigned char>(reference[1])) ? 2 : 1;
  if (reference.size() <= from || !std::all_of(reference.begin() + from, reference.end(), digit))
    return BoardRole::none;
  switch (reference.front()) {
    case 'R': return BoardRole::resistor;
    case 'C': return BoardRole::capacitor;
    case 'L': return BoardRole::inductor;
    case 'U': return BoardRole::opAmp;
    case 'V': return BoardRole::connector;
    default: return BoardRole::none;
  }
}

std::string footprintOf(BoardRole role, Footprints choice) {
  const auto index = static_cast<std::size_t>(role);
  if (index >= kRoles) return {};
  for (const auto& row : kTable)
    if (row.choice == choice) return row.byRole[index];
  return {};
}

std::vector<std::string> namedFootprints() {
  std::vector<std::string> names;
  for (const auto& row : kTable)
    for (const char* name : row.byRole)
      if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  return names;
}

}  // namespace korvelin::kicad
