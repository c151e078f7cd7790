#include "stage_circuits.h"

#include <stdexcept>

namespace korvelin::opamp {
namespace {

constexpr bool R = false, C = true;

// Sallen-Key lowpass, k R1 R2 C1 C2: R1 input to A, R2 A to B, C1 B to
// ground, C2 A to the output; a follower from B.
const StageNetwork kSkLowpass{5, 4, {{1, 2, 1, R}, {2, 3, 2, R}, {3, 0, 3, C}, {2, 4, 4, C}},
                              {{3, 4, 4}}};
// Sallen-Key highpass, k C1 C2 R2 R1: C1 input to A, C2 A to B, R2 B to
// ground, R1 A to the output; a follower from B.
const StageNetwork kSkHighpass{5, 4, {{1, 2, 1, C}, {2, 3, 2, C}, {3, 0, 3, R}, {2, 4, 4, R}},
                               {{3, 4, 4}}};
// Multiple-feedback lowpass, k R1 R2 C1 C2 R3: R1 input to A, R2 A to the
// inverting input N, C1 N to the output, C2 A to ground, R3 A to the output.
const StageNetwork kMfbLowpass{
    5, 4, {{1, 2, 1, R}, {2, 3, 2, R}, {3, 4, 3, C}, {2, 0, 4, C}, {2, 4, 5, R}}, {{0, 3, 4}}};
// Multiple-feedback highpass, k C1 C2 R2 R1 C3: C1 input to A, C2 A to N,
// R2 A to ground, R1 N to the output, C3 A to the output.
const StageNetwork kMfbHighpass{
    5, 4, {{1, 2, 1, C}, {2, 3, 2, C}, {2, 0, 3, R}, {3, 4, 4, R}, {2, 4, 5, C}}, {{0, 3, 4}}};
// First-order stages, 0 R C and 0 C R, each with its follower.
const StageNetwork kRcLowpass{4, 3, {{1, 2, 1, R}, {2, 0, 2, C}}, {{2, 3, 3}}};
const StageNetwork kRcHighpass{4, 3, {{1, 2, 1, C}, {2, 0, 2, R}}, {{2, 3, 3}}};
// The three-op-amp notch, k Cf C1 Rq Ra Rb Rm R2 C2 R3: Cf input to N1, C1
// and Rq N1 to V1 (the output), Ra V1 to N2, Rm input to N2, Rb N2 to V2,
// R2 V2 to N3, C2 N3 to V3, R3 V3 to N1; nodes N1 2, V1 3, N2 4, V2 5, N3 6,
// V3 7, every op-amp's non-inverting input grounded.
const StageNetwork kNotch{8,
                          3,
                          {{1, 2, 1, C},
                           {2, 3, 2, C},
                           {2, 3, 3, R},
                           {3, 4, 4, R},
                           {4, 5, 5, R},
                           {1, 4, 6, R},
                           {5, 6, 7, R},
                           {6, 7, 8, C},
                           {7, 2, 9, R}},
                          {{0, 2, 3}, {0, 4, 5}, {0, 6, 7}}};
// The loop band-pass, k Rin C1 Rq Ra Rb R2 C2 R3: the notch's loop fed
// through Rin, without Cf and Rm.
const StageNetwork kLoopBandpass{8,
                                 3,
                                 {{1, 2, 1, R},
                                  {2, 3, 2, C},
                                  {2, 3, 3, R},
                                  {3, 4, 4, R},
                                  {4, 5, 5, R},
                                  {5, 6, 6, R},
                                  {6, 7, 7, C},
                                  {7, 2, 8, R}},
                                 {{0, 2, 3}, {0, 4, 5}, {0, 6, 7}}};
// Multiple-feedback band-pass, k R1 C1 R2 R3 C2: R1 input to A, C1 A to N,
// R2 N to the output, R3 A to ground, C2 A to the output.
const StageNetwork kMfbBandpass{
    5, 4, {{1, 2, 1, R}, {2, 3, 2, C}, {3, 4, 3, R}, {2, 0, 4, R}, {2, 4, 5, C}}, {{0, 3, 4}}};
// Sallen-Key band-pass, k R1 C1 R2 R3 R4 C2 Ra Rb: R1 input to A, C1 A to
// B, R2 B to ground, R3 A to the output, R4 and C2 A to ground; the op-amp
// amplifies B by 1 + Rb/Ra (Ra N to ground, Rb N to the output).
const StageNetwork kSkBandpass{6,
                               5,
                               {{1, 2, 1, R},
                                {2, 3, 2, C},
                                {3, 0, 3, R},
                                {2, 5, 4, R},
                                {2, 0, 5, R},
                                {2, 0, 6, C},
                                {4, 0, 7, R},
                                {4, 5, 8, R}},
                               {{3, 4, 5}}};

// The gain forms of the Sallen-Key and first-order stages (their rows hold
// the gain parts after the filter's): an amplifier, Ra from the inverting
// input N to ground and Rb from N to the output, in place of the follower;
// or a divider's shunt part at the input part's node (A, or X).
const StageNetwork kSkLowpassAmp{
    6, 4, {{1, 2, 1, R}, {2, 3, 2, R}, {3, 0, 3, C}, {2, 4, 4, C}, {5, 0, 5, R}, {5, 4, 6, R}},
    {{3, 5, 4}}};
const StageNetwork kSkLowpassDivider{
    5, 4, {{1, 2, 1, R}, {2, 3, 2, R}, {3, 0, 3, C}, {2, 4, 4, C}, {2, 0, 5, R}}, {{3, 4, 4}}};
const StageNetwork kSkHighpassAmp{
    6, 4, {{1, 2, 1, C}, {2, 3, 2, C}, {3, 0, 3, R}, {2, 4, 4, R}, {5, 0, 5, R}, {5, 4, 6, R}},
    {{3, 5, 4}}};
const StageNetwork kSkHighpassDivider{
    5, 4, {{1, 2, 1, C}, {2, 3, 2, C}, {3, 0, 3, R}, {2, 4, 4, R}, {2, 0, 5, C}}, {{3, 4, 4}}};
const StageNetwork kRcLowpassAmp{
    5, 3, {{1, 2, 1, R}, {2, 0, 2, C}, {4, 0, 3, R}, {4, 3, 4, R}}, {{2, 4, 3}}};
const StageNetwork kRcLowpassDivider{4, 3, {{1, 2, 1, R}, {2, 0, 2, C}, {2, 0, 3, R}}, {{2, 3, 3}}};
const StageNetwork kRcHighpassAmp{
    5, 3, {{1, 2, 1, C}, {2, 0, 2, R}, {4, 0, 3, R}, {4, 3, 4, R}}, {{2, 4, 3}}};
const StageNetwork kRcHighpassDivider{4, 3, {{1, 2, 1, C}, {2, 0, 2, R}, {2, 0, 3, C}}, {{2, 3, 3}}};

// The network of a Sallen-Key or first-order row by the count of its values.
const StageNetwork& gainForm(const StageNetwork& unity, const StageNetwork& amp,
                             const StageNetwork& divider, std::size_t values) {
  const std::size_t base = unity.parts.size() + 1;  // the stage index first
  return values >= base + 2 ? amp : values == base + 1 ? divider : unity;
}

}  // namespace

const StageNetwork& stageNetwork(StageCircuit kind, std::size_t values) {
  switch (kind) {
    case StageCircuit::rcLowpass: return gainForm(kRcLowpass, kRcLowpassAmp, kRcLowpassDivider, values);
    case StageCircuit::rcHighpass:
      return gainForm(kRcHighpass, kRcHighpassAmp, kRcHighpassDivider, values);
    case StageCircuit::skLowpass: return gainForm(kSkLowpass, kSkLowpassAmp, kSkLowpassDivider, values);
    case StageCircuit::skHighpass:
      return gainForm(kSkHighpass, kSkHighpassAmp, kSkHighpassDivider, values);
    default: return stageNetwork(kind);
  }
}

UnityForm unityForm(StageCircuit kind, const StageValues& v) {
  UnityForm form{v};
  const bool firstOrder = kind == StageCircuit::rcLowpass || kind == StageCircuit::rcHighpass;
  const bool sallenKey = kind == StageCircuit::skLowpass || kind == StageCircuit::skHighpass;
  if (!firstOrder && !sallenKey) return form;
  const std::size_t base = firstOrder ? 3 : 5;
  if (v.size() <= base) return form;
  form.withGainParts = true;
  form.values.resize(base);
  if (v.size() >= base + 2) {  // Ra, Rb
    form.K = 1 + v[base + 1] / v[base];
    return form;
  }
  const double shunt = v[base];
  if (kind == StageCircuit::rcLowpass || kind == StageCircuit::skLowpass) {
    form.values[1] = v[1] * shunt / (v[1] + shunt);
    form.H = shunt / (v[1] + shunt);
  } else {
    form.values[1] = v[1] + shunt;
    form.H = v[1] / (v[1] + shunt);
  }
  return form;
}

const StageNetwork& stageNetwork(StageCircuit kind) {
  switch (kind) {
    case StageCircuit::rcLowpass: return kRcLowpass;
    case StageCircuit::rcHighpass: return kRcHighpass;
    case StageCircuit::skLowpass: return kSkLowpass;
    case StageCircuit::skHighpass: return kSkHighpass;
    case StageCircuit::mfbLowpass: return kMfbLowpass;
    case StageCircuit::mfbHighpass: return kMfbHighpass;
    case StageCircuit::notch: return kNotch;
    case StageCircuit::mfbBandpass: return kMfbBandpass;
    case StageCircuit::loopBandpass: return kLoopBandpass;
    case StageCircuit::skBandpass: return kSkBandpass;
    case StageCircuit::summing: break;
  }
  throw std::invalid_argument("the summing stage adds two chains");
}

}  // namespace korvelin::opamp
