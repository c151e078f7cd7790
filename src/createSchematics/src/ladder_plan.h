#pragma once
// What an LC ladder drawing shows, independent of the schematic format: the
// source and load resistances and the ladder's arms in order, each arm a
// shunt arm (to ground) or a series arm (in the signal line) with its parts,
// designators and value texts. Both ladder drawings are built from it.
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::ladder {

enum class Arm { shunt, series };

// How the two parts of a band arm are joined: one after the other (from the
// line to ground in a shunt arm, between two nodes in a series arm), or side
// by side. A single-part arm has no join.
enum class Join { single, inSeries, inParallel };

struct ArmPart {
  std::string name;   // designator: C1, L1, C2, ...
  std::string value;  // the value text as the schematics write it
  std::size_t entry = 0;  // where the value stands in the ladder's list
};

// One arm: a single part, a band arm's capacitor and inductor (in that
// order), or a series tank's two or four parts.
struct LadderArm {
  Arm arm = Arm::shunt;
  Join join = Join::single;
  std::vector<ArmPart> parts;
  // A lowpass or highpass ladder's series tank (capacitor and inductor in
  // parallel in the line, between plain shunt arms), which realises a
  // transmission zero.
  bool tank = false;
};

struct LadderPlan {
  std::string source;  // entry 0 of the first ladder
  std::string load;    // last entry of the first ladder
  std::size_t loadEntry = 0;
  std::vector<LadderArm> arms;
  bool bandStop = false;  // a band-stop ladder (its arms span the line differently)
};

// Arm k (k = 1 ... order; odd k shunt, even k series) shows entry k of the
// one ladder, or for a band ladder its entries 2k - 1 (C) and 2k (L):
//   lp: shunt C, series L, ...
//   hp: shunt L, series C, ...
//   bp: shunt parallel LC tanks, series LC in the line
//   bs: shunt series LC to ground, parallel LC tanks in the line
// A lowpass or highpass ladder with transmission zeros (its list laid out as
// korvelin/ladder_layout.h describes) draws each of its tank arms as a
// capacitor and an inductor in parallel in the line (entries capacitor,
// inductor), the other arms as above; its band ladder draws each of them as
// four parts in the line: a capacitor and an inductor in parallel beside a
// capacitor and an inductor in series (entries in that order).
// Designators count per letter in drawing order, so a band arm k holds Ck
// and Lk. Throws std::exception for an unknown class, an order below 1, or a
// table too short for the order.
LadderPlan ladderPlan(const std::string& fclass, const TextTable& values, int order);

}  // namespace korvelin::ladder
