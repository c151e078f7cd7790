/*
 * Turns an optional table cell into text: an absent cell gives "None", a number gives its shortest
 * decimal form, and a text is returned as it is.
 */
#include <type_traits>

#include "createSchematics/createSchematics.h"
#include "numerics/format.h"

namespace korvelin {

std::string cellText(const std::optional<EngValue>& cell) {
  if (!cell) return "None";
  return std::visit(
      [](const auto& value) -> std::string {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>)
          return numerics::ShortestDecimal(value);
        else
          return value;
      },
      *cell);
}

}  // namespace korvelin
