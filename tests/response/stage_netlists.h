#pragma once
// Every stage the engine draws as a netlist for the tests' nodal analysis,
// wired as Backend/stage_values.h describes it (value orders there), and a
// whole design as one netlist: the rows chained in table order, or for a
// band-stop of halves the lowpass and highpass chains from the input into
// the summing stage.
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "korvelin/model.h"
#include "nodal.h"

namespace responsetest {

// What a table row is drawn as.
enum class Stage {
  rcLowpass, rcHighpass, skLowpass, skHighpass, mfbLowpass, mfbHighpass,
  notch, mfbBandpass, loopBandpass, skBandpass, summing
};

inline Stage stageOf(korvelin::BandStage kind) {
  switch (kind) {
    case korvelin::BandStage::mfbBandpass: return Stage::mfbBandpass;
    case korvelin::BandStage::loopBandpass: return Stage::loopBandpass;
    case korvelin::BandStage::notch: return Stage::notch;
    case korvelin::BandStage::skBandpass: return Stage::skBandpass;
  }
  throw std::invalid_argument("not a band section");
}

// First-order stages (0, R, C and 0, C, R): the series part from the input
// to X, the shunt part from X to ground, a follower of X.
inline int firstOrderNetlist(Netlist& n, int in, const korvelin::StageValues& v, bool lowpass) {
  const int x = n.node(), out = n.node();
  if (lowpass) {
    n.resistor(in, x, v.at(1));
    n.capacitor(x, Netlist::kGround, v.at(2));
  } else {
    n.capacitor(in, x, v.at(1));
    n.resistor(x, Netlist::kGround, v.at(2));
  }
  n.opAmp(x, out, out);
  return out;
}

// Sallen-Key, unity gain (k, R1, R2, C1, C2 and k, C1, C2, R2, R1): the first
// part from the input to A, the second from A to B, the third from B to
// ground, the fourth from A to the output; a follower of B.
inline int sallenKeyNetlist(Netlist& n, int in, const korvelin::StageValues& v, bool lowpass) {
  const int a = n.node(), b = n.node(), out = n.node();
  const auto part = [&](int from, int to, double value, bool capacitor) {
    capacitor ? n.capacitor(from, to, value) : n.resistor(from, to, value);
  };
  part(in, a, v.at(1), !lowpass);
  part(a, b, v.at(2), !lowpass);
  part(b, Netlist::kGround, v.at(3), lowpass);
  part(a, out, v.at(4), lowpass);
  n.opAmp(b, out, out);
  return out;
}

// Multiple feedback (k, R1, R2, C1, C2, R3 and k, C1, C2, R2, R1, C3): the
// first part from the input to A, the second from A to the inverting input
// N; the lowpass has C1 from N to the output, C2 from A to ground and R3
// from A to the output, the highpass R2 from A to ground, R1 from N to the
// output and C3 from A to the output.
inline int multipleFeedbackNetlist(Netlist& n, int in, const korvelin::StageValues& v, bool lowpass) {
  const int a = n.node(), minus = n.node(), out = n.node();
  if (lowpass) {
    n.resistor(in, a, v.at(1));
    n.resistor(a, minus, v.at(2));
    n.capacitor(minus, out, v.at(3));
    n.capacitor(a, Netlist::kGround, v.at(4));
    n.resistor(a, out, v.at(5));
  } else {
    n.capacitor(in, a, v.at(1));
    n.capacitor(a, minus, v.at(2));
    n.resistor(a, Netlist::kGround, v.at(3));
    n.resistor(minus, out, v.at(4));
    n.capacitor(a, out, v.at(5));
  }
  n.opAmp(Netlist::kGround, minus, out);
  return out;
}

// Multiple-feedback band-pass (k, R1, C1, R2, R3, C2).
inline int mfbBandpassNetlist(Netlist& n, int in, const korvelin::StageValues& v) {
  const int a = n.node(), minus = n.node(), out = n.node();
  n.resistor(in, a, v.at(1));
  n.capacitor(a, minus, v.at(2));
  n.resistor(minus, out, v.at(3));
  n.resistor(a, Netlist::kGround, v.at(4));
  n.capacitor(a, out, v.at(5));
  n.opAmp(Netlist::kGround, minus, out);
  return out;
}

// Sallen-Key band-pass (k, R1, C1, R2, R3, R4, C2, Ra, Rb): R1 in to node A,
// C1 from A to the non-inverting input B, R2 from B to ground, R3 from A to
// the output, R4 and C2 from A to ground; Ra from the inverting input to
// ground, Rb from there to the output.
inline int skBandpassNetlist(Netlist& n, int in, const korvelin::StageValues& v) {
  const int a = n.node(), b = n.node(), minus = n.node(), out = n.node();
  n.resistor(in, a, v.at(1));
  n.capacitor(a, b, v.at(2));
  n.resistor(b, Netlist::kGround, v.at(3));
  n.resistor(a, out, v.at(4));
  n.resistor(a, Netlist::kGround, v.at(5));
  n.capacitor(a, Netlist::kGround, v.at(6));
  n.resistor(minus, Netlist::kGround, v.at(7));
  n.resistor(minus, out, v.at(8));
  n.opAmp(b, minus, out);
  return out;
}

// The three-op-amp loop: a lossy integrator (C1 with Rq) whose output is the
// stage's, an inverter (Ra in, Rb across), an integrator (R2 in, C2 across)
// returning to the first through R3. `inputs` connects the stage input to
// the first integrator's node (Rin, or the notch's Cf) and, for the notch,
// to the inverter's node (Rm).
struct LoopNodes {
  int first, inverter;
};
inline int loopNetlist(Netlist& n, const korvelin::StageValues& v, std::size_t c1,
                       const std::function<void(const LoopNodes&)>& inputs) {
  const double C1 = v.at(c1), Rq = v.at(c1 + 1), Ra = v.at(c1 + 2), Rb = v.at(c1 + 3);
  const std::size_t rest = v.size() - 3;  // R2, C2, R3 close every row
  const double R2 = v.at(rest), C2 = v.at(rest + 1), R3 = v.at(rest + 2);
  const int first = n.node(), out = n.node(), inverter = n.node(), inverted = n.node(),
            integrator = n.node(), integrated = n.node();
  n.capacitor(first, out, C1);
  n.resistor(first, out, Rq);
  n.opAmp(Netlist::kGround, first, out);
  n.resistor(out, inverter, Ra);
  n.resistor(inverter, inverted, Rb);
  n.opAmp(Netlist::kGround, inverter, inverted);
  n.resistor(inverted, integrator, R2);
  n.capacitor(integrator, integrated, C2);
  n.opAmp(Netlist::kGround, integrator, integrated);
  n.resistor(integrated, first, R3);
  inputs({first, inverter});
  return out;
}

// One stage fed from node `in`; its output node. Not the summing stage.
inline int stageNetlist(Netlist& n, Stage kind, int in, const korvelin::StageValues& v) {
  switch (kind) {
    case Stage::rcLowpass: return firstOrderNetlist(n, in, v, true);
    case Stage::rcHighpass: return firstOrderNetlist(n, in, v, false);
    case Stage::skLowpass: return sallenKeyNetlist(n, in, v, true);
    case Stage::skHighpass: return sallenKeyNetlist(n, in, v, false);
    case Stage::mfbLowpass: return multipleFeedbackNetlist(n, in, v, true);
    case Stage::mfbHighpass: return multipleFeedbackNetlist(n, in, v, false);
    case Stage::mfbBandpass: return mfbBandpassNetlist(n, in, v);
    case Stage::skBandpass: return skBandpassNetlist(n, in, v);
    case Stage::loopBandpass:  // k, Rin, C1, Rq, Ra, Rb, R2, C2, R3
      return loopNetlist(n, v, 2, [&](const LoopNodes& at) { n.resistor(in, at.first, v.at(1)); });
    case Stage::notch:  // k, Cf, C1, Rq, Ra, Rb, Rm, R2, C2, R3
      return loopNetlist(n, v, 2, [&](const LoopNodes& at) {
        n.capacitor(in, at.first, v.at(1));
        n.resistor(in, at.inverter, v.at(6));
      });
    case Stage::summing: break;
  }
  throw std::invalid_argument("the summing stage has two inputs");
}

// The summing stage (n, R1, R2, R3): R1 from the highpass chain and R2 from
// the lowpass chain into the inverting input, R3 the feedback.
inline int summingNetlist(Netlist& n, int highpass, int lowpass, const korvelin::StageValues& v) {
  const int minus = n.node(), out = n.node();
  n.resistor(highpass, minus, v.at(1));
  n.resistor(lowpass, minus, v.at(2));
  n.resistor(minus, out, v.at(3));
  n.opAmp(Netlist::kGround, minus, out);
  return out;
}

// A whole design's circuit at s: every row drawn as `rows` says, all its
// op-amps `amp` (none: ideal). Rows that end in the summing stage are a
// band-stop of halves: the lowpass rows first, then as many highpass rows.
inline Complex designByNodes(const std::vector<Stage>& rows, const korvelin::ValueTable& values,
                             std::optional<OnePole> amp, Complex s) {
  if (rows.size() != values.size()) throw std::invalid_argument("a row without its kind");
  Netlist n(amp);
  int out = Netlist::kInput;
  if (!rows.empty() && rows.back() == Stage::summing) {
    const std::size_t half = (rows.size() - 1) / 2;
    int low = Netlist::kInput, high = Netlist::kInput;
    for (std::size_t i = 0; i < half; ++i) low = stageNetlist(n, rows[i], low, values[i]);
    for (std::size_t i = half; i < 2 * half; ++i) high = stageNetlist(n, rows[i], high, values[i]);
    out = summingNetlist(n, high, low, values.back());
  } else {
    for (std::size_t i = 0; i < rows.size(); ++i) out = stageNetlist(n, rows[i], out, values[i]);
  }
  return n.voltage(out, s);
}

}  // namespace responsetest
