// PLACEHOLDER: these drawings are not written yet; until they are, each is
// empty, so a schematic holds only its template and closing. Delete each body
// here when its real drawing lands.
#include "drawings.h"

namespace korvelin {

std::optional<std::string> draw_active_stage(const std::string&, const std::string&, const TextRow&,
                                             int, int, const std::string&, int) {
  return std::string();
}

std::optional<std::string> draw_active_bs(const std::string&, const TextRow&, int) {
  return std::string();
}

std::optional<std::string> draw_passive_stage(const std::string&, const std::string&,
                                              const TextTable&, int) {
  return std::string();
}

}  // namespace korvelin
