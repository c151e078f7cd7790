#pragma once
// The multiple-feedback LTspice stage with the numbering of a band-pass's
// highpass half made explicit.
#include <optional>
#include <string>

#include "drawings.h"

namespace korvelin {

// What is added to the resistor numbers of a highpass stage drawn with label
// offset `labeloffset` in a design of order `order`. It is the label offset
// itself, except in a band-pass of order 6 or more (n = order / 2 >= 3):
// there the lowpass half already uses R1 to R(3n), so its highpass stages are
// numbered from R(3n+1) on, stage k taking R(2k+1+n) and R(2k+2+n).
int highpassResistorOffset(int labeloffset, int order);

// draw_spice_mfb, with `resistoroffset` added to the resistor numbers of a
// highpass stage in place of `labeloffset`.
std::optional<std::string> draw_spice_mfb_numbered(const std::string& arch,
                                                   const std::string& fclass,
                                                   const TextRow& values, int stagenumber,
                                                   int odd, int labeloffset, int resistoroffset,
                                                   const StagePlacement& placement);

}  // namespace korvelin
