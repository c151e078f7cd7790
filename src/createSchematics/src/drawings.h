#pragma once
// The per-stage and ladder drawings the assembly appends to a schematic.
// Each returns the drawing's record text, or no result after logging its
// own CRITICAL record.
#include <optional>
#include <string>

#include "circuit/stage_designators.h"
#include "createSchematics/detail/drawing_plan.h"
#include "korvelin/model.h"

namespace korvelin {

using TextRow = TextTable::value_type;
using detail::StagePlacement;

// KiCad: one active stage; `values` is the whole stage list, index first.
std::optional<std::string> draw_active_stage(const std::string& arch, const std::string& fclass,
                                             const TextRow& values, int stagenumber, int odd,
                                             const std::string& app, int labeloffset);
// KiCad: the same stage where its drawing plan places it.
std::optional<std::string> draw_active_stage_at(const std::string& arch, const std::string& fclass,
                                                const TextRow& values, int stagenumber, int odd,
                                                const std::string& app, int labeloffset,
                                                const StagePlacement& placement);
// KiCad: a notch stage (a section with a pair of zeros); `values` is its
// table row (index, Cf, C1, Rq, Ra, Rb, Rm, R2, C2, R3).
std::optional<std::string> draw_notch_stage(const TextRow& values, int stagenumber,
                                            int labeloffset, const StagePlacement& placement);
// KiCad: a band-pass stage of the band sections (`kind` mfbBandpass,
// skBandpass or loopBandpass), numbered with the notch stage's strides.
// `values` is its table row: (index, R1, C1, R2, R3, C2) for the
// multiple-feedback band-pass, (index, Rin, C1, Rq, Ra, Rb, R2, C2, R3) for
// the loop band-pass, (index, R1, C1, R2, R3, R4, C2, Ra, Rb) for the
// Sallen-Key band-pass.
std::optional<std::string> draw_bandpass_section(BandStage kind, const TextRow& values,
                                                 int stagenumber, const StagePlacement& placement);
// KiCad: the summing stage of a band-stop design; `values` is its table row
// (index, the two input resistors, the feedback resistor).
// After notch stages its parts are numbered past theirs.
std::optional<std::string> draw_summing_stage(const std::string& arch, const TextRow& values,
                                              int stagenumber, const StagePlacement& placement,
                                              bool afterNotches = false);
// KiCad: the whole LC ladder.
std::optional<std::string> draw_passive_stage(const std::string& arch, const std::string& fclass,
                                              const TextTable& values, int order);

// LTspice: one Sallen-Key stage (or the first-order stage of either
// topology) where its drawing plan places it; `values` without the stage
// index. Every LTspice stage drawing names its parts by `names`, the
// designators the stage has in the KiCad drawing and the netlist, and
// returns to the reference and supplies of `supply`. A Sallen-Key or
// first-order row with gain parts after its own is drawn in its gain form.
std::optional<std::string> draw_spice_sk_at(const std::string& fclass, const TextRow& values,
                                            int stagenumber, int odd,
                                            const StagePlacement& placement,
                                            const circuit::StageDesignators& names,
                                            const SupplyNetwork& supply);
// LTspice: one multiple-feedback stage (the first-order stage is drawn as
// the Sallen-Key drawing's).
std::optional<std::string> draw_spice_mfb_at(const std::string& fclass, const TextRow& values,
                                             int stagenumber, int odd,
                                             const StagePlacement& placement,
                                             const circuit::StageDesignators& names,
                                             const SupplyNetwork& supply);
// LTspice: the summing stage of a band-stop design; `values` holds the two
// input resistors and the feedback resistor.
std::optional<std::string> draw_spice_summing(const TextRow& values, int stagenumber,
                                              const StagePlacement& placement,
                                              const circuit::StageDesignators& names,
                                              const SupplyNetwork& supply);
// LTspice: a notch stage; `values` holds Cf, C1, Rq, Ra, Rb, Rm, R2, C2, R3.
std::optional<std::string> draw_spice_notch(const TextRow& values, int stagenumber,
                                            const StagePlacement& placement,
                                            const circuit::StageDesignators& names,
                                            const SupplyNetwork& supply);
// LTspice: a band-pass stage of the band sections, as for KiCad; `values`
// without the stage index.
std::optional<std::string> draw_spice_bandpass_section(BandStage kind, const TextRow& values,
                                                       int stagenumber,
                                                       const StagePlacement& placement,
                                                       const circuit::StageDesignators& names,
                                                       const SupplyNetwork& supply);
// LTspice: the whole LC ladder.
std::optional<std::string> draw_spice_lum(const std::string& fclass, const TextTable& values,
                                          int order);

}  // namespace korvelin
