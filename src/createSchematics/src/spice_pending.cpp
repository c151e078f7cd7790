// PLACEHOLDER: the LTspice ladder drawing is not written yet; until it is, it
// is empty, so a ladder's schematic holds only its template. Delete this body
// when the real drawing lands.
#include "drawings.h"

namespace korvelin {

std::optional<std::string> draw_spice_lum(const std::string&, const TextTable&, int) {
  return std::string();
}

}  // namespace korvelin
