#pragma once
// The record writers of a KiCad 5 legacy schematic: one component record per
// part (with the SPICE fields KiCad's simulator reads), and one record per
// wire, junction or net label. The stage drawings build lists of entries and
// turn every entry into text through these.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin {

// Stamps every KiCad component record of the program's run. It starts at 0
// when the program is loaded and is never reset, so the stamps of a second
// schematic continue where the first one ended.
extern std::uint64_t uid;

// One wire (x1, y1, x2, y2), junction (x, y) or net label (x, y and `net`).
struct SheetElement {
  std::vector<int> coords;
  std::string net;  // labels only
};

// The component record of `name` (kind letter and designator number: R12,
// C3, L1, U2, P4) with its value text, anchor and rotation flag (0 lays a
// two-pin part horizontally, 1 stands it upright with its reference and
// value to the right, 2 upright with them to the left). Advances `uid` by one.
// No result, and one CRITICAL record, for an empty name.
std::optional<std::string> create_eeschema_component(const std::string& name,
                                                     const std::string& value, int x, int y, int r);

// `sheet`, the text of a legacy schematic, with every op-amp record naming
// the SPICE model `model` in the library file `library` (its Spice_Model and
// Spice_Lib_File fields) instead of the ideal model its writer names. Throws
// std::logic_error unless it finds `opAmps` op-amp records, every one with
// both fields.
std::string withEeschemaOpAmpModel(const std::string& sheet, const std::string& model,
                                  const std::string& library, std::size_t opAmps);

// `sheet`, the text of a legacy schematic, with every component's Footprint
// field (field 2) naming its footprint under `choice` (kicad_footprints.h; left
// as it is where there is none). With a series of standard values (`series` other
// than "exact"), every resistor, capacitor and inductor whose value lies on
// it also gets the hidden fields "Series" (the series' name) and "Tolerance"
// (its usual tolerance); a ladder's resistors are its source and load, which
// keep the impedance typed, so they get neither.
std::string withFootprints(const std::string& sheet, Footprints choice, const std::string& series,
                           bool ladder);

// The record of one wire, junction or label (`etype` "wire", "junction",
// "label") for `app` "eeschema" (KiCad) or "spice" (LTspice). An unknown app
// or element type is reported on standard output and gives an empty text; an
// element with the wrong number of coordinates gives no result and one
// CRITICAL record.
std::optional<std::string> draw_wireelement(const SheetElement& element, const std::string& etype,
                                            const std::string& app);

// A list of whole numbers as the records write it: decimal, single spaces.
std::optional<std::string> strip_list_string(const std::vector<int>& element);
// A text with every "[", "]" and "," removed.
std::optional<std::string> strip_list_string(const std::string& element);

}  // namespace korvelin
