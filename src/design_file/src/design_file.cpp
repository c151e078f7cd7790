#include "design_file/design_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "korvelin/file_set.h"
#include "korvelin/version.h"
#include "series/series.h"

namespace korvelin::design_file {
namespace {

using nlohmann::ordered_json;

constexpr const char* kFormatName = "korvelin-design";
// A design is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxFileSize = 1 << 20;

constexpr std::array<const char*, 4> kClasses{"lowpass", "highpass", "bandpass", "bandstop"};
constexpr std::array<const char*, 6> kTypes{"butterworth", "bessel",   "chebyshev1",
                                            "chebyshev2",  "elliptic", "legendre"};
constexpr std::array<const char*, 3> kTopologies{"sallen-key", "mfb", "lumped"};
constexpr std::array<const char*, 3> kBessel{"phase", "magnitude", "delay"};

struct ChoiceField {
  const char* key;
  int DesignRequest::*member;
  const char* const* names;
  std::size_t count;
};

const ChoiceField kChoiceFields[] = {
    {"class", &DesignRequest::fclass, kClasses.data(), kClasses.size()},
    {"type", &DesignRequest::ftype, kTypes.data(), kTypes.size()},
    {"topology", &DesignRequest::ftopo, kTopologies.data(), kTopologies.size()},
    {"bessel", &DesignRequest::op, kBessel.data(), kBessel.size()},
};

struct TextField {
  const char* key;
  std::string DesignRequest::*member;
};

const TextField kTextFields[] = {
    {"order", &DesignRequest::order},    {"fc", &DesignRequest::fc},
    {"fs", &DesignRequest::fs},          {"att", &DesignRequest::att},
    {"ripple", &DesignRequest::rip},     {"resistor", &DesignRequest::CV},
    {"lower", &DesignRequest::lcorner},  {"upper", &DesignRequest::ucorner},
    {"impedance", &DesignRequest::timp}, {"name", &DesignRequest::tname},
    {"series", &DesignRequest::series},
};

struct OutputField {
  const char* key;
  bool DesignRequest::*member;
};

const OutputField kOutputFields[] = {
    {"kicad", &DesignRequest::kicad},     {"kicad_sch", &DesignRequest::kicadSch},
    {"ltspice", &DesignRequest::spice},   {"netlist", &DesignRequest::netlist},
    {"text", &DesignRequest::ptxt},       {"bom", &DesignRequest::bom},
};

constexpr const char* kHeadKeys[] = {"format", "format_version", "program_version", "outputs"};

// How an active band design is realised, by the names files and the command
// line give it; the key is optional, as files written before it lack it.
constexpr const char* kBandFormKey = "band_form";
constexpr ChoiceName<BandForm> kBandForms[] = {
    {BandForm::automatic, "auto"}, {BandForm::sections, "sections"}, {BandForm::halves, "halves"}};

// The KiCad schematics' footprints and op-amp packages. Both keys are
// optional, as files written before them lack them; a design with the
// default choice is saved without its key, so that its file stays as it was.
constexpr const char* kFootprintsKey = "footprints";
constexpr ChoiceName<Footprints> kFootprints[] = {
    {Footprints::none, "none"},         {Footprints::smd0603, "SMD 0603"},
    {Footprints::smd0805, "SMD 0805"},  {Footprints::smd1206, "SMD 1206"},
    {Footprints::tht, "THT"}};
constexpr const char* kOpAmpPackageKey = "opamp_package";
constexpr ChoiceName<OpAmpPackage> kOpAmpPackages[] = {{OpAmpPackage::single, "single"},
                                                       {OpAmpPackage::dual, "dual"}};

// The op-amp the stages are built with, as typed: the gain-bandwidth and the
// open-loop gain. Both keys are optional, as files written before them lack
// them; a design with the default (ideal) op-amp is saved without them, so
// that its file stays as it was.
const TextField kOpAmpFields[] = {{"gbw", &DesignRequest::gbw}, {"aol", &DesignRequest::aol}};

// The pass-band gain and the supply: optional keys, as files written before
// them lack them; a unity-gain design on the dual supply is saved without
// them, so that its file stays as it was.
constexpr const char* kSupplyKey = "supply";
constexpr ChoiceName<SupplyKind> kSupplies[] = {{SupplyKind::dual, "dual"},
                                                {SupplyKind::single, "single"}};
const TextField kGainFields[] = {{"gain", &DesignRequest::gain},
                                 {"vsupply", &DesignRequest::vsupply}};

bool defaultGainAndSupply(const DesignRequest& r) {
  const DesignRequest defaults;
  return r.gain == defaults.gain && r.vsupply == defaults.vsupply && r.supply == defaults.supply;
}

bool defaultOpAmp(const DesignRequest& r) {
  const DesignRequest defaults;
  return r.gbw == defaults.gbw && r.aol == defaults.aol;
}

// A refusal of the file's content; its text names what is wrong.
struct Refused {
  std::string message;
};

std::string inQuotes(const std::string& key) { return "\"" + key + "\""; }

[[noreturn]] void refuse(const std::string& message) { throw Refused{message}; }

const ordered_json& member(const ordered_json& object, const std::string& key,
                           const std::string& shown) {
  const auto it = object.find(key);
  if (it == object.end()) refuse("The design file has no field " + inQuotes(shown) + ".");
  return *it;
}

std::string textOf(const ordered_json& value, const std::string& shown) {
  if (!value.is_string()) refuse("The design file's field " + inQuotes(shown) + " must be a text.");
  return value.get<std::string>();
}

// A text field holding a name outside its list.
[[noreturn]] void refuseName(const std::string& key, const std::vector<std::string>& names,
                             const std::string& name) {
  std::string list;
  for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
  refuse("The design file's field " + inQuotes(key) + " must be one of " + list + ", not " +
         inQuotes(name) + ".");
}

void checkKnownKeys(const ordered_json& object, const std::vector<std::string>& known,
                    const std::string& prefix) {
  for (const auto& item : object.items())
    if (std::find(known.begin(), known.end(), item.key()) == known.end())
      refuse("The design file has a field this program does not know: " +
             inQuotes(prefix + item.key()) + ".");
}

std::vector<std::string> topLevelKeys() {
  std::vector<std::string> keys(std::begin(kHeadKeys), std::end(kHeadKeys));
  for (const auto& f : kChoiceFields) keys.emplace_back(f.key);
  for (const auto& f : kTextFields) keys.emplace_back(f.key);
  for (const char* key : {kBandFormKey, kFootprintsKey, kOpAmpPackageKey, kSupplyKey}) keys.emplace_back(key);
  for (const auto& f : kOpAmpFields) keys.emplace_back(f.key);
  for (const auto& f : kGainFields) keys.emplace_back(f.key);
  return keys;
}

void checkHead(const ordered_json& file) {
  if (!file.is_object()) refuse("The design file does not hold a design: it must be one JSON object.");
  const auto& format = member(file, "format", "format");
  if (!format.is_string() || format.get<std::string>() != kFormatName)
    refuse("The design file is not a Korvelin design: its field \"format\" must be \"" +
           std::string(kFormatName) + "\".");
  const auto& version = member(file, "format_version", "format_version");
  if (!version.is_number_integer())
    refuse("The design file's field \"format_version\" must be a whole number.");
  const auto number = version.get<long long>();
  if (number > kFormatVersion)
    refuse("The design file has format version " + std::to_string(number) +
           ", from a later Korvelin; this one reads format version " +
           std::to_string(kFormatVersion) + ".");
  if (number < 1) refuse("The design file has an unknown format version " + std::to_string(number) + ".");
  textOf(member(file, "program_version", "program_version"), "program_version");
  checkKnownKeys(file, topLevelKeys(), "");
}

int choiceOf(const ordered_json& file, const ChoiceField& field) {
  const std::string name = textOf(member(file, field.key, field.key), field.key);
  std::string list;
  for (std::size_t i = 0; i < field.count; ++i) {
    if (name == field.names[i]) return static_cast<int>(i);
    list += (i ? ", " : "") + std::string(field.names[i]);
  }
  refuse("The design file's field " + inQuotes(field.key) + " must be one of " + list + ", not " +
         inQuotes(name) + ".");
}

void readOutputs(const ordered_json& file, DesignRequest& r) {
  const auto& outputs = member(file, "outputs", "outputs");
  if (!outputs.is_object()) refuse("The design file's field \"outputs\" must be an object.");
  std::vector<std::string> known;
  for (const auto& f : kOutputFields) {
    const std::string shown = std::string("outputs.") + f.key;
    const auto& value = member(outputs, f.key, shown);
    if (!value.is_boolean()) refuse("The design file's field " + inQuotes(shown) + " must be true or false.");
    r.*f.member = value.get<bool>();
    known.emplace_back(f.key);
  }
  checkKnownKeys(outputs, known, "outputs.");
}

// A named choice's key, when the file has it: one of the list's names.
template <typename Choice>
void readNamed(const ordered_json& file, const char* key, std::span<const ChoiceName<Choice>> names,
               Choice& target) {
  if (!file.contains(key)) return;
  const std::string name = textOf(file.at(key), key);
  const auto value = valueIn(names, name);
  if (!value) {
    std::vector<std::string> list;
    for (const auto& n : names) list.emplace_back(n.name);
    refuseName(key, list, name);
  }
  target = *value;
}

DesignRequest requestOf(const ordered_json& file) {
  checkHead(file);
  DesignRequest r;
  for (const auto& f : kChoiceFields) r.*f.member = choiceOf(file, f);
  for (const auto& f : kTextFields) r.*f.member = textOf(member(file, f.key, f.key), f.key);
  if (!series::named(r.series)) refuseName("series", series::names(), r.series);
  readNamed(file, kBandFormKey, bandFormNames(), r.bandForm);
  readNamed(file, kFootprintsKey, footprintsNames(), r.footprints);
  readNamed(file, kOpAmpPackageKey, opAmpPackageNames(), r.opAmpPackage);
  for (const auto& f : kOpAmpFields)
    if (file.contains(f.key)) r.*f.member = textOf(file.at(f.key), f.key);
  readNamed(file, kSupplyKey, supplyNames(), r.supply);
  for (const auto& f : kGainFields)
    if (file.contains(f.key)) r.*f.member = textOf(file.at(f.key), f.key);
  readOutputs(file, r);
  r.tpath.clear();
  return r;
}

// "line L, column C" of a byte position (1-based, as editors count).
std::string placeOf(std::string_view text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

const char* nameAt(const char* const* names, std::size_t count, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < count ? names[index] : names[count - 1];
}

}  // namespace

const char* className(int index) { return nameAt(kClasses.data(), kClasses.size(), index); }
const char* typeName(int index) { return nameAt(kTypes.data(), kTypes.size(), index); }
const char* topologyName(int index) { return nameAt(kTopologies.data(), kTopologies.size(), index); }
// Any Bessel index beyond magnitude means delay, as the engine reads it.
const char* besselName(int index) { return nameAt(kBessel.data(), kBessel.size(), index < 0 ? 2 : index); }

std::span<const ChoiceName<BandForm>> bandFormNames() { return kBandForms; }
std::span<const ChoiceName<Footprints>> footprintsNames() { return kFootprints; }
std::span<const ChoiceName<OpAmpPackage>> opAmpPackageNames() { return kOpAmpPackages; }
std::span<const ChoiceName<SupplyKind>> supplyNames() { return kSupplies; }

const char* bandFormName(BandForm form) { return nameIn(bandFormNames(), form); }
std::optional<BandForm> bandFormNamed(std::string_view name) { return valueIn(bandFormNames(), name); }
const char* footprintsName(Footprints f) { return nameIn(footprintsNames(), f); }
std::optional<Footprints> footprintsNamed(std::string_view name) {
  return valueIn(footprintsNames(), name);
}
const char* opAmpPackageName(OpAmpPackage p) { return nameIn(opAmpPackageNames(), p); }
std::optional<OpAmpPackage> opAmpPackageNamed(std::string_view name) {
  return valueIn(opAmpPackageNames(), name);
}

std::string toText(const DesignRequest& r) {
  ordered_json file;
  file["format"] = kFormatName;
  file["format_version"] = kFormatVersion;
  file["program_version"] = KORVELIN_VERSION;
  file["class"] = className(r.fclass);
  file["type"] = typeName(r.ftype);
  file["topology"] = topologyName(r.ftopo);
  file["bessel"] = besselName(r.op);
  for (const auto& f : kTextFields) file[f.key] = r.*f.member;
  file[kBandFormKey] = bandFormName(r.bandForm);
  const DesignRequest defaults;
  if (r.footprints != defaults.footprints) file[kFootprintsKey] = footprintsName(r.footprints);
  if (r.opAmpPackage != defaults.opAmpPackage)
    file[kOpAmpPackageKey] = opAmpPackageName(r.opAmpPackage);
  if (!defaultOpAmp(r))
    for (const auto& f : kOpAmpFields) file[f.key] = r.*f.member;
  if (!defaultGainAndSupply(r)) {
    file[kSupplyKey] = nameIn(supplyNames(), r.supply);
    for (const auto& f : kGainFields) file[f.key] = r.*f.member;
  }
  ordered_json outputs = ordered_json::object();
  for (const auto& f : kOutputFields) outputs[f.key] = r.*f.member;
  file["outputs"] = outputs;
  // Texts as typed may hold any bytes: invalid UTF-8 is kept as replacement
  // characters rather than failing the save.
  return file.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

Loaded fromText(std::string_view text) {
  try {
    const auto file = ordered_json::parse(text.begin(), text.end());
    return {requestOf(file), {}};
  } catch (const nlohmann::json::parse_error& e) {
    return {std::nullopt, "The design file is not valid JSON (" + placeOf(text, e.byte) + ")."};
  } catch (const Refused& refused) {
    return {std::nullopt, refused.message};
  } catch (const std::exception& e) {
    return {std::nullopt, std::string("The design file could not be read: ") + e.what()};
  }
}

Loaded load(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return {std::nullopt, "Could not read " + path + ": " + systemReason(EISDIR)};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int error = errno;
    return {std::nullopt, "Could not read " + path + ": " + systemReason(error)};
  }
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileSize)
      return {std::nullopt, "The design file " + path + " is too large to be a design."};
  }
  if (in.bad()) return {std::nullopt, "Could not read " + path + ": " + systemReason(EIO)};
  return fromText(text);
}

std::string save(const std::string& path, const DesignRequest& request) {
  try {
    writeFileReplacing(path, toText(request));
    return {};
  } catch (const WriteFailure& failure) {
    return failure.what();
  }
}

}  // namespace korvelin::design_file
