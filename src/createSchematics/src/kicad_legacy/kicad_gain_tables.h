#pragma once
// The gain forms of the Sallen-Key and first-order stages of a KiCad
// schematic as data, in the stage coordinates of kicad_stage_tables.h. A
// stage's table row tells its form: two values past the filter's parts make
// the follower a non-inverting amplifier (Ra from its inverting input's node
// N to the reference, Rb from N to the output), one value is the shunt half
// of an input divider (a resistor to the reference in a lowpass, a
// capacitor to ground in a highpass) at node A, or X of a first-order stage.
//
// Part kinds as in the unity tables, and 'Q' for a ground that returns a
// node to the reference: drawn as a ground with a dual supply, as a
// reference label with a single one. The R and C parts stand in the order of
// the stage's row: filter parts, then gain parts.
#include <array>

#include "kicad_sheet_lists.h"
#include "kicad_stage_tables.h"
#include "table_join.h"

namespace korvelin::kicad {

// Sallen-Key amplifier: the A-O part moves up onto a rail at y = 800 and
// B's part to the reference rises to y = 2300 (as in the Sallen-Key
// band-pass), Rb stands in the N column x = 3800 between the rail and the
// inverting input, Ra lies left of that column with its reference on a stub.
inline constexpr std::array<PartSpot, 9> kSkLowpassAmplifierParts = {{
    {'R', 2350, 1900, 0}, {'R', 3400, 1900, 0}, {'C', 3800, 2300, 1}, {'C', 3400, 800, 0},
    {'R', 3400, 1550, 0},  // Ra: N-ref
    {'R', 3800, 1250, 1},  // Rb: N-O
    {'U', 4350, 1800, 0}, {'P', 3800, 2600, 0}, {'Q', 3100, 1650, 0}}};
inline constexpr std::array<PartSpot, 9> kSkHighpassAmplifierParts = {{
    {'C', 2350, 1900, 0}, {'C', 3400, 1900, 0}, {'R', 3800, 2300, 1}, {'R', 3400, 800, 0},
    {'R', 3400, 1550, 0}, {'R', 3800, 1250, 1},
    {'U', 4350, 1800, 0}, {'Q', 3800, 2600, 0}, {'Q', 3100, 1650, 0}}};

inline constexpr auto kSkAmplifierWires = joined(
    std::array<WireRow, 3>{{{900, 1900, 2200, 1900}, {2500, 1900, 2850, 1900}, {2850, 1900, 3250, 1900}}},
    kSkGainNetworkWires);
inline constexpr std::array<DotRow, 5> kSkAmplifierJunctions = {{
    {2850, 1900}, {3800, 800}, {3800, 1550}, {3800, 1900}, {5250, 1800}}};
inline constexpr WiringTable kSkAmplifierWiring{kSkAmplifierWires, kSkAmplifierJunctions,
                                                kSkLabels};

// Sallen-Key divider: the unity stage with the shunt part under node A, in
// the place of a multiple-feedback stage's A-ground part.
inline constexpr std::array<PartSpot, 8> kSkLowpassDividerParts = {{
    {'R', 2350, 1900, 0}, {'R', 3400, 1900, 0}, {'C', 3800, 2350, 1}, {'C', 3400, 1100, 0},
    {'R', 2850, 2300, 1},  // A-ref
    {'U', 4350, 1800, 0}, {'P', 3800, 2600, 0}, {'Q', 2850, 2600, 0}}};
inline constexpr std::array<PartSpot, 8> kSkHighpassDividerParts = {{
    {'C', 2350, 1900, 0}, {'C', 3400, 1900, 0}, {'R', 3800, 2350, 1}, {'R', 3400, 1100, 0},
    {'C', 2850, 2300, 1},  // A-ground
    {'U', 4350, 1800, 0}, {'Q', 3800, 2600, 0}, {'P', 2850, 2600, 0}}};

inline constexpr auto kSkDividerWires =
    joined(kSkWires, std::array<WireRow, 2>{{{2850, 1900, 2850, 2150}, {2850, 2450, 2850, 2600}}});
inline constexpr WiringTable kSkDividerWiring{kSkDividerWires, kSkJunctions, kSkLabels};

// First-order amplifier: Rb from the output rail (y = 1100) down the N
// column to the inverting input, Ra left of it as in the Sallen-Key one.
inline constexpr std::array<PartSpot, 7> kRcLowpassAmplifierParts = {{
    {'R', 3400, 1900, 0}, {'C', 3800, 2350, 1}, {'R', 3400, 1550, 0}, {'R', 3800, 1250, 1},
    {'U', 4350, 1800, 0}, {'P', 3800, 2600, 0}, {'Q', 3100, 1650, 0}}};
inline constexpr std::array<PartSpot, 7> kRcHighpassAmplifierParts = {{
    {'C', 3400, 1900, 0}, {'R', 3800, 2350, 1}, {'R', 3400, 1550, 0}, {'R', 3800, 1250, 1},
    {'U', 4350, 1800, 0}, {'Q', 3800, 2600, 0}, {'Q', 3100, 1650, 0}}};

inline constexpr std::array<WireRow, 14> kRcAmplifierWires = {{
    {900, 1900, 3250, 1900},
    {3550, 1900, 3800, 1900},
    {3800, 1900, 4050, 1900},
    {3800, 1900, 3800, 2200},
    {3800, 2500, 3800, 2600},
    {4050, 1700, 3800, 1700},
    {3800, 1700, 3800, 1400},
    {3800, 1100, 5250, 1100},
    {3550, 1550, 3800, 1550},
    {3250, 1550, 3100, 1550},
    {3100, 1550, 3100, 1650},
    {4650, 1800, 5250, 1800},
    {5250, 1100, 5250, 1800},
    {5250, 1800, 5250, 1900},
}};
inline constexpr std::array<DotRow, 3> kRcAmplifierJunctions = {{
    {3800, 1900}, {3800, 1550}, {5250, 1800}}};
inline constexpr WiringTable kRcAmplifierWiring{kRcAmplifierWires, kRcAmplifierJunctions,
                                                kSkLabels};

// First-order divider: the series part moves left so that the shunt part
// of the divider stands at X (x = 3400) beside the filter's own, its texts
// on its left.
inline constexpr std::array<PartSpot, 6> kRcLowpassDividerParts = {{
    {'R', 3000, 1900, 0}, {'C', 3800, 2350, 1}, {'R', 3400, 2350, 2},
    {'U', 4350, 1800, 0}, {'P', 3800, 2600, 0}, {'Q', 3400, 2600, 0}}};
inline constexpr std::array<PartSpot, 6> kRcHighpassDividerParts = {{
    {'C', 3000, 1900, 0}, {'R', 3800, 2350, 1}, {'C', 3400, 2350, 2},
    {'U', 4350, 1800, 0}, {'Q', 3800, 2600, 0}, {'P', 3400, 2600, 0}}};

inline constexpr std::array<WireRow, 14> kRcDividerWires = {{
    {900, 1900, 2850, 1900},
    {3150, 1900, 3400, 1900},
    {3400, 1900, 3800, 1900},
    {3400, 1900, 3400, 2200},
    {3400, 2500, 3400, 2600},
    {3800, 1900, 4050, 1900},
    {3800, 1900, 3800, 2200},
    {3800, 2500, 3800, 2600},
    {4050, 1700, 3800, 1700},
    {3800, 1700, 3800, 1100},
    {3800, 1100, 5250, 1100},
    {4650, 1800, 5250, 1800},
    {5250, 1100, 5250, 1800},
    {5250, 1800, 5250, 1900},
}};
inline constexpr std::array<DotRow, 3> kRcDividerJunctions = {{
    {3400, 1900}, {3800, 1900}, {5250, 1800}}};
inline constexpr WiringTable kRcDividerWiring{kRcDividerWires, kRcDividerJunctions, kSkLabels};

}  // namespace korvelin::kicad
