// PLACEHOLDER: the KiCad ladder is not written yet; until it is, it is empty,
// so a lumped schematic holds only its template and closing. Delete this body
// when the real drawing lands.
#include "drawings.h"

namespace korvelin {

std::optional<std::string> draw_passive_stage(const std::string&, const std::string&,
                                              const TextTable&, int) {
  return std::string();
}

}  // namespace korvelin
