#pragma once
// The wiring of one active stage: wire records, then junction records, then
// label records. No result, and one CRITICAL record, when a record fails.
#include <optional>
#include <string>

#include "kicad_sheet_lists.h"

namespace korvelin {

// Sallen-Key wiring of stage `stagenumber`; with `odd` 1 the first-order
// stage's single input wire replaces the rows of node A.
std::optional<std::string> wires_sk(int stagenumber, int odd, const std::string& app);
// Multiple-feedback wiring; `odd` is taken but has no variant, since the
// first-order stage is always wired by wires_sk.
std::optional<std::string> wires_mfb(int stagenumber, int odd, const std::string& app);

// The same wirings for a stage placed by its drawing plan.
std::optional<std::string> wires_sk(const kicad::StagePlace& place, const std::string& app);
std::optional<std::string> wires_mfb(const kicad::StagePlace& place, const std::string& app);

}  // namespace korvelin
