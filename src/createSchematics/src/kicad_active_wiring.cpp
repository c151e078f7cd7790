#include "kicad_active_wiring.h"

#include <exception>

#include "kicad_stage_tables.h"
#include "korvelin/log.h"

namespace korvelin {
namespace {

std::optional<std::string> wiring(const kicad::WiringTable& table, int stagenumber, int odd,
                                  const std::string& app, const char* context) {
  try {
    return kicad::wiringText(table, kicad::placeOf(stagenumber, odd, kicad::kActiveRowPitch), app);
  } catch (const std::exception& failure) {
    log::critical(context, failure.what());
  } catch (...) {
    log::critical(context, "an unknown failure");
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> wires_sk(int stagenumber, int odd, const std::string& app) {
  return wiring(kicad::kSkWiring, stagenumber, odd, app, "failed in wires_sk");
}

std::optional<std::string> wires_mfb(int stagenumber, int, const std::string& app) {
  return wiring(kicad::kMfbWiring, stagenumber, 0, app, "failed in wires_mfb");
}

}  // namespace korvelin
