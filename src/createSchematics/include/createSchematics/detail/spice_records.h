#pragma once
// The record writers of an LTspice schematic (.asc): one SYMBOL (or ground
// FLAG) record per component entry, and one WIRE or FLAG record per wire or
// net label. The LTspice stage drawings turn every entry of their lists into
// text through these.
#include <optional>
#include <string>
#include <vector>

namespace korvelin {

// The record lines of the component `name`, whose first letter picks the
// symbol: U op-amp, P ground (a FLAG on net 0; the name is not written),
// R resistor, C capacitor, L inductor. `r` 0 lays a two-pin part on its side
// (R90, with WINDOW lines that move its texts beside it), any other value
// stands it upright (R0). Another first letter gives an empty text; an empty
// name gives no result and one CRITICAL record.
std::optional<std::string> create_spice_component(const std::string& name,
                                                  const std::string& value, int x, int y, int r);

// The LTspice record of one wire (`etype` "wire", `coords` x1 y1 x2 y2),
// junction ("junction": LTspice records none, so an empty text) or net label
// ("label", `coords` x y, named `net`). An unknown `etype` is reported on
// standard output and gives an empty text; a wire or label with the wrong
// number of coordinates gives no result and one CRITICAL record.
std::optional<std::string> spice_wireelement(const std::vector<int>& coords,
                                             const std::string& net, const std::string& etype);

// `sheet`, the text of an LTspice schematic, with every op-amp drawn as
// LTspice's generic five-pin op-amp (its pins where the universal op-amp
// the writer draws has them), whose value names the subcircuit `model` the
// sheet must define. Throws std::logic_error unless it finds `opAmps`
// op-amps.
std::string withSpiceOpAmpModel(const std::string& sheet, const std::string& model,
                                std::size_t opAmps);

// A SPICE directive on the sheet at x, y: its lines (`text`, ended by "\n"
// but the last) as LTspice keeps them in one text, joined by the two
// characters "\n".
std::string spiceDirective(int x, int y, const std::string& text);

}  // namespace korvelin
