/*
 * Renders an active stage's wiring table as text through kicad::wiringText, turning any failure
 * into an empty result and one critical log record. The Sallen-Key place overload passes its place
 * through as given, the multiple-feedback one clears `odd` first, and the stage-number overloads
 * build a place with placeOf at the active row pitch.
 */
#include "kicad_active_wiring.h"

#include <exception>

#include "kicad_stage_tables.h"
#include "korvelin/log.h"

namespace korvelin {
namespace {

std::optional<std::string> wiring(const kicad::WiringTable& table, const kicad::StagePlace& place,
                                  const std::string& app, const char* context) {
  // Catches everything, so callers see only an empty optional and the log record names `context`.
  try {
    return kicad::wiringText(table, place, app);
  } catch (const std::exception& failure) {
    log::critical(context, failure.what());
  } catch (...) {
    log::critical(context, "an unknown failure");
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> wires_sk(const kicad::StagePlace& place, const std::string& app) {
  return wiring(kicad::kSkWiring, place, app, "failed in wires_sk");
}

std::optional<std::string> wires_mfb(const kicad::StagePlace& place, const std::string& app) {
  // The multiple-feedback table has no first-order variant, so a copy with `odd` 0 is wired.
  kicad::StagePlace even = place;
  even.odd = 0;
  return wiring(kicad::kMfbWiring, even, app, "failed in wires_mfb");
}

std::optional<std::string> wires_sk(int stagenumber, int odd, const std::string& app) {
  return wires_sk(kicad::placeOf(stagenumber, odd, kicad::kActiveRowPitch), app);
}

// The unnamed `odd` is ignored; the place is always built with 0.
std::optional<std::string> wires_mfb(int stagenumber, int, const std::string& app) {
  return wires_mfb(kicad::placeOf(stagenumber, 0, kicad::kActiveRowPitch), app);
}

}  // namespace korvelin
