#pragma once
// Design files: every field and choice of a design exactly as typed, the
// file format's version and the program's, as a small JSON text.
//
// Format version 1, one object with exactly these keys:
//   "format": "korvelin-design", "format_version": 1, "program_version": text,
//   "class", "type", "topology", "bessel": choice names (as the command line
//     takes them: "lowpass", "butterworth", "sallen-key", "phase", ...),
//   "order", "fc", "fs", "att", "ripple", "resistor", "lower", "upper",
//     "impedance", "name", "series": texts as typed,
//   "band_form": "auto", "sections" or "halves" (how an active band design is
//     realised); always written, and a file without it (written before the
//     choice was there) reads as "auto",
//   "footprints": "none", "SMD 0603", "SMD 0805", "SMD 1206" or "THT", and
//     "opamp_package": "single" or "dual" (the KiCad schematics' footprints
//     and op-amp packages); written only for a choice that is not the
//     default ("SMD 0805", "single"), and a file without them reads as the
//     default,
//   "supply": "dual" or "single", "coupling": "dc" or "ac" (a single-supply
//     lowpass or band-stop's input), "gain" and "vsupply": the pass-band gain
//     (dB) and the single supply's voltage, texts as typed (all three
//     optional, left out for a unity-gain design on the dual supply);
//   "gbw", "aol": the op-amp's gain-bandwidth and open-loop gain, texts as
//     typed; written only for a design whose op-amp is not the default
//     (ideal) one, and a file without them reads as the default,
//   "outputs": {"kicad", "kicad_sch", "ltspice", "netlist", "text", "bom"}: true
//     or false.
// The output folder is not part of a design: it belongs to the machine.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "korvelin/model.h"

namespace korvelin::design_file {

inline constexpr int kFormatVersion = 1;
inline constexpr const char* kSuffix = ".korvelin";

// The file's text (indented, one key a line, ending with a line end).
std::string toText(const DesignRequest& request);

// A request read from a file's text, or the message that names the field or
// line that is wrong. `request.tpath` is left empty.
struct Loaded {
  std::optional<DesignRequest> request;
  std::string error;
};
Loaded fromText(std::string_view text);

// Reads a design file; a file that cannot be read is named in the error.
Loaded load(const std::string& path);

// Writes a design file through the program's safe writer; the failure's
// text, or empty when it was written.
std::string save(const std::string& path, const DesignRequest& request);

// The choice names, index for index with the request's choices.
const char* className(int index);
const char* typeName(int index);
const char* topologyName(int index);
const char* besselName(int index);
// A choice held as a value of its own type, with the name files, the
// command line and the window give it.
template <typename Choice>
struct ChoiceName {
  Choice value;
  const char* name;
};

// Every value of each such choice with its name, in the order lists show them.
std::span<const ChoiceName<BandForm>> bandFormNames();      // auto, sections, halves
std::span<const ChoiceName<Footprints>> footprintsNames();  // none, SMD 0603, ..., THT
std::span<const ChoiceName<OpAmpPackage>> opAmpPackageNames();  // single, dual
std::span<const ChoiceName<SupplyKind>> supplyNames();  // dual, single
std::span<const ChoiceName<Coupling>> couplingNames();   // dc, ac

// The name of a value (the list's first name for a value outside it).
template <typename Choice>
const char* nameIn(std::span<const ChoiceName<Choice>> names, Choice value) {
  for (const auto& n : names)
    if (n.value == value) return n.name;
  return names.front().name;
}

// The value of a name, exactly as written; none for another text.
template <typename Choice>
std::optional<Choice> valueIn(std::span<const ChoiceName<Choice>> names, std::string_view name) {
  for (const auto& n : names)
    if (name == n.name) return n.value;
  return std::nullopt;
}

// The names of a list, joined by `separator`.
template <typename Choice>
std::string namesJoined(std::span<const ChoiceName<Choice>> names, std::string_view separator) {
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "" : std::string(separator)) + n.name;
  return list;
}

const char* bandFormName(BandForm form);
std::optional<BandForm> bandFormNamed(std::string_view name);
const char* footprintsName(Footprints footprints);
std::optional<Footprints> footprintsNamed(std::string_view name);
const char* opAmpPackageName(OpAmpPackage package);
std::optional<OpAmpPackage> opAmpPackageNamed(std::string_view name);

}  // namespace korvelin::design_file
