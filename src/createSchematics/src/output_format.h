#pragma once
// What distinguishes the output formats once the text is assembled.
#include <string>

namespace korvelin {

// ".sch" for "eeschema", ".asc" for "spice", ".txt" for "ptxt", ".cir" for
// "netlist", ".kicad_sch" for "kicad_sch", "-bom.csv" for "bom"; throws
// otherwise.
std::string suffixFor(const std::string& app);

// The finished file text: KiCad gets its end marker (no line end after it);
// LTspice gets every micro sign replaced by "u", since it reads no other.
std::string closeText(const std::string& app, std::string text);

}  // namespace korvelin
