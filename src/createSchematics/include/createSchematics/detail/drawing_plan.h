#pragma once
// Which stage drawings a schematic gets, in which order and with which
// arguments, kept as data so that the choice can be checked on its own.
#include <optional>
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::detail {

using TextRow = TextTable::value_type;

// The drawing operation a call goes to.
enum class Drawing {
  active_stage,
  notch_stage,
  summing_stage,
  passive_stage,
  spice_sk,
  spice_mfb,
  spice_notch,
  spice_summing,
  spice_lum,
  // The band sections' own stages (a band section of the notch kind is drawn
  // as notch_stage / spice_notch).
  mfb_bandpass_stage,
  loop_bandpass_stage,
  spice_mfb_bandpass,
  spice_loop_bandpass,
  sk_bandpass_stage,
  spice_sk_bandpass
};

// Where a stage sits and what feeds it, when that is not what its stage
// number alone gives (the chains and summing stage of a band-stop design).
struct StagePlacement {
  int cell = 0;            // three cells per row, row by row
  std::string input;       // input label; empty when the previous cell runs into it
  bool chainStart = true;  // the first stage of its chain
  std::string sideInput;   // the summing stage's second input net
  int columns = 3;         // cells per row of the sheet's grid
  // Its input point lies on the output column of the multiple-feedback stage
  // drawn beside it, which runs on through that point: a stage that does not
  // mark the tee itself then marks it with a junction.
  bool onFeedbackColumn = false;
  // The design runs from one supply: the nodes a stage returns to the
  // reference are drawn on "VREF", not on ground.
  bool singleSupply = false;
  friend bool operator==(const StagePlacement&, const StagePlacement&) = default;
};

// One drawing call. `values` is what the stage drawing receives (the whole
// stage list for KiCad active stages and the summing stage, the values
// without the stage index for LTspice stages); ladder calls take
// the whole table instead and leave it empty. Without a placement a stage
// sits in cell `stagenumber` of the one chain from "SignalIn", in a grid of
// `columns` cells a row.
struct DrawingCall {
  Drawing drawing = Drawing::active_stage;
  std::string fclass;
  TextRow values;
  int stagenumber = 0;
  int odd = 0;
  int labeloffset = 0;
  std::optional<StagePlacement> placement;
  // A summing stage after notch stages numbers its parts past theirs.
  bool afterNotches = false;
  int columns = 3;
  friend bool operator==(const DrawingCall&, const DrawingCall&) = default;
};

// The drawings of a KiCad ("eeschema") or LTspice ("spice") schematic; with
// `notches` every second-order section is a notch stage (the first-order
// stage stays the RC stage). Throws std::exception for an unknown code or a
// table too short for the order. A KiCad sheet's grid holds `columns` stages
// a row (the LTspice drawing keeps three).
// With `bandStages` (a band-pass or band-stop design realised as band
// sections) the drawings are one chain from "SignalIn", call s drawing table
// row s as a stage of kind bandStages[s]; `order` and `notches` are not
// used then. Every band section numbers its parts with the strides of the
// notch stage, the widest of them, so that no two parts of a chain of mixed
// kinds share a designator. Throws std::exception for a class other than
// "bp" or "bs", or a table whose rows are not one a section.
std::vector<DrawingCall> kicadDrawings(const std::string& arch, const std::string& fclass,
                                       const TextTable& values, int order, bool notches = false,
                                       int columns = 3,
                                       const std::vector<BandStage>& bandStages = {});
std::vector<DrawingCall> spiceDrawings(const std::string& arch, const std::string& fclass,
                                       const TextTable& values, int order, bool notches = false,
                                       const std::vector<BandStage>& bandStages = {});

}  // namespace korvelin::detail
