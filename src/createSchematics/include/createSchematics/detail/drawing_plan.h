#pragma once
// Which stage drawings a schematic gets, in which order and with which
// arguments, kept as data so that the choice can be checked on its own.
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin::detail {

using TextRow = TextTable::value_type;

// The drawing operation a call goes to.
enum class Drawing { active_stage, active_bs, passive_stage, spice_sk, spice_mfb, spice_lum };

// One drawing call. `values` is what the stage drawing receives (the whole
// stage list for KiCad active stages, the values without the stage index for
// LTspice stages, the merged values of a band-stop pair); ladder calls take
// the whole table instead and leave it empty.
struct DrawingCall {
  Drawing drawing = Drawing::active_stage;
  std::string fclass;
  TextRow values;
  int stagenumber = 0;
  int odd = 0;
  int labeloffset = 0;
  friend bool operator==(const DrawingCall&, const DrawingCall&) = default;
};

// The drawings of a KiCad ("eeschema") or LTspice ("spice") schematic.
// Throws std::exception for an unknown code or a table too short for the order.
std::vector<DrawingCall> kicadDrawings(const std::string& arch, const std::string& fclass,
                                       const TextTable& values, int order);
std::vector<DrawingCall> spiceDrawings(const std::string& arch, const std::string& fclass,
                                       const TextTable& values, int order);

}  // namespace korvelin::detail
