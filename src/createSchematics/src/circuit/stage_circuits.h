#pragma once
// The circuit of every active stage as data: which part lies between which
// nodes, in the order the stage's table row lists the values (the stage
// index first, then one value per R or C part in this order), and which
// nodes each op-amp's inputs and output join. Node names: In the stage
// input, Out its output, Side a summing stage's second input, Gnd ground,
// Ref the reference the signal sits on (ground with a dual supply, the
// mid-supply reference with a single one): every op-amp input and every
// resistor that sets an op-amp input's or a gain network's rest voltage
// returns to it; capacitors, and resistors behind a capacitor, stay on
// ground. The others lie inside the stage.
#include <array>
#include <span>

namespace korvelin::circuit {

enum class Node { in, out, side, gnd, ref, x, a, b, n, n1, n2, n3, v2, v3 };

struct PartRow {
  char kind;  // 'R' or 'C'
  Node a, b;
};

struct AmpRow {
  Node plus, minus, out;
};

// Designators count per kind through the whole design: stage s numbers its
// k-th part of a kind (stride x s + k), where the stride is the count of
// that kind in the stage plus the drawing's label offset, unless the recipe
// fixes its strides (the summing stage numbers past every stage before it).
struct StageRecipe {
  std::span<const PartRow> parts;
  std::span<const AmpRow> amps;
  int fixedResistorStride = 0;  // 0: counted
  int fixedAmpStride = 0;
  int fixedCapacitorStride = 0;
  // The parts of a stage's gain (after `parts` in its table row): named
  // "RG"/"CG" with numbers of their own, 2 s + 1 and 2 s + 2 for stage s, so
  // that stages with and without them never share a designator.
  std::span<const PartRow> gainParts{};
};

template <std::size_t Size>
constexpr int countOf(const std::array<PartRow, Size>& parts, char kind) {
  int count = 0;
  for (const auto& part : parts) count += part.kind == kind ? 1 : 0;
  return count;
}

using N = Node;

// First-order stage: series part In-X, shunt part X-Gnd, a follower.
inline constexpr std::array<PartRow, 2> kFirstOrderLowpass{{{'R', N::in, N::x}, {'C', N::x, N::gnd}}};
inline constexpr std::array<PartRow, 2> kFirstOrderHighpass{{{'C', N::in, N::x}, {'R', N::x, N::ref}}};
inline constexpr std::array<AmpRow, 1> kFollowerOfX{{{N::x, N::out, N::out}}};
inline constexpr std::array<AmpRow, 1> kNonInvertingAtX{{{N::x, N::n, N::out}}};

// Sallen-Key, unity gain: In-A, A-B, B-Gnd, A-Out, a follower of B.
inline constexpr std::array<PartRow, 4> kSallenKeyLowpass{
    {{'R', N::in, N::a}, {'R', N::a, N::b}, {'C', N::b, N::gnd}, {'C', N::a, N::out}}};
inline constexpr std::array<PartRow, 4> kSallenKeyHighpass{
    {{'C', N::in, N::a}, {'C', N::a, N::b}, {'R', N::b, N::ref}, {'R', N::a, N::out}}};
inline constexpr std::array<AmpRow, 1> kFollowerOfB{{{N::b, N::out, N::out}}};

// The gain parts of the Sallen-Key and first-order stages. Amplifying: the
// follower becomes a non-inverting amplifier, Ra from its inverting input N
// to the reference and Rb from N to the output (gain 1 + Rb/Ra).
// Attenuating: the series input part's node (A, or X of a first-order
// stage) gets the shunt half of a divider, a resistor to the reference in a
// lowpass, a capacitor to ground in a highpass.
inline constexpr std::array<PartRow, 2> kGainNetwork{{{'R', N::n, N::ref}, {'R', N::n, N::out}}};
inline constexpr std::array<PartRow, 1> kShuntResistorAtA{{{'R', N::a, N::ref}}};
inline constexpr std::array<PartRow, 1> kShuntCapacitorAtA{{{'C', N::a, N::gnd}}};
inline constexpr std::array<PartRow, 1> kShuntResistorAtX{{{'R', N::x, N::ref}}};
inline constexpr std::array<PartRow, 1> kShuntCapacitorAtX{{{'C', N::x, N::gnd}}};

// Multiple feedback: In-A, A-N, then the feedback part N-Out and the shunt
// A-Gnd (listed the other way round in a highpass), A-Out; inverting at N.
inline constexpr std::array<PartRow, 5> kFeedbackLowpass{{{'R', N::in, N::a},
                                                          {'R', N::a, N::n},
                                                          {'C', N::n, N::out},
                                                          {'C', N::a, N::gnd},
                                                          {'R', N::a, N::out}}};
inline constexpr std::array<PartRow, 5> kFeedbackHighpass{{{'C', N::in, N::a},
                                                           {'C', N::a, N::n},
                                                           {'R', N::a, N::gnd},
                                                           {'R', N::n, N::out},
                                                           {'C', N::a, N::out}}};
inline constexpr std::array<AmpRow, 1> kInvertingAtN{{{N::ref, N::n, N::out}}};

// Notch stage (values Cf C1 Rq Ra Rb Rm R2 C2 R3): a lossy integrator at N1
// whose output is the stage's, an inverter at N3 fed from Out and In, and an
// integrator at N2 whose output V2 returns to N1.
inline constexpr std::array<PartRow, 9> kNotch{{{'C', N::in, N::n1},
                                                {'C', N::n1, N::out},
                                                {'R', N::n1, N::out},
                                                {'R', N::out, N::n3},
                                                {'R', N::n3, N::v3},
                                                {'R', N::in, N::n3},
                                                {'R', N::v3, N::n2},
                                                {'C', N::n2, N::v2},
                                                {'R', N::v2, N::n1}}};
inline constexpr std::array<AmpRow, 3> kNotchAmps{
    {{N::ref, N::n1, N::out}, {N::ref, N::n3, N::v3}, {N::ref, N::n2, N::v2}}};

// The band sections (a band design realised as second-order band-pass and
// notch sections). Multiple-feedback band-pass (values R1 C1 R2 R3 C2): the
// multiple-feedback lowpass's places In-A, A-N, N-Out, A-Gnd, A-Out.
inline constexpr std::array<PartRow, 5> kFeedbackBandpass{{{'R', N::in, N::a},
                                                           {'C', N::a, N::n},
                                                           {'R', N::n, N::out},
                                                           {'R', N::a, N::gnd},
                                                           {'C', N::a, N::out}}};
// Loop band-pass (values Rin C1 Rq Ra Rb R2 C2 R3): the notch stage's loop
// with Rin in the place of Cf and no Rm.
inline constexpr std::array<PartRow, 8> kLoopBandpass{{{'R', N::in, N::n1},
                                                       {'C', N::n1, N::out},
                                                       {'R', N::n1, N::out},
                                                       {'R', N::out, N::n3},
                                                       {'R', N::n3, N::v3},
                                                       {'R', N::v3, N::n2},
                                                       {'C', N::n2, N::v2},
                                                       {'R', N::v2, N::n1}}};
// Sallen-Key band-pass (values R1 C1 R2 R3 R4 C2 Ra Rb): the Sallen-Key
// places In-A, A-B, B-Gnd, A-Out, then R4 and C2 from A to ground and the
// gain network Ra (N-Gnd), Rb (N-Out) of a non-inverting op-amp at B.
inline constexpr std::array<PartRow, 8> kSallenKeyBandpass{{{'R', N::in, N::a},
                                                            {'C', N::a, N::b},
                                                            {'R', N::b, N::ref},
                                                            {'R', N::a, N::out},
                                                            {'R', N::a, N::gnd},
                                                            {'C', N::a, N::gnd},
                                                            {'R', N::n, N::ref},
                                                            {'R', N::n, N::out}}};
inline constexpr std::array<AmpRow, 1> kNonInvertingAtB{{{N::b, N::n, N::out}}};

// Every band section numbers its parts with the notch stage's strides, the
// widest of the three kinds, so that the stages of a chain of mixed kinds
// never share a designator.
inline constexpr StageRecipe kFeedbackBandpassSection{
    kFeedbackBandpass, kInvertingAtN, countOf(kNotch, 'R'), static_cast<int>(kNotchAmps.size()),
    countOf(kNotch, 'C')};
inline constexpr StageRecipe kSallenKeyBandpassSection{
    kSallenKeyBandpass, kNonInvertingAtB, countOf(kNotch, 'R'),
    static_cast<int>(kNotchAmps.size()), countOf(kNotch, 'C')};
inline constexpr StageRecipe kLoopBandpassSection{kLoopBandpass, kNotchAmps, countOf(kNotch, 'R'),
                                                  static_cast<int>(kNotchAmps.size()),
                                                  countOf(kNotch, 'C')};

// Summing stage of a band-stop design: In-N, Side-N, N-Out, inverting at N.
inline constexpr std::array<PartRow, 3> kSumming{
    {{'R', N::in, N::n}, {'R', N::side, N::n}, {'R', N::n, N::out}}};

inline constexpr StageRecipe kSummingAfterActive{kSumming, kInvertingAtN, 3, 1};
// After notch stages (6 resistors and 3 op-amps a stage, 7 resistors in a
// highpass chain) the summer numbers past them.
inline constexpr StageRecipe kSummingAfterNotches{kSumming, kInvertingAtN, 7, 3};

}  // namespace korvelin::circuit
