#pragma once
// The LTspice stage drawings as data: for every stage kind its parts and
// wires, relative to the stage's cell. Every stage takes its input at
// (-288, 128) and gives its output at (560, 128), so stages side by side in
// a row touch, and the op-amp's supply pins carry the "V+" and "V-" labels.
#include <array>

#include "spice_stage_layout.h"
#include "table_join.h"

namespace korvelin::spice {

// ---- Sallen-Key stages (op-amp anchor (352, 112), wired as a follower) ----

inline constexpr std::array<WireEntry, 2> kSallenKeyCommon{{
    {{480, 128}, {480, 112}},
    {{560, 128}, {480, 128}},
}};

// The feedback capacitor (entry 3) from node A to the output, the ground
// capacitor (entry 2) from node B (the lower input) to ground.
inline constexpr std::array<PartEntry, 6> kSallenKeyLowpassParts{{
    {'R', 0, {0, 112}, kLying},
    {'R', 1, {176, 112}, kLying},
    {'C', 3, {160, 0}, kLying},
    {'C', 2, {224, 160}, kStanding},
    {'U', 0, {352, 112}, 0},
    {'P', kNoValue, {240, 240}, 0},
}};

inline constexpr std::array<WireEntry, 15> kSallenKeyLowpassWires{{
    {{96, 16}, {32, 16}},     {{240, 16}, {160, 16}},   {{480, 16}, {240, 16}},
    {{240, 96}, {240, 16}},   {{320, 96}, {240, 96}},   {{480, 112}, {480, 16}},
    {{480, 112}, {384, 112}}, {{-96, 128}, {-288, 128}}, {{32, 128}, {32, 16}},
    {{32, 128}, {-16, 128}},  {{80, 128}, {32, 128}},   {{240, 128}, {160, 128}},
    {{320, 128}, {240, 128}}, {{240, 160}, {240, 128}}, {{240, 240}, {240, 224}},
}};

// First-order stages: the series part (entry 0) and the shunt part (entry 1).
inline constexpr std::array<PartEntry, 4> kFirstOrderLowpassParts{{
    {'R', 0, {176, 112}, kLying},
    {'C', 1, {224, 160}, kStanding},
    {'U', 0, {352, 112}, 0},
    {'P', kNoValue, {240, 240}, 0},
}};

inline constexpr std::array<WireEntry, 10> kFirstOrderLowpassWires{{
    {{480, 16}, {240, 16}},   {{240, 96}, {240, 16}},   {{320, 96}, {240, 96}},
    {{480, 112}, {480, 16}},  {{480, 112}, {384, 112}}, {{240, 128}, {160, 128}},
    {{320, 128}, {240, 128}}, {{240, 160}, {240, 128}}, {{240, 240}, {240, 224}},
    {{80, 128}, {-288, 128}},
}};

// The resistor to ground (entry 2) at node B, the feedback resistor (entry 3)
// from node A to the output.
inline constexpr std::array<PartEntry, 6> kSallenKeyHighpassParts{{
    {'C', 0, {-32, 112}, kLying},
    {'C', 1, {144, 112}, kLying},
    {'R', 2, {224, 144}, kStanding},
    {'R', 3, {176, 0}, kLying},
    {'U', 0, {352, 112}, 0},
    {'F', kNoValue, {240, 256}, 0},
}};

inline constexpr std::array<WireEntry, 15> kSallenKeyHighpassWires{{
    {{80, 16}, {32, 16}},     {{240, 16}, {160, 16}},   {{480, 16}, {240, 16}},
    {{240, 96}, {240, 16}},   {{320, 96}, {240, 96}},   {{480, 112}, {480, 16}},
    {{480, 112}, {384, 112}}, {{-96, 128}, {-288, 128}}, {{32, 128}, {32, 16}},
    {{32, 128}, {-32, 128}},  {{80, 128}, {32, 128}},   {{240, 128}, {144, 128}},
    {{320, 128}, {240, 128}}, {{240, 160}, {240, 128}}, {{240, 256}, {240, 240}},
}};

// The capacitor (entry 0) in series, the resistor (entry 1) to ground.
inline constexpr std::array<PartEntry, 4> kFirstOrderHighpassParts{{
    {'C', 0, {144, 112}, kLying},
    {'R', 1, {224, 144}, kStanding},
    {'U', 0, {352, 112}, 0},
    {'F', kNoValue, {240, 256}, 0},
}};

inline constexpr std::array<WireEntry, 10> kFirstOrderHighpassWires{{
    {{480, 16}, {240, 16}},   {{240, 96}, {240, 16}},   {{320, 96}, {240, 96}},
    {{480, 112}, {480, 16}},  {{480, 112}, {384, 112}}, {{80, 128}, {-288, 128}},
    {{240, 128}, {144, 128}}, {{240, 160}, {240, 128}}, {{320, 128}, {240, 128}},
    {{240, 256}, {240, 240}},
}};

inline constexpr Point kSallenKeyPlus{352, 80};
inline constexpr Point kSallenKeyMinus{352, 144};

inline constexpr StageLayout kSallenKeyLowpass{
    kSallenKeyLowpassParts, kSallenKeyLowpassWires, kSallenKeyCommon,
    kSallenKeyPlus,         kSallenKeyMinus};
inline constexpr StageLayout kFirstOrderLowpass{
    kFirstOrderLowpassParts, kFirstOrderLowpassWires, kSallenKeyCommon,
    kSallenKeyPlus,          kSallenKeyMinus};
inline constexpr StageLayout kSallenKeyHighpass{
    kSallenKeyHighpassParts, kSallenKeyHighpassWires, kSallenKeyCommon,
    kSallenKeyPlus,          kSallenKeyMinus};
inline constexpr StageLayout kFirstOrderHighpass{
    kFirstOrderHighpassParts, kFirstOrderHighpassWires, kSallenKeyCommon,
    kSallenKeyPlus,           kSallenKeyMinus};
// The band sections' Sallen-Key band-pass (entries R1, C1, R2, R3, R4, C2,
// Ra, Rb), op-amp as above: R1 from the input to node A (column x = 32), C1
// from A to B (x = 240, the non-inverting input's column), R2 from B to
// ground, R3 from A to the rail y = -64 that reaches the output at x = 480,
// C2 (x = -96) and R4 (x = 32) from A to ground; Rb from the rail down the
// inverting input's column N (x = 272), Ra from N to ground.
inline constexpr std::array<PartEntry, 13> kSallenKeyBandpassParts{{
    {'R', 0, {-160, 112}, kLying},
    {'C', 1, {144, 112}, kLying},
    {'R', 2, {224, 144}, kStanding},
    {'R', 3, {176, -80}, kLying},
    {'R', 4, {16, 112}, kStanding},
    {'C', 5, {-112, 128}, kStanding},
    {'R', 6, {256, 48}, kLying},
    {'R', 7, {256, -64}, kStanding},
    {'U', 0, {352, 112}, 0},
    {'F', kNoValue, {240, 256}, 0},
    {'P', kNoValue, {32, 240}, 0},
    {'P', kNoValue, {-96, 224}, 0},
    {'F', kNoValue, {160, 64}, 0},
}};

inline constexpr std::array<WireEntry, 21> kSallenKeyBandpassWires{{
    {{-256, 128}, {-288, 128}}, {{-96, 128}, {-176, 128}}, {{32, 128}, {-96, 128}},
    {{80, 128}, {32, 128}},     {{-96, 192}, {-96, 224}},  {{32, 208}, {32, 240}},
    {{32, -64}, {32, 128}},     {{80, -64}, {32, -64}},    {{272, -64}, {160, -64}},
    {{480, -64}, {272, -64}},   {{272, -48}, {272, -64}},  {{272, 32}, {272, 64}},
    {{272, 64}, {272, 96}},     {{320, 96}, {272, 96}},    {{240, 64}, {272, 64}},
    {{480, 112}, {480, -64}},   {{480, 112}, {384, 112}},  {{240, 128}, {144, 128}},
    {{320, 128}, {240, 128}},   {{240, 160}, {240, 128}},  {{240, 256}, {240, 240}},
}};

inline constexpr StageLayout kSallenKeyBandpass{
    kSallenKeyBandpassParts, kSallenKeyBandpassWires, kSallenKeyCommon,
    kSallenKeyPlus,          kSallenKeyMinus};

// ---- multiple-feedback stages (op-amp anchor (352, 144), inverting) ----

inline constexpr std::array<WireEntry, 2> kFeedbackCommon{{
    {{480, 128}, {464, 128}},
    {{560, 128}, {480, 128}},
}};

inline constexpr std::array<PartEntry, 8> kFeedbackLowpassParts{{
    {'R', 0, {0, 112}, kLying},
    {'R', 1, {176, 112}, kLying},
    {'C', 3, {-32, -16}, kLying},
    {'C', 2, {224, 32}, kStanding},
    {'R', 4, {176, -16}, kLying},
    {'U', 0, {352, 144}, 0},
    {'F', kNoValue, {288, 192}, 0},
    {'P', kNoValue, {-128, 0}, 0},
}};

inline constexpr std::array<WireEntry, 19> kFeedbackLowpassWires{{
    {{-96, 0}, {-128, 0}},    {{32, 0}, {-32, 0}},       {{80, 0}, {32, 0}},
    {{240, 0}, {160, 0}},     {{432, 0}, {240, 0}},      {{240, 32}, {240, 0}},
    {{-96, 128}, {-288, 128}}, {{32, 128}, {32, 0}},     {{32, 128}, {-16, 128}},
    {{80, 128}, {32, 128}},   {{240, 128}, {240, 96}},   {{240, 128}, {160, 128}},
    {{320, 128}, {240, 128}}, {{432, 128}, {432, 0}},    {{464, 128}, {432, 128}},
    {{432, 144}, {432, 128}}, {{432, 144}, {384, 144}},  {{320, 160}, {288, 160}},
    {{288, 192}, {288, 160}},
}};

inline constexpr std::array<PartEntry, 8> kFeedbackHighpassParts{{
    {'C', 0, {-32, 112}, kLying},
    {'C', 1, {144, 112}, kLying},
    {'R', 2, {0, -16}, kLying},
    {'R', 3, {224, 0}, kStanding},
    {'C', 4, {144, -16}, kLying},
    {'U', 0, {352, 144}, 0},
    {'F', kNoValue, {288, 192}, 0},
    {'P', kNoValue, {-128, 0}, 0},
}};

inline constexpr std::array<WireEntry, 19> kFeedbackHighpassWires{{
    {{-96, 0}, {-128, 0}},    {{32, 0}, {-16, 0}},       {{80, 0}, {32, 0}},
    {{240, 0}, {144, 0}},     {{432, 0}, {240, 0}},      {{240, 16}, {240, 0}},
    {{-96, 128}, {-288, 128}}, {{32, 128}, {32, 0}},     {{32, 128}, {-32, 128}},
    {{80, 128}, {32, 128}},   {{240, 128}, {240, 96}},   {{240, 128}, {144, 128}},
    {{320, 128}, {240, 128}}, {{432, 128}, {432, 0}},    {{464, 128}, {432, 128}},
    {{432, 144}, {432, 128}}, {{432, 144}, {384, 144}},  {{320, 160}, {288, 160}},
    {{288, 192}, {288, 160}},
}};

// The band sections' multiple-feedback band-pass (entries R1, C1, R2, R3,
// C2): the highpass stage's places with a resistor from the input to node A.
inline constexpr std::array<PartEntry, 8> kFeedbackBandpassParts{{
    {'R', 0, {0, 112}, kLying},
    {'C', 1, {144, 112}, kLying},
    {'R', 2, {224, 0}, kStanding},
    {'R', 3, {0, -16}, kLying},
    {'C', 4, {144, -16}, kLying},
    {'U', 0, {352, 144}, 0},
    {'F', kNoValue, {288, 192}, 0},
    {'P', kNoValue, {-128, 0}, 0},
}};

inline constexpr std::array<WireEntry, 19> kFeedbackBandpassWires{{
    {{-96, 0}, {-128, 0}},    {{32, 0}, {-16, 0}},       {{80, 0}, {32, 0}},
    {{240, 0}, {144, 0}},     {{432, 0}, {240, 0}},      {{240, 16}, {240, 0}},
    {{-96, 128}, {-288, 128}}, {{32, 128}, {32, 0}},     {{32, 128}, {-16, 128}},
    {{80, 128}, {32, 128}},   {{240, 128}, {240, 96}},   {{240, 128}, {144, 128}},
    {{320, 128}, {240, 128}}, {{432, 128}, {432, 0}},    {{464, 128}, {432, 128}},
    {{432, 144}, {432, 128}}, {{432, 144}, {384, 144}},  {{320, 160}, {288, 160}},
    {{288, 192}, {288, 160}},
}};

inline constexpr Point kFeedbackPlus{352, 112};
inline constexpr Point kFeedbackMinus{352, 176};

inline constexpr StageLayout kFeedbackLowpass{
    kFeedbackLowpassParts, kFeedbackLowpassWires, kFeedbackCommon,
    kFeedbackPlus,         kFeedbackMinus};
inline constexpr StageLayout kFeedbackHighpass{
    kFeedbackHighpassParts, kFeedbackHighpassWires, kFeedbackCommon,
    kFeedbackPlus,          kFeedbackMinus};
inline constexpr StageLayout kFeedbackBandpass{
    kFeedbackBandpassParts, kFeedbackBandpassWires, kFeedbackCommon,
    kFeedbackPlus,          kFeedbackMinus};

// ---- the summing stage of a band-stop design (op-amp as above, inverting) ----

// Entry 0 on the resistor from the stage input (the output of the chain drawn
// just before it), entry 1 on the resistor from the second input label at
// (-160, 256), entry 2 on the feedback resistor; all meet the inverting input
// at (240, 128).
inline constexpr std::array<PartEntry, 5> kSummingParts{{
    {'R', 0, {0, 112}, kLying},
    {'R', 1, {0, 240}, kLying},
    {'R', 2, {336, -16}, kLying},
    {'U', 0, {352, 144}, 0},
    {'F', kNoValue, {288, 192}, 0},
}};

inline constexpr std::array<WireEntry, 14> kSummingWires{{
    {{-96, 128}, {-288, 128}}, {{-16, 128}, {240, 128}},  {{240, 128}, {320, 128}},
    {{-96, 256}, {-160, 256}}, {{-16, 256}, {240, 256}},  {{240, 256}, {240, 128}},
    {{240, 128}, {240, 0}},    {{320, 0}, {432, 0}},      {{432, 128}, {432, 0}},
    {{464, 128}, {432, 128}},  {{432, 144}, {432, 128}},  {{432, 144}, {384, 144}},
    {{320, 160}, {288, 160}},  {{288, 192}, {288, 160}},
}};

inline constexpr StageLayout kSumming{kSummingParts, kSummingWires, kFeedbackCommon,
                                      kFeedbackPlus, kFeedbackMinus, true,
                                      {-160, 256}};

// ---- the notch stage (three inverting op-amps in a row) ----

// A section with a pair of zeros: the lossy integrator (anchor (-64, 144),
// C1 and Rq across, Cf in from the stage input), whose output V1 (x = 0) is
// the stage output; the inverter (anchor (224, 144), Ra in from V1, Rb
// across, Rm in from the stage input, reached by its label at (128, 320));
// the integrator (anchor (480, 144), R2 in, C2 across), whose output V2
// (x = 544) returns to the first input through R3 along y = -48. V1 carries
// the stage's output label, as does the output point (560, 128). Entries:
// Cf, C1, Rq, Ra, Rb, Rm, R2, C2, R3.
// The loop band-pass of the band sections is this loop with a resistor Rin
// (anchor (-192, 112)) in the place of Cf and no Rm; the wires of either
// kind alone are marked in the shared table.
// The loop's op-amps and their grounds, shared with the loop band-pass.
inline constexpr std::array<PartEntry, 6> kLoopAmps{{
    {'U', 0, {-64, 144}, 0},
    {'U', 1, {224, 144}, 0},
    {'U', 2, {480, 144}, 0},
    {'F', kNoValue, {-96, 192}, 0},
    {'F', kNoValue, {192, 192}, 0},
    {'F', kNoValue, {448, 192}, 0},
}};

inline constexpr auto kNotchParts = joined(std::array<PartEntry, 9>{{
                                               {'C', 0, {-224, 112}, kLying},
                                               {'C', 1, {-48, 0}, kLying},
                                               {'R', 2, {-32, 48}, kLying},
                                               {'R', 3, {112, 112}, kLying},
                                               {'R', 4, {224, 48}, kLying},
                                               {'R', 5, {112, 192}, kStanding},
                                               {'R', 6, {400, 112}, kLying},
                                               {'C', 7, {512, 0}, kLying},
                                               {'R', 8, {240, -64}, kLying},
                                           }},
                                           kLoopAmps);

inline constexpr std::array<WireEntry, 38> kNotchWires{{
    {{-224, 128}, {-160, 128}, LoopKind::notch},
    {{-208, 128}, {-160, 128}, LoopKind::bandpass},
    {{-160, 128}, {-96, 128}},  {{-160, 64}, {-160, 128}},
    {{-160, 16}, {-160, 64}},   {{-160, -48}, {-160, 16}},  {{-160, 16}, {-112, 16}},
    {{-48, 16}, {0, 16}},       {{-160, 64}, {-128, 64}},   {{-48, 64}, {0, 64}},
    {{0, 16}, {0, 64}},         {{0, 64}, {0, 128}},        {{0, 128}, {0, 144}},
    {{-32, 144}, {0, 144}},     {{-96, 160}, {-96, 192}},   {{0, 128}, {16, 128}},
    {{96, 128}, {128, 128}},    {{128, 128}, {192, 128}},   {{128, 64}, {128, 128}},
    {{208, 64}, {288, 64}},     {{288, 64}, {288, 128}},    {{288, 128}, {288, 144}},
    {{256, 144}, {288, 144}},
    {{128, 128}, {128, 208}, LoopKind::notch},
    {{128, 288}, {128, 320}, LoopKind::notch},
    {{192, 160}, {192, 192}},   {{288, 128}, {304, 128}},   {{384, 128}, {416, 128}},
    {{416, 128}, {448, 128}},   {{416, 16}, {416, 128}},    {{416, 16}, {448, 16}},
    {{512, 16}, {544, 16}},     {{544, 16}, {544, 144}},    {{512, 144}, {544, 144}},
    {{544, -48}, {544, 16}},    {{224, -48}, {544, -48}},   {{-160, -48}, {144, -48}},
    {{448, 160}, {448, 192}},
}};

inline constexpr std::array<Point, 2> kNotchMorePlus{{{224, 112}, {480, 112}}};
inline constexpr std::array<Point, 2> kNotchMoreMinus{{{224, 176}, {480, 176}}};
inline constexpr std::array<Point, 1> kNotchOutput{{{0, 144}}};
inline constexpr std::array<Point, 1> kNotchInput{{{128, 320}}};

inline constexpr StageLayout kNotch{kNotchParts,     kNotchWires,  {},           {-64, 112},
                                    {-64, 176},      false,        {},           kNotchMorePlus,
                                    kNotchMoreMinus, kNotchOutput, kNotchInput,  LoopKind::notch};

// Entries: Rin, C1, Rq, Ra, Rb, R2, C2, R3.
inline constexpr auto kLoopBandpassParts = joined(std::array<PartEntry, 8>{{
                                                      {'R', 0, {-192, 112}, kLying},
                                                      {'C', 1, {-48, 0}, kLying},
                                                      {'R', 2, {-32, 48}, kLying},
                                                      {'R', 3, {112, 112}, kLying},
                                                      {'R', 4, {224, 48}, kLying},
                                                      {'R', 5, {400, 112}, kLying},
                                                      {'C', 6, {512, 0}, kLying},
                                                      {'R', 7, {240, -64}, kLying},
                                                  }},
                                                  kLoopAmps);

inline constexpr StageLayout kLoopBandpass{
    kLoopBandpassParts, kNotchWires,  {}, {-64, 112},       {-64, 176}, false, {}, kNotchMorePlus,
    kNotchMoreMinus,    kNotchOutput, {}, LoopKind::bandpass};

}  // namespace korvelin::spice
