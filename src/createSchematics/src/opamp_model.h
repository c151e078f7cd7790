#pragma once
// The SPICE model every op-amp of a design's files is an instance of: the
// ideal amplifier (idealOpAmp.lib), or, for a design made for a real
// op-amp, its one-pole model (onePoleOpAmp.lib),
//   A(s) = a0 / (1 + s a0 / (2 pi gbw)).
// Both have the pins of KiCad's op-amp symbol: in+ in- out v+ v-; the supply
// pins are not used.
#include <optional>
#include <string>

#include "korvelin/file_set.h"
#include "korvelin/model.h"

namespace korvelin {

// The subcircuit's name: "idealOpAmp" without an op-amp, else "onePoleOpAmp".
std::string opAmpModelName(const std::optional<OpAmp>& opAmp);

// The file KiCad symbols name the model by: its name and ".lib".
std::string opAmpModelFile(const std::optional<OpAmp>& opAmp);

// The model's lines, the last without a line end. The ideal model is four
// lines; the one-pole model opens with a comment that gives its figures.
std::string opAmpModelText(const std::optional<OpAmp>& opAmp = std::nullopt);

// The subcircuit of a dual op-amp package: "idealOpAmpDual" or
// "onePoleOpAmpDual", two instances of the single model.
std::string dualOpAmpModelName(const std::optional<OpAmp>& opAmp);

// Its lines, the last without a line end: nodes in the package's pin order
// (1 out A, 2 in- A, 3 in+ A, 4 v-, 5 in+ B, 6 in- B, 7 out B, 8 v+), which
// is the order KiCad's simulator takes a multi-unit symbol's pins in (all
// its units' pins, by number), so the symbol needs no node sequence.
std::string dualOpAmpModelText(const std::optional<OpAmp>& opAmp = std::nullopt);

// The one-pole model with its pins in LTspice's order for a five-pin
// op-amp symbol: in+ in- v+ v- out.
std::string ltspiceOpAmpModelText(const OpAmp& opAmp);

// Stages the model file in `tpath`; throws WriteFailure naming it. For
// dual packages the file also defines the dual subcircuit.
void writeOpAmpModel(FileSet& files, const std::string& tpath,
                     const std::optional<OpAmp>& opAmp = std::nullopt,
                     OpAmpPackage package = OpAmpPackage::single);

}  // namespace korvelin
