// The bill of materials, written from the circuit description, so that its
// rows are the parts every schematic draws, under the same designators.
#include "createSchematics/detail/bom.h"

#include <stdexcept>

#include "createSchematics/detail/kicad_footprints.h"

namespace korvelin::bom {
namespace {

using circuit::Kind;

// Only reached for a source, which must never be among circuit.parts.
const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::resistor: return "resistor";
    case Kind::capacitor: return "capacitor";
    case Kind::inductor: return "inductor";
    case Kind::opAmp: return "op-amp";
    case Kind::source: break;
  }
  throw std::logic_error("a source in the bill of materials");
}

kicad::BoardRole boardRole(Kind kind) {
  switch (kind) {
    case Kind::resistor: return kicad::BoardRole::resistor;
    case Kind::capacitor: return kicad::BoardRole::capacitor;
    case Kind::inductor: return kicad::BoardRole::inductor;
    case Kind::opAmp: return kicad::BoardRole::opAmp;
    case Kind::source: break;
  }
  // A source maps to connector, the role the footprint table gives signal and supply entries.
  return kicad::BoardRole::connector;
}

// Joins the fields with commas, each passed through csvField, and ends the row with CR LF: {"R1",
// "4,7k"} gives R1,"4,7k" then CR LF.
std::string row(std::initializer_list<std::string_view> fields) {
  std::string line;
  for (const auto field : fields) line += (line.empty() ? "" : ",") + csvField(field);
  return line + "\r\n";
}

}  // namespace

std::string csvField(std::string_view text) {
  // A field without any of the four special characters is written bare. Otherwise a"b becomes
  // "a""b" because every quote is doubled inside the outer quotes.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string bomText(const circuit::Circuit& circuit, bool ladder, const std::string& series,
                    Footprints footprints) {
  std::string text = std::string(kHeader) + "\r\n";
  for (const auto& part : circuit.parts) {
    // A ladder's only resistors are its source and load terminations (R1 and R2). Its reactive
    // parts are capacitors and inductors.
    const bool termination = ladder && part.kind == Kind::resistor;
    // A single supply's reference and coupling parts belong to no stage and
    // take E6 values whatever the filter's series.
    const bool network = !ladder && part.row < 0;
    // The op-amp test comes first, so an op-amp never gets a series, even in a ladder.
    const std::string partSeries = part.kind == Kind::opAmp ? ""
                                   : termination            ? "exact"
                                   : network                ? "E6"
                                                            : series;
    // A negative row marks a single supply's network parts, which get no stage. Other rows go
    // through circuit::stageNumber.
    const std::string stage = ladder ? "1" : network ? "" : std::to_string(circuit::stageNumber(part.row));
    text += row({part.name, part.value, partSeries, kindName(part.kind), stage,
                 kicad::footprintOf(boardRole(part.kind), footprints)});
  }
  return text;
}

}  // namespace korvelin::bom
