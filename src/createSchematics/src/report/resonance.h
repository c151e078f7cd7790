#pragma once
// The frequency a band ladder's capacitor and inductor resonate at, worked
// out from the value texts the files carry (so it is the frequency of the
// parts as drawn, rounding included), and its text for the report.
#include <optional>
#include <string>

#include "korvelin/model.h"

namespace korvelin {

// A table cell read back as a number: engineering text ("3.1831µ", "1.0Meg",
// "50") or a number. No result for anything else.
std::optional<double> cellNumber(const std::optional<EngValue>& cell);

// 1 / (2 pi sqrt(L C)) in hertz, as engineering text with four decimal
// places ("1.9999k"); "None" when either value cannot be read or is not positive.
std::string resonanceText(const std::optional<EngValue>& capacitance,
                          const std::optional<EngValue>& inductance);

}  // namespace korvelin
