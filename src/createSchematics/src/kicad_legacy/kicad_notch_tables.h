#pragma once
// The notch stage of a KiCad schematic as data, in stage coordinates (mils,
// y downwards): three inverting op-amps in a row. Node names in the
// comments: I the stage input (900, 1900); N1 the first op-amp's inverting
// input (column x = 1450), V1 its output (column x = 2400) and the stage's
// output; N3 the inverter's input (x = 2900), V3 its output (x = 3700); N2
// the integrator's input (x = 4200), V2 its output (x = 5000), which returns
// to N1 along y = 800. The stage output V1 reaches the output point
// (5250, 1900) by its label, as the stage input reaches Rm.
//
// Room for the texts: Cf stands against N1, so that the label of the input
// point (the longest, "OutStage100", runs some 330 mils) ends before its
// plates; Rq stands 350 below C1, so that its reference clears C1's plates;
// Rm's input label hangs on a stub left of Rm, above the row below, whose
// feedback resistor shows its fields right of the N3 column.
//
// The loop band-pass of a band design is the same loop with a resistor Rin
// in the place of Cf and without Rm: it is drawn from these wiring rows
// without those of the input tap (Presence::inputTap).
#include <array>

#include "kicad_sheet_lists.h"
#include "kicad_stage_tables.h"
#include "table_join.h"

namespace korvelin::kicad {

// The loop's op-amps and their grounds, which the notch stage and the loop
// band-pass share, after their R and C parts; with a single supply the
// grounds' "VREF" labels run down from their points, clear of the op-amps.
inline constexpr std::array<PartSpot, 6> kLoopAmps = {{
    {'U', 2000, 2000, 0},  // the lossy integrator
    {'U', 3300, 2000, 0},  // the inverter
    {'U', 4600, 2000, 0},  // the integrator
    {'Q', 1700, 2200, 3},  {'Q', 3000, 2200, 3}, {'Q', 4300, 2200, 3},
}};

// The R and C parts take the stage's values in list order:
// Cf, C1, Rq, Ra, Rb, Rm, R2, C2, R3.
inline constexpr auto kNotchParts = joined(std::array<PartSpot, 9>{{
                                               {'C', 1300, 1900, 0},  // Cf: I-N1
                                               {'C', 1900, 1100, 0},  // C1: N1-V1
                                               {'R', 1900, 1450, 0},  // Rq: N1-V1
                                               {'R', 2650, 1900, 0},  // Ra: V1-N3
                                               {'R', 3250, 1400, 0},  // Rb: N3-V3
                                               {'R', 2900, 2450, 1},  // Rm: I (by label) - N3
                                               {'R', 3950, 1900, 0},  // R2: V3-N2
                                               {'C', 4550, 1400, 0},  // C2: N2-V2
                                               {'R', 3250, 800, 0},   // R3: V2-N1
                                           }},
                                           kLoopAmps);

inline constexpr std::array<WireRow, 40> kNotchWires = {{
    {900, 1900, 1150, 1900},   {1450, 1900, 1700, 1900},
    {1450, 1450, 1450, 1900},  {1450, 1100, 1450, 1450},  {1450, 800, 1450, 1100},
    {1450, 1100, 1750, 1100},  {2050, 1100, 2400, 1100},  {1450, 1450, 1750, 1450},
    {2050, 1450, 2400, 1450},  {2400, 1100, 2400, 1450},  {2400, 1450, 2400, 1900},
    {2400, 1900, 2400, 2000},  {2300, 2000, 2400, 2000},  {1700, 2100, 1700, 2200},
    {2400, 1900, 2500, 1900},  {2800, 1900, 2900, 1900},  {2900, 1900, 3000, 1900},
    {2900, 1400, 2900, 1900},  {2900, 1400, 3100, 1400},  {3400, 1400, 3700, 1400},
    {3700, 1400, 3700, 1900},  {3700, 1900, 3700, 2000},  {3600, 2000, 3700, 2000},
    {2900, 1900, 2900, 2300, Presence::inputTap},
    {2900, 2600, 2900, 2650, Presence::inputTap},
    {2900, 2650, 2500, 2650, Presence::inputTap},
    {3000, 2100, 3000, 2200},
    {3700, 1900, 3800, 1900},  {4100, 1900, 4200, 1900},  {4200, 1900, 4300, 1900},
    {4200, 1400, 4200, 1900},  {4200, 1400, 4400, 1400},  {4700, 1400, 5000, 1400},
    {5000, 1400, 5000, 2000},  {4900, 2000, 5000, 2000},  {5000, 800, 5000, 1400},
    {3400, 800, 5000, 800},    {1450, 800, 3100, 800},    {4300, 2100, 4300, 2200},
    {5100, 1900, 5250, 1900},  // the output point, labelled with V1's name
}};

// The last marks the tee where the input point lies on a multiple-feedback
// stage's output column (a band section beside one).
inline constexpr std::array<DotRow, 10> kNotchJunctions = {{
    {1450, 1900}, {1450, 1450}, {1450, 1100}, {2400, 1450}, {2400, 1900},
    {2900, 1900}, {3700, 1900}, {4200, 1900}, {5000, 1400},
    {900, 1900, Presence::besideFeedback}}};

inline constexpr std::array<LabelRow, 10> kNotchLabels = {{
    {900, 1900, Net::input},
    {5250, 1900, Net::stageOut},
    {2400, 2000, Net::stageOut},
    {2500, 2650, Net::stageIn, Presence::inputTap},
    {1900, 2300, Net::supplyPlus},
    {1900, 1700, Net::supplyMinus},
    {3200, 2300, Net::supplyPlus},
    {3200, 1700, Net::supplyMinus},
    {4500, 2300, Net::supplyPlus},
    {4500, 1700, Net::supplyMinus},
}};

inline constexpr WiringTable kNotchWiring{kNotchWires, kNotchJunctions, kNotchLabels};

// The loop band-pass's R and C parts take the stage's values in list order:
// Rin, C1, Rq, Ra, Rb, R2, C2, R3. It is wired by kNotchWiring without the
// input tap; its parts are numbered with the notch stage's strides.
inline constexpr auto kLoopBandpassParts = joined(std::array<PartSpot, 8>{{
                                                      {'R', 1300, 1900, 0},  // Rin: I-N1
                                                      {'C', 1900, 1100, 0},  // C1: N1-V1
                                                      {'R', 1900, 1450, 0},  // Rq: N1-V1
                                                      {'R', 2650, 1900, 0},  // Ra: V1-N3
                                                      {'R', 3250, 1400, 0},  // Rb: N3-V3
                                                      {'R', 3950, 1900, 0},  // R2: V3-N2
                                                      {'C', 4550, 1400, 0},  // C2: N2-V2
                                                      {'R', 3250, 800, 0},   // R3: V2-N1
                                                  }},
                                                  kLoopAmps);

}  // namespace korvelin::kicad
