#pragma once
// The band-stop stage of a KiCad schematic as data: a lowpass and a highpass
// network sharing one op-amp, in stage coordinates. Node names in the
// comments: I the input node, A the lowpass middle node, D the highpass
// middle node, B/N the op-amp input node, O the output column x = 5250.
#include <array>

#include "kicad_sheet_lists.h"

namespace korvelin::kicad {

inline constexpr int kBandStopRowPitch = 2700;

// A part: kind letter, designator number stride × stage + first, the merged
// value it takes (1-based, 0 for none), anchor and rotation flag.
struct BandStopPart {
  char kind;
  int stride, first;
  int value;
  int x, y, r;
};

inline constexpr std::array<BandStopPart, 10> kSkBandStopParts = {{
    {'R', 4, 1, 1, 2350, 1900, 0},  // I-A, lowpass R1
    {'R', 4, 2, 2, 3400, 1900, 0},  // A-B, lowpass R2
    {'C', 4, 1, 3, 4250, 2500, 0},  // B-ground, lowpass C1
    {'C', 4, 2, 4, 3400, 1100, 0},  // A-O, lowpass C2
    {'C', 4, 3, 5, 2350, 2500, 0},  // I-D, highpass C1
    {'C', 4, 4, 6, 3400, 2500, 0},  // D-B, highpass C2
    {'R', 4, 3, 7, 4250, 2900, 0},  // B-ground, highpass R2
    {'R', 4, 4, 8, 3400, 3100, 0},  // D-O, highpass R1
    {'U', 1, 1, 0, 4350, 1800, 0},  // follower
    {'P', 1, 1, 0, 4600, 2900, 0},
}};

// R(5s+5) is written before R(5s+4); the three grounds share one name.
inline constexpr std::array<BandStopPart, 14> kMfbBandStopParts = {{
    {'R', 5, 1, 1, 2450, 1900, 0},   // I-A, lowpass R1
    {'R', 5, 2, 2, 3400, 1900, 0},   // A-N, lowpass R2
    {'C', 5, 1, 3, 3800, 1500, 1},   // N-O, lowpass C1
    {'C', 5, 2, 4, 2450, 1100, 0},   // ground-A, lowpass C2
    {'R', 5, 3, 5, 3400, 1100, 0},   // A-O, lowpass R3
    {'C', 5, 3, 6, 2450, 2300, 0},   // I-D, highpass C1
    {'C', 5, 4, 7, 3400, 2300, 0},   // D-N, highpass C2
    {'R', 5, 5, 8, 2450, 2900, 0},   // ground-D, highpass R2
    {'R', 5, 4, 9, 3800, 2600, 1},   // N-O (lower rail), highpass R1
    {'C', 5, 5, 10, 3400, 2900, 0},  // D-O (lower rail), highpass C3
    {'U', 1, 1, 0, 4350, 2000, 0},   // inverting op-amp
    {'P', 1, 1, 0, 2150, 1100, 0},
    {'P', 1, 1, 0, 2150, 2900, 0},
    {'P', 1, 1, 0, 4000, 2250, 0},
}};

inline constexpr std::array<WireRow, 31> kSkBandStopWires = {{
    {5250, 1100, 5250, 1800}, {5250, 1800, 4650, 1800}, {3550, 1100, 3800, 1100},
    {4050, 1700, 3800, 1700}, {3800, 1700, 3800, 1100}, {3800, 1100, 5250, 1100},
    {2500, 1900, 2850, 1900}, {3250, 1100, 2850, 1100}, {2850, 1100, 2850, 1900},
    {2850, 1900, 3250, 1900}, {4400, 2500, 4500, 2500}, {3550, 3100, 5250, 3100},
    {4100, 2500, 3800, 2500}, {3250, 3100, 2850, 3100}, {3550, 2500, 3800, 2500},
    {2850, 2500, 2850, 3100}, {2500, 2500, 2850, 2500}, {2850, 2500, 3250, 2500},
    {3800, 1900, 3800, 2500}, {3550, 1900, 3800, 1900}, {3800, 1900, 4050, 1900},
    {5250, 1800, 5250, 3100}, {4500, 2900, 4600, 2900}, {4400, 2900, 4500, 2900},
    {3800, 2900, 4100, 2900}, {4500, 2500, 4500, 2900}, {3800, 2500, 3800, 2900},
    {1800, 1900, 2200, 1900}, {1800, 1900, 1800, 2500}, {900, 1900, 1800, 1900},
    {2200, 2500, 1800, 2500},
}};
inline constexpr std::array<DotRow, 9> kSkBandStopJunctions = {{
    {3800, 1100}, {2850, 1900}, {3800, 2500}, {2850, 2500}, {3800, 1900},
    {5250, 1800}, {4500, 2900}, {1800, 1900}, {5250, 1900}}};
inline constexpr std::array<LabelRow, 4> kSkBandStopLabels = {{
    {900, 1900, Net::input},
    {4250, 2100, Net::supplyPlus},
    {4250, 1500, Net::supplyMinus},
    {5250, 1800, Net::stageOut},
}};

inline constexpr std::array<WireRow, 33> kMfbBandStopWires = {{
    {2150, 2900, 2300, 2900}, {3800, 1350, 3800, 1100}, {3550, 1100, 3800, 1100},
    {2150, 1100, 2300, 1100}, {1900, 2300, 2300, 2300}, {3250, 1100, 2850, 1100},
    {2600, 1100, 2850, 1100}, {2850, 1100, 2850, 1900}, {2600, 1900, 2850, 1900},
    {2850, 1900, 3250, 1900}, {2600, 2300, 2850, 2300}, {2850, 2300, 3250, 2300},
    {2850, 2900, 2850, 2300}, {2600, 2900, 2850, 2900}, {3250, 2900, 2850, 2900},
    {3550, 2900, 3800, 2900}, {3800, 2750, 3800, 2900}, {3800, 2300, 3800, 2450},
    {3550, 2300, 3800, 2300}, {4050, 2100, 4000, 2100}, {3800, 1650, 3800, 1900},
    {3550, 1900, 3800, 1900}, {3800, 1900, 4050, 1900}, {3800, 2900, 5250, 2900},
    {3800, 1100, 5250, 1100}, {5250, 2900, 5250, 2000}, {5250, 1100, 5250, 2000},
    {4650, 2000, 5250, 2000}, {3800, 1900, 3800, 2300}, {1900, 1900, 1900, 2300},
    {900, 1900, 1900, 1900}, {1900, 1900, 2300, 1900}, {4000, 2100, 4000, 2250},
}};
inline constexpr std::array<DotRow, 11> kMfbBandStopJunctions = {{
    {2850, 1100}, {2850, 1900}, {2850, 2300}, {2850, 2900}, {3800, 2300}, {3800, 1900},
    {3800, 2900}, {3800, 1100}, {5250, 2000}, {1900, 1900}, {900, 1900, Presence::midRow}}};
inline constexpr std::array<LabelRow, 4> kMfbBandStopLabels = {{
    {900, 1900, Net::input},
    {4250, 2300, Net::supplyPlus},
    {4250, 1700, Net::supplyMinus},
    {5250, 1800, Net::stageOut},
}};

inline constexpr WiringTable kSkBandStopWiring{kSkBandStopWires, kSkBandStopJunctions,
                                               kSkBandStopLabels};
inline constexpr WiringTable kMfbBandStopWiring{kMfbBandStopWires, kMfbBandStopJunctions,
                                                kMfbBandStopLabels};

}  // namespace korvelin::kicad
