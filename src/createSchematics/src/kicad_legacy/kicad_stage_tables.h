#pragma once
// The active stages of a KiCad schematic as data: part lists (written in
// this order), wires, junctions and labels, all in stage coordinates (mils,
// y downwards). Node names in the comments: I the stage input (900, 1900),
// A the node after the first series part, B/N the op-amp input node, O the
// output column x = 5250 with the output rail y = 1100.
#include <array>

#include "kicad_sheet_lists.h"
#include "table_join.h"

namespace korvelin::kicad {

// A part of a stage's list: its kind letter, anchor and rotation flag. The
// R and C parts take the stage's values in list order. Kind 'P' is a ground,
// 'Q' a ground that returns a node to the reference: the same ground with a
// dual supply (numbered with the grounds), a "VREF" label with a single one.
struct PartSpot {
  char kind;
  int x, y, r;
};

inline constexpr int kActiveRowPitch = 2100;

// First-order stage: the series part, the shunt part, a follower.
inline constexpr std::array<PartSpot, 4> kRcLowpassParts = {{
    {'R', 3400, 1900, 0}, {'C', 3800, 2350, 1}, {'U', 4350, 1800, 0}, {'P', 3800, 2600, 0}}};
inline constexpr std::array<PartSpot, 4> kRcHighpassParts = {{
    {'C', 3400, 1900, 0}, {'R', 3800, 2350, 1}, {'U', 4350, 1800, 0}, {'Q', 3800, 2600, 0}}};

// Sallen-Key: I-A, A-B, B-ground, A-O, the follower, its ground.
inline constexpr std::array<PartSpot, 6> kSkLowpassParts = {{
    {'R', 2350, 1900, 0}, {'R', 3400, 1900, 0}, {'C', 3800, 2350, 1},
    {'C', 3400, 1100, 0}, {'U', 4350, 1800, 0}, {'P', 3800, 2600, 0}}};
inline constexpr std::array<PartSpot, 6> kSkHighpassParts = {{
    {'C', 2350, 1900, 0}, {'C', 3400, 1900, 0}, {'R', 3800, 2350, 1},
    {'R', 3400, 1100, 0}, {'U', 4350, 1800, 0}, {'Q', 3800, 2600, 0}}};

// Multiple feedback: I-A, A-N, then N-O and A-ground (swapped between the
// classes), A-O, the inverting op-amp, two grounds.
inline constexpr std::array<PartSpot, 8> kMfbLowpassParts = {{
    {'R', 2350, 1900, 0}, {'R', 3400, 1900, 0}, {'C', 3800, 1500, 1}, {'C', 2850, 2300, 1},
    {'R', 3400, 1100, 0}, {'U', 4350, 2000, 0}, {'P', 2850, 2600, 0}, {'Q', 3800, 2600, 0}}};
inline constexpr std::array<PartSpot, 8> kMfbHighpassParts = {{
    {'C', 2350, 1900, 0}, {'C', 3400, 1900, 0}, {'R', 2850, 2300, 1}, {'R', 3800, 1500, 1},
    {'C', 3400, 1100, 0}, {'U', 4350, 2000, 0}, {'P', 2850, 2600, 0}, {'Q', 3800, 2600, 0}}};

// The multiple-feedback band-pass of a band design (values R1 C1 R2 R3 C2):
// the same places I-A, A-N, N-O, A-ground, A-O, wired as the other
// multiple-feedback stages; its parts are numbered with the notch stage's
// strides.
inline constexpr std::array<PartSpot, 8> kMfbBandpassParts = {{
    {'R', 2350, 1900, 0}, {'C', 3400, 1900, 0}, {'R', 3800, 1500, 1}, {'R', 2850, 2300, 1},
    {'C', 3400, 1100, 0}, {'U', 4350, 2000, 0}, {'P', 2850, 2600, 0}, {'Q', 3800, 2600, 0}}};

// Sallen-Key wiring; the first-order stage replaces the rows of node A by one
// input wire to its series part.
inline constexpr std::array<WireRow, 17> kSkWires = {{
    {2500, 1900, 2850, 1900, Presence::evenStage},
    {3250, 1100, 2850, 1100, Presence::evenStage},
    {2850, 1100, 2850, 1900, Presence::evenStage},
    {2850, 1900, 3250, 1900, Presence::evenStage},
    {3550, 1100, 3800, 1100, Presence::evenStage},
    {900, 1900, 2200, 1900, Presence::evenStage},
    {900, 1900, 3250, 1900, Presence::oddStage},
    {5250, 1100, 5250, 1800},
    {5250, 1800, 4650, 1800},
    {4050, 1900, 3800, 1900},
    {3800, 2200, 3800, 1900},
    {3800, 1900, 3550, 1900},
    {4050, 1700, 3800, 1700},
    {3800, 1700, 3800, 1100},
    {3800, 1100, 5250, 1100},
    {3800, 2500, 3800, 2600},
    {5250, 1900, 5250, 1800},
}};
inline constexpr std::array<DotRow, 4> kSkJunctions = {{
    {2850, 1900, Presence::evenStage}, {3800, 1900}, {3800, 1100}, {5250, 1800}}};
inline constexpr std::array<LabelRow, 4> kSkLabels = {{
    {900, 1900, Net::input},
    {5250, 1900, Net::stageOut},
    {4250, 2100, Net::supplyPlus},
    {4250, 1500, Net::supplyMinus},
}};

// Multiple-feedback wiring; the output column passes through the next
// stage's input point, hence the junction there on every later stage.
inline constexpr std::array<WireRow, 17> kMfbWires = {{
    {4050, 2100, 3800, 2100},
    {3800, 2100, 3800, 2600},
    {4650, 2000, 5250, 2000},
    {5250, 1100, 5250, 2000},
    {3550, 1900, 3800, 1900},
    {3800, 1650, 3800, 1900},
    {3800, 1900, 4050, 1900},
    {900, 1900, 2200, 1900},
    {2500, 1900, 2850, 1900},
    {2850, 2150, 2850, 1900},
    {2850, 1900, 3250, 1900},
    {3250, 1100, 2850, 1100},
    {2850, 1100, 2850, 1900},
    {3550, 1100, 3800, 1100},
    {3800, 1350, 3800, 1100},
    {3800, 1100, 5250, 1100},
    {2850, 2600, 2850, 2450},
}};
inline constexpr std::array<DotRow, 4> kMfbJunctions = {{
    {900, 1900, Presence::laterStage}, {3800, 1900}, {2850, 1900}, {3800, 1100}}};
inline constexpr std::array<LabelRow, 4> kMfbLabels = {{
    {5250, 1900, Net::stageOut},
    {4250, 2300, Net::supplyPlus},
    {4250, 1700, Net::supplyMinus},
    {900, 1900, Net::input},
}};

inline constexpr WiringTable kSkWiring{kSkWires, kSkJunctions, kSkLabels};
inline constexpr WiringTable kMfbWiring{kMfbWires, kMfbJunctions, kMfbLabels};

// The Sallen-Key band-pass of a band design (values R1 C1 R2 R3 R4 C2 Ra
// Rb): the Sallen-Key places I-A (R1, moved left to make room), A-B (C1),
// B-ground (R2) and A-O (R3, on a rail raised to y = 800 so that the gain
// network fits below it); R4 and C2 from A to ground; Ra from the inverting
// input's column N (x = 3800) to ground, Rb from N up to the rail. Its parts
// are numbered with the notch stage's strides, so it has no more grounds than
// a notch stage: R4 and C2 share one.
inline constexpr std::array<PartSpot, 12> kSkBandpassParts = {{
    {'R', 1850, 1900, 0},  // R1: I-A
    {'C', 3400, 1900, 0},  // C1: A-B
    {'R', 3800, 2300, 1},  // R2: B-ground
    {'R', 3400, 800, 0},   // R3: A-O
    {'R', 2850, 2300, 1},  // R4: A-ground
    {'C', 2350, 2300, 1},  // C2: A-ground
    {'R', 3400, 1550, 0},  // Ra: N-ground
    {'R', 3800, 1250, 1},  // Rb: N-O
    {'U', 4350, 1800, 0},
    {'Q', 3800, 2600, 0},
    {'P', 2600, 2600, 0},  // R4 and C2 share it
    {'Q', 3100, 1650, 0},
}};

// The wiring of a Sallen-Key stage with a gain network (the band-pass, the
// amplifying lowpass and highpass): the A column up to the rail at y = 800,
// the rail to the output column x = 5250, Rb's N column down to the
// inverting input with Ra's tee and reference stub, node B with its part to
// the reference below, the output.
inline constexpr std::array<WireRow, 15> kSkGainNetworkWires = {{
    {2850, 800, 2850, 1900},
    {2850, 800, 3250, 800},
    {3550, 800, 5250, 800},
    {3800, 800, 3800, 1100},
    {3800, 1400, 3800, 1700},
    {3800, 1700, 4050, 1700},
    {3550, 1550, 3800, 1550},
    {3250, 1550, 3100, 1550},
    {3100, 1550, 3100, 1650},
    {3550, 1900, 3800, 1900},
    {3800, 1900, 4050, 1900},
    {3800, 1900, 3800, 2150},
    {3800, 2450, 3800, 2600},
    {4650, 1800, 5250, 1800},
    {5250, 800, 5250, 1900},
}};

// The band-pass's wiring: the A row (y = 1900) with the shunt parts' tees,
// then the gain network's. The last junction marks the tee where the input
// point lies on a multiple-feedback stage's output column.
inline constexpr auto kSkBandpassWires = joined(std::array<WireRow, 10>{{
    {900, 1900, 1700, 1900},
    {2000, 1900, 2350, 1900},
    {2350, 1900, 2850, 1900},
    {2850, 1900, 3250, 1900},
    {2350, 1900, 2350, 2150},
    {2350, 2450, 2350, 2600},
    {2350, 2600, 2600, 2600},
    {2600, 2600, 2850, 2600},
    {2850, 1900, 2850, 2150},
    {2850, 2450, 2850, 2600},
}}, kSkGainNetworkWires);
inline constexpr std::array<DotRow, 8> kSkBandpassJunctions = {{
    {2350, 1900}, {2850, 1900}, {2600, 2600}, {3800, 800}, {3800, 1550}, {3800, 1900}, {5250, 1800},
    {900, 1900, Presence::besideFeedback}}};
// Labelled as the Sallen-Key stages: the op-amp stands where theirs does.
inline constexpr WiringTable kSkBandpassWiring{kSkBandpassWires, kSkBandpassJunctions,
                                               kSkLabels};

}  // namespace korvelin::kicad
