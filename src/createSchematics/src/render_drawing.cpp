#include "render_drawing.h"

#include "drawings.h"
#include "stage_slot.h"

namespace korvelin {
namespace {

// The band-pass section a band-pass drawing draws.
BandStage bandpassKind(detail::Drawing drawing) {
  using detail::Drawing;
  if (drawing == Drawing::mfb_bandpass_stage || drawing == Drawing::spice_mfb_bandpass)
    return BandStage::mfbBandpass;
  if (drawing == Drawing::sk_bandpass_stage || drawing == Drawing::spice_sk_bandpass)
    return BandStage::skBandpass;
  return BandStage::loopBandpass;
}

}  // namespace

std::optional<std::string> renderDrawing(const detail::DrawingCall& c, const std::string& arch,
                                         const TextTable& table, int order,
                                         const SupplyNetwork& supply) {
  using detail::Drawing;
  switch (c.drawing) {
    case Drawing::active_stage:
      return draw_active_stage_at(arch, c.fclass, c.values, c.stagenumber, c.odd, "eeschema",
                                  c.labeloffset, placementOf(c.placement, c.stagenumber, c.columns));
    case Drawing::notch_stage:
      return draw_notch_stage(c.values, c.stagenumber, c.labeloffset,
                              placementOf(c.placement, c.stagenumber, c.columns));
    case Drawing::summing_stage:
      return draw_summing_stage(arch, c.values, c.stagenumber,
                                placementOf(c.placement, c.stagenumber, c.columns), c.afterNotches);
    case Drawing::passive_stage:
      return draw_passive_stage(arch, c.fclass, table, order);
    case Drawing::spice_sk:
      return draw_spice_sk_at(c.fclass, c.values, c.stagenumber, c.odd,
                              placementOf(c.placement, c.stagenumber, c.columns),
                              circuit::stageDesignators(c, arch), supply);
    case Drawing::spice_mfb:
      return draw_spice_mfb_at(c.fclass, c.values, c.stagenumber, c.odd,
                               placementOf(c.placement, c.stagenumber, c.columns),
                               circuit::stageDesignators(c, arch), supply);
    case Drawing::spice_notch:
      return draw_spice_notch(c.values, c.stagenumber,
                              placementOf(c.placement, c.stagenumber, c.columns),
                              circuit::stageDesignators(c, arch), supply);
    case Drawing::spice_summing:
      return draw_spice_summing(c.values, c.stagenumber,
                                placementOf(c.placement, c.stagenumber, c.columns),
                                circuit::stageDesignators(c, arch), supply);
    case Drawing::spice_lum:
      return draw_spice_lum(c.fclass, table, order);
    case Drawing::mfb_bandpass_stage:
    case Drawing::loop_bandpass_stage:
    case Drawing::sk_bandpass_stage:
      return draw_bandpass_section(bandpassKind(c.drawing), c.values, c.stagenumber,
                                   placementOf(c.placement, c.stagenumber, c.columns));
    case Drawing::spice_mfb_bandpass:
    case Drawing::spice_loop_bandpass:
    case Drawing::spice_sk_bandpass:
      return draw_spice_bandpass_section(bandpassKind(c.drawing), c.values, c.stagenumber,
                                         placementOf(c.placement, c.stagenumber, c.columns),
                                         circuit::stageDesignators(c, arch), supply);
  }
  return std::nullopt;
}

}  // namespace korvelin
