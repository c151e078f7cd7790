#pragma once
// The summing stage of a KiCad schematic as data, in stage coordinates
// (mils, y downwards): an inverting summer that adds the outputs of a
// band-stop design's two chains with equal weights. Node names in the
// comments: I the stage input (900, 1900), the output of the chain drawn
// just before it; S the second input, a label at (2850, 1500); N the
// inverting input column x = 3800 from 1100 to 1900; O the output column
// x = 5250.
#include <array>

#include "kicad_sheet_lists.h"

namespace korvelin::kicad {

// A part: kind letter, designator number stride × stage + first, the table
// element it shows (0 for none), anchor and rotation flag. The strides keep
// the numbers past those of every chain stage before it.
struct NumberedPart {
  char kind;
  int stride, first;
  int element;
  int x, y, r;
};

inline constexpr std::array<NumberedPart, 5> kSummingParts = {{
    {'R', 3, 1, 1, 3400, 1900, 0},  // I-N, the input resistor of the chain before it
    {'R', 3, 2, 2, 3400, 1500, 0},  // S-N, the input resistor of the other chain
    {'R', 3, 3, 3, 4400, 1100, 0},  // N-O, the feedback resistor
    {'U', 1, 1, 0, 4350, 2000, 0},  // inverting, the non-inverting input grounded
    {'Q', 2, 1, 0, 3800, 2600, 0},  // ground of the non-inverting input
}};

// The same after notch stages, whose strides (6 resistors and 3 op-amps and
// grounds a stage, 7 resistors in a highpass chain) are wider.
inline constexpr std::array<NumberedPart, 5> kSummingAfterNotchesParts = {{
    {'R', 7, 1, 1, 3400, 1900, 0},
    {'R', 7, 2, 2, 3400, 1500, 0},
    {'R', 7, 3, 3, 4400, 1100, 0},
    {'U', 3, 1, 0, 4350, 2000, 0},
    {'Q', 3, 1, 0, 3800, 2600, 0},
}};

inline constexpr std::array<WireRow, 13> kSummingWires = {{
    {900, 1900, 3250, 1900},   // I to R1
    {3550, 1900, 3800, 1900},  // R1 to N
    {3800, 1900, 4050, 1900},  // N to the inverting input
    {2850, 1500, 3250, 1500},  // S to R2
    {3550, 1500, 3800, 1500},  // R2 to N
    {3800, 1500, 3800, 1900},
    {3800, 1100, 3800, 1500},
    {3800, 1100, 4250, 1100},  // N to R3
    {4550, 1100, 5250, 1100},  // R3 to O
    {5250, 1100, 5250, 2000},
    {4650, 2000, 5250, 2000},  // the op-amp output
    {4050, 2100, 3800, 2100},  // the non-inverting input to ground
    {3800, 2100, 3800, 2600},
}};

// A multiple-feedback stage before it runs its output column through the
// input point, hence the junction there in the middle of a row.
inline constexpr std::array<DotRow, 3> kSummingAfterFeedbackJunctions = {{
    {3800, 1900}, {3800, 1500}, {900, 1900, Presence::midRow}}};
inline constexpr std::array<DotRow, 2> kSummingAfterSallenKeyJunctions = {{
    {3800, 1900}, {3800, 1500}}};

inline constexpr std::array<LabelRow, 5> kSummingLabels = {{
    {900, 1900, Net::input},
    {2850, 1500, Net::sideInput},
    {5250, 1900, Net::stageOut},
    {4250, 2300, Net::supplyPlus},
    {4250, 1700, Net::supplyMinus},
}};

inline constexpr WiringTable kSummingAfterSallenKey{kSummingWires,
                                                    kSummingAfterSallenKeyJunctions,
                                                    kSummingLabels};
inline constexpr WiringTable kSummingAfterFeedback{kSummingWires, kSummingAfterFeedbackJunctions,
                                                   kSummingLabels};

}  // namespace korvelin::kicad
