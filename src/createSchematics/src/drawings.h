#pragma once
// The per-stage and ladder drawings the assembly appends to a schematic.
// Each returns the drawing's record text, or no result after logging its
// own CRITICAL record.
#include <optional>
#include <string>

#include "korvelin/model.h"

namespace korvelin {

using TextRow = TextTable::value_type;

// KiCad: one active stage; `values` is the whole stage list, index first.
std::optional<std::string> draw_active_stage(const std::string& arch, const std::string& fclass,
                                             const TextRow& values, int stagenumber, int odd,
                                             const std::string& app, int labeloffset);
// KiCad: one band-stop stage from the merged lowpass and highpass values.
std::optional<std::string> draw_active_bs(const std::string& arch, const TextRow& values,
                                          int stagenumber);
// KiCad: the whole LC ladder.
std::optional<std::string> draw_passive_stage(const std::string& arch, const std::string& fclass,
                                              const TextTable& values, int order);

// LTspice: one Sallen-Key stage (or the first-order stage of either topology).
std::optional<std::string> draw_spice_sk(const std::string& arch, const std::string& fclass,
                                         const TextRow& values, int stagenumber, int odd);
// LTspice: one multiple-feedback stage.
std::optional<std::string> draw_spice_mfb(const std::string& arch, const std::string& fclass,
                                          const TextRow& values, int stagenumber, int odd,
                                          int labeloffset);
// LTspice: the whole LC ladder.
std::optional<std::string> draw_spice_lum(const std::string& fclass, const TextTable& values,
                                          int order);

}  // namespace korvelin
