#pragma once
// The wiring of the KiCad ladder: wire records, then junction records, then
// label records. No result, and one CRITICAL record, when the class is
// unknown, the order below 1, or a record fails.
#include <optional>
#include <string>
#include <vector>

namespace korvelin {

// The wiring depends only on the class (band arms pair their parts), the
// order (one slot per arm) and which arms of a lowpass or highpass ladder
// are series tanks (`tanks[k - 1]` for arm k; none when empty); `app` names
// the record format.
std::optional<std::string> wires_lum(int order, const std::string& fclass, const std::string& app,
                                     const std::vector<bool>& tanks = {});

}  // namespace korvelin
