// PLACEHOLDER: these drawings are not written yet; until they are, each is
// empty, so a schematic holds only its template and closing. Delete each body
// here when its real drawing lands.
#include "drawings.h"

namespace korvelin {

std::optional<std::string> draw_spice_sk(const std::string&, const std::string&, const TextRow&,
                                         int, int) {
  return std::string();
}

std::optional<std::string> draw_spice_mfb(const std::string&, const std::string&, const TextRow&,
                                          int, int, int) {
  return std::string();
}

std::optional<std::string> draw_spice_lum(const std::string&, const TextTable&, int) {
  return std::string();
}

}  // namespace korvelin
