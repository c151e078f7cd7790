#pragma once
// The LTspice drawings of the Sallen-Key and first-order stages that carry a
// pass-band gain: their table row holds the gain parts after the filter's
// own (two for an amplifier, one for a divider's shunt part), in the cell
// and with the op-amp of the unity-gain drawings (spice_stage_tables.h).
#include <array>

#include "spice_stage_tables.h"
#include "table_join.h"

namespace korvelin::spice {

// ---- amplifying: the follower becomes a non-inverting amplifier ----

// The inverting input's node N is the column x = 272: Rb (entry `ra` + 1)
// stands from the output rail y = -64 down to N, Ra (entry `ra`) lies from N
// to the reference at (160, 64). The output column x = 480 runs up to the
// rail, which a Sallen-Key stage's feedback part joins from the left.
constexpr std::array<PartEntry, 3> amplifierParts(int ra) {
  return {{
      {'R', ra, {256, 48}, kLying},
      {'R', ra + 1, {256, -64}, kStanding},
      {'F', kNoValue, {160, 64}, 0},
  }};
}

inline constexpr std::array<WireEntry, 8> kAmplifierWires{{
    {{272, -48}, {272, -64}},  {{480, -64}, {272, -64}},  {{272, 32}, {272, 64}},
    {{272, 64}, {272, 96}},    {{320, 96}, {272, 96}},    {{240, 64}, {272, 64}},
    {{480, 112}, {480, -64}},  {{480, 112}, {384, 112}},
}};

// Sallen-Key: node A (x = 32) rises to the rail, the feedback part (entry 3)
// lies on it between x = 96 (or 80) and 160; the rest is the unity-gain
// drawing's.
inline constexpr auto kSallenKeyLowpassGainParts = joined(std::array<PartEntry, 6>{{
                                                              {'R', 0, {0, 112}, kLying},
                                                              {'R', 1, {176, 112}, kLying},
                                                              {'C', 3, {160, -80}, kLying},
                                                              {'C', 2, {224, 160}, kStanding},
                                                              {'U', 0, {352, 112}, 0},
                                                              {'P', kNoValue, {240, 240}, 0},
                                                          }},
                                                          amplifierParts(4));

inline constexpr auto kSallenKeyLowpassGainWires =
    joined(std::array<WireEntry, 10>{{
               {{96, -64}, {32, -64}},    {{272, -64}, {160, -64}},   {{-96, 128}, {-288, 128}},
               {{32, 128}, {32, -64}},    {{32, 128}, {-16, 128}},    {{80, 128}, {32, 128}},
               {{240, 128}, {160, 128}},  {{320, 128}, {240, 128}},   {{240, 160}, {240, 128}},
               {{240, 240}, {240, 224}},
           }},
           kAmplifierWires);

inline constexpr auto kSallenKeyHighpassGainParts = joined(std::array<PartEntry, 6>{{
                                                               {'C', 0, {-32, 112}, kLying},
                                                               {'C', 1, {144, 112}, kLying},
                                                               {'R', 2, {224, 144}, kStanding},
                                                               {'R', 3, {176, -80}, kLying},
                                                               {'U', 0, {352, 112}, 0},
                                                               {'F', kNoValue, {240, 256}, 0},
                                                           }},
                                                           amplifierParts(4));

inline constexpr auto kSallenKeyHighpassGainWires =
    joined(std::array<WireEntry, 10>{{
               {{80, -64}, {32, -64}},    {{272, -64}, {160, -64}},   {{-96, 128}, {-288, 128}},
               {{32, 128}, {32, -64}},    {{32, 128}, {-32, 128}},    {{80, 128}, {32, 128}},
               {{240, 128}, {144, 128}},  {{320, 128}, {240, 128}},   {{240, 160}, {240, 128}},
               {{240, 256}, {240, 240}},
           }},
           kAmplifierWires);

// First order: the unity-gain drawing's series and shunt parts at node X
// (x = 240, the non-inverting input's column).
inline constexpr auto kFirstOrderLowpassGainParts = joined(std::array<PartEntry, 4>{{
                                                               {'R', 0, {176, 112}, kLying},
                                                               {'C', 1, {224, 160}, kStanding},
                                                               {'U', 0, {352, 112}, 0},
                                                               {'P', kNoValue, {240, 240}, 0},
                                                           }},
                                                           amplifierParts(2));

inline constexpr auto kFirstOrderLowpassGainWires =
    joined(std::array<WireEntry, 5>{{
               {{80, 128}, {-288, 128}},  {{240, 128}, {160, 128}},  {{320, 128}, {240, 128}},
               {{240, 160}, {240, 128}},  {{240, 240}, {240, 224}},
           }},
           kAmplifierWires);

inline constexpr auto kFirstOrderHighpassGainParts = joined(std::array<PartEntry, 4>{{
                                                                {'C', 0, {144, 112}, kLying},
                                                                {'R', 1, {224, 144}, kStanding},
                                                                {'U', 0, {352, 112}, 0},
                                                                {'F', kNoValue, {240, 256}, 0},
                                                            }},
                                                            amplifierParts(2));

inline constexpr auto kFirstOrderHighpassGainWires =
    joined(std::array<WireEntry, 5>{{
               {{80, 128}, {-288, 128}},  {{240, 128}, {144, 128}},  {{320, 128}, {240, 128}},
               {{240, 160}, {240, 128}},  {{240, 256}, {240, 240}},
           }},
           kAmplifierWires);

// ---- attenuating: the shunt half of a divider at the series part's node ----

// Sallen-Key: the shunt part (entry 4) stands below node A (32, 128), a
// resistor to the reference in a lowpass, a capacitor to ground in a
// highpass; the unity-gain drawing is unchanged.
inline constexpr auto kSallenKeyLowpassShuntParts = joined(
    kSallenKeyLowpassParts,
    std::array<PartEntry, 2>{{{'R', 4, {16, 144}, kStanding}, {'F', kNoValue, {32, 256}, 0}}});

inline constexpr auto kSallenKeyLowpassShuntWires =
    joined(kSallenKeyLowpassWires,
           std::array<WireEntry, 2>{{{{32, 160}, {32, 128}}, {{32, 256}, {32, 240}}}});

inline constexpr auto kSallenKeyHighpassShuntParts = joined(
    kSallenKeyHighpassParts,
    std::array<PartEntry, 2>{{{'C', 4, {16, 160}, kStanding}, {'P', kNoValue, {32, 240}, 0}}});

inline constexpr auto kSallenKeyHighpassShuntWires =
    joined(kSallenKeyHighpassWires,
           std::array<WireEntry, 2>{{{{32, 160}, {32, 128}}, {{32, 240}, {32, 224}}}});

// First order: the series part moves left so that node X runs from x = 32
// to the non-inverting input, the shunt part (entry 2) standing at x = 96,
// its texts clear of the unity-gain drawing's shunt part at x = 240.
inline constexpr std::array<WireEntry, 5> kFollowerWires{{
    {{480, 16}, {240, 16}},   {{240, 96}, {240, 16}},   {{320, 96}, {240, 96}},
    {{480, 112}, {480, 16}},  {{480, 112}, {384, 112}},
}};

inline constexpr std::array<PartEntry, 6> kFirstOrderLowpassShuntParts{{
    {'R', 0, {48, 112}, kLying},
    {'C', 1, {224, 160}, kStanding},
    {'R', 2, {80, 144}, kStanding},
    {'U', 0, {352, 112}, 0},
    {'P', kNoValue, {240, 240}, 0},
    {'F', kNoValue, {96, 256}, 0},
}};

inline constexpr auto kFirstOrderLowpassShuntWires =
    joined(std::array<WireEntry, 8>{{
               {{-48, 128}, {-288, 128}},  {{96, 128}, {32, 128}},    {{240, 128}, {96, 128}},
               {{96, 160}, {96, 128}},     {{96, 256}, {96, 240}},    {{320, 128}, {240, 128}},
               {{240, 160}, {240, 128}},   {{240, 240}, {240, 224}},
           }},
           kFollowerWires);

inline constexpr std::array<PartEntry, 6> kFirstOrderHighpassShuntParts{{
    {'C', 0, {32, 112}, kLying},
    {'R', 1, {224, 144}, kStanding},
    {'C', 2, {80, 160}, kStanding},
    {'U', 0, {352, 112}, 0},
    {'F', kNoValue, {240, 256}, 0},
    {'P', kNoValue, {96, 240}, 0},
}};

inline constexpr auto kFirstOrderHighpassShuntWires =
    joined(std::array<WireEntry, 8>{{
               {{-32, 128}, {-288, 128}},  {{96, 128}, {32, 128}},    {{240, 128}, {96, 128}},
               {{96, 160}, {96, 128}},     {{96, 240}, {96, 224}},    {{320, 128}, {240, 128}},
               {{240, 160}, {240, 128}},   {{240, 256}, {240, 240}},
           }},
           kFollowerWires);

// The layouts, with the unity-gain drawings' output wiring and supply labels.
constexpr StageLayout followerLayout(std::span<const PartEntry> parts,
                                     std::span<const WireEntry> wires) {
  return {parts, wires, kSallenKeyCommon, kSallenKeyPlus, kSallenKeyMinus};
}

inline constexpr StageLayout kSallenKeyLowpassGain =
    followerLayout(kSallenKeyLowpassGainParts, kSallenKeyLowpassGainWires);
inline constexpr StageLayout kSallenKeyHighpassGain =
    followerLayout(kSallenKeyHighpassGainParts, kSallenKeyHighpassGainWires);
inline constexpr StageLayout kFirstOrderLowpassGain =
    followerLayout(kFirstOrderLowpassGainParts, kFirstOrderLowpassGainWires);
inline constexpr StageLayout kFirstOrderHighpassGain =
    followerLayout(kFirstOrderHighpassGainParts, kFirstOrderHighpassGainWires);
inline constexpr StageLayout kSallenKeyLowpassShunt =
    followerLayout(kSallenKeyLowpassShuntParts, kSallenKeyLowpassShuntWires);
inline constexpr StageLayout kSallenKeyHighpassShunt =
    followerLayout(kSallenKeyHighpassShuntParts, kSallenKeyHighpassShuntWires);
inline constexpr StageLayout kFirstOrderLowpassShunt =
    followerLayout(kFirstOrderLowpassShuntParts, kFirstOrderLowpassShuntWires);
inline constexpr StageLayout kFirstOrderHighpassShunt =
    followerLayout(kFirstOrderHighpassShuntParts, kFirstOrderHighpassShuntWires);

}  // namespace korvelin::spice
