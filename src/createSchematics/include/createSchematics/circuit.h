#pragma once
// A design's circuit independent of any drawing: every part with its
// designator, kind, value text and nodes (named nets), the sources, and the
// input and output nets. The netlist is written from it, and tests compare
// what each drawing reads back as with it.
//
// Designators and net names follow the KiCad legacy drawing: stage outputs
// "OutStage<n>", the input "SignalIn", a ladder's output "SignalOut", the
// supplies "V+" and "V-", ground "GND"; a node inside stage n is
// "S<n>_<node>", a ladder's line nodes "N<k>" and the middle of a band arm
// "M<k>".
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::circuit {

enum class Kind { resistor, capacitor, inductor, opAmp, source };

inline constexpr const char* kGround = "GND";
inline constexpr const char* kInput = "SignalIn";
inline constexpr const char* kSupplyPlus = "V+";
inline constexpr const char* kSupplyMinus = "V-";
// A single supply's nets: the mid-supply reference every stage returns to,
// the divider's tap behind its buffer (when it is buffered), the input behind
// the input coupling capacitor and the output behind the output one.
inline constexpr const char* kReference = "VREF";
inline constexpr const char* kMidpoint = "VMID";
inline constexpr const char* kBiasedInput = "BiasIn";
inline constexpr const char* kCoupledOutput = "SignalOut";
// The subcircuit every op-amp of a description is an instance of
// (idealOpAmp.lib); the files of a design for a real op-amp name its
// one-pole model instead.
inline constexpr const char* kOpAmpModel = "idealOpAmp";

struct Part {
  std::string name;  // designator: R12, C3, L1, U2, V1
  Kind kind = Kind::resistor;
  // A two-pin part's value text as the table holds it; an op-amp's model
  // name; a source's SPICE text ("DC 0 AC 1", "DC 15").
  std::string value;
  // Two-pin parts: their two nodes (either way round); op-amps: in+, in-,
  // out, V+, V-; sources: + then -.
  std::vector<std::string> nodes;
  // Where the part stands in the value table: the row of its stage (a
  // ladder's parts all stand in row 0) and the entry of its value in that
  // row (element 0 of an active row is the stage index, so its parts start
  // at 1). -1 where there is none: sources have no row, op-amps no entry.
  int row = -1;
  int entry = -1;
  friend bool operator==(const Part&, const Part&) = default;
};

// Stages are numbered for people from 1 in every file and answer: the stage
// of table row r is stage r + 1 (its output net inside the schematics is
// "OutStage<r>"). A ladder is one stage, stage 1.
inline int stageNumber(int row) { return row + 1; }

// What a stage is, where a design has more than one kind of stage: the
// first-order stage of an odd order, a stage of a band design's lowpass or
// highpass half, a band-stop design's summing stage, a band section that
// passes a band (either band-pass circuit) or a notch section.
enum class StageRole {
  section,
  firstOrder,
  lowpassHalf,
  highpassHalf,
  summing,
  bandPass,
  notch
};

// The role of a band section of this kind.
StageRole roleOf(BandStage kind);

// The stage of table row `row` as every file and answer names it: "Stage 2",
// "Stage 1 (first order)", "Stage 3 (highpass)", "Stage 5 (summing)",
// "Stage 2 (band-pass)", "Stage 3 (notch)".
std::string stageTitle(int row, StageRole role = StageRole::section);

struct Circuit {
  std::vector<Part> parts;    // the filter, in drawing order
  std::vector<Part> sources;  // the AC input source; the supplies of active designs
  std::string input = kInput;
  std::string output;
};

// The circuit of a design with topology `arch` (sk, mfb, lum), class
// `fclass` (lp, hp, bp, bs) and response `ftype`, from its value table. With
// `bandStages` (one kind per table row, see DesignNotes) a band design is its
// chain of band sections instead. Throws std::exception for an unknown code
// or a table too short for the order or the sections.
// With a single `supply` the op-amps run from "V+" and ground, every stage
// returns to "VREF", and the supply's network follows the filter's parts
// (see supplyParts); a dual supply gives the +-15 V circuit.
Circuit describeCircuit(const std::string& arch, const std::string& fclass,
                        const TextTable& values, int order, const std::string& ftype,
                        const std::vector<BandStage>& bandStages = {},
                        const SupplyNetwork& supply = {});

// The parts a single supply adds (none for a dual supply), in this order:
// RR1 from "V+" to the tap and RR2 from the tap to ground (the divider), CR1
// from the tap to ground; UR1, a follower from "VMID" to "VREF", when
// buffered; when coupled CC1 from "SignalIn" to "BiasIn", RB1 from "BiasIn"
// to "VREF", CC2 from the filter's output `output` to "SignalOut" and RL1
// from "SignalOut" to ground. None stands in the value table (row -1).
std::vector<Part> supplyParts(const SupplyNetwork& supply, const std::string& output);

// The input source's and the supplies' SPICE texts: "DC 0 AC 1", or with a
// single supply and no input coupling the input centred on the reference
// ("DC 2.5 AC 1"); "DC 15" and "DC -15", or the single supply's "DC 5".
std::vector<Part> sourcesOf(const SupplyNetwork& supply);

// Every part's designator by its place in the value table: names[row][entry],
// empty where no part shows the entry (an active row's stage index). The
// names follow from the design's stages alone, so a row may hold fewer
// values than its stage has parts. Throws std::exception where
// describeCircuit would for an unknown code or a missing row.
using DesignatorTable = std::vector<std::vector<std::string>>;
DesignatorTable designatorTable(const std::string& arch, const std::string& fclass,
                                const TextTable& values, int order, const std::string& ftype,
                                const std::vector<BandStage>& bandStages = {});

}  // namespace korvelin::circuit
