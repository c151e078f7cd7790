#pragma once
// A written schematic, read back, as SPICE element lines. Several circuits go
// into one simulator deck, so every element and node name carries a prefix of
// its own; ground is node 0 in every circuit.
#include <filesystem>
#include <string>
#include <vector>

namespace simulation {

// Name of the ideal op-amp the deck defines for the LTspice op-amp symbol
// (ports in+ in- out v+ v-, like the KiCad model file).
inline constexpr const char* kLtspiceOpAmp = "ltIdealOpAmp";

struct SpiceCircuit {
  std::vector<std::string> lines;  // one element per line
  std::string output;              // the SPICE node of the net named as the filter's output
  // What the op-amps need from the file beside the deck's own models: the
  // model files a KiCad sheet's op-amps name (full paths, each once), and
  // the subcircuits an LTspice sheet defines in its directives (lines).
  std::vector<std::string> libraries;
  std::vector<std::string> models;
};

// Reads a written KiCad schematic (.sch, or .kicad_sch in the format of
// KiCad 6 and later) and converts its parts: resistors, capacitors and
// inductors with their Spice_Model value (which must equal the shown value),
// the template's sources with their Spice_Model text, and every op-amp (a
// package of several units once) as an instance of the subcircuit its
// Spice_Model names, in the file beside the sheet its Spice_Lib_File names,
// its nodes as KiCad 6's exporter orders them (kicad::SpiceItem). Throws std::runtime_error for a part it
// does not know or a missing output net.
SpiceCircuit kicadCircuit(const std::filesystem::path& sch, const std::string& prefix,
                          const std::string& outputNet);

// Reads a written LTspice schematic (.asc) the same way; op-amps drawn as
// LTspice's universal op-amp become instances of kLtspiceOpAmp, those drawn
// as its generic five-pin op-amp instances of the subcircuit their value
// names (pins in+ in- v+ v- out), which the sheet's directives define.
SpiceCircuit ltspiceCircuit(const std::filesystem::path& asc, const std::string& prefix,
                            const std::string& outputNet);

// The definition of kLtspiceOpAmp: a transconductance of 1e10 S into 1 ohm.
std::vector<std::string> ltspiceOpAmpModel();

}  // namespace simulation
