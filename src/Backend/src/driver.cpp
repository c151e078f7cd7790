// The request driver: texts in, codes and numbers checked, design handed on.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "Backend/Backend.h"
#include "Backend/notation.h"
#include "design.h"
#include "prototypes.h"
#include "refusal_texts.h"
#include "korvelin/log.h"
#include "series/series.h"
#include "band_plan.h"
#include "opamp_design.h"

namespace korvelin {
namespace {

using refusals::kCornerOrder;
using refusals::kOddBandPass;
using refusals::kOddBandStop;
constexpr const char* kNoFormat =
    "Please choose an output format: KiCAD, KiCad 6+, LTspice, Textfile, SPICE netlist or Bill of "
    "materials";
constexpr const char* kBadName =
    "Please choose an output file name that is a plain file name: not empty, not \".\" or "
    "\"..\", without \"/\" and without control characters";
// The longest file name a design writes is its name and "-cache.lib" or
// ".kicad_sch"; every one must fit the file-name limit of 255 bytes, or a set
// would be refused half-way.
constexpr std::size_t kLongestSuffix = 10;
constexpr std::size_t kMaxFileName = 255;
constexpr const char* kLongName =
    "Please choose a shorter output file name: at most 245 bytes, so that every file's name "
    "fits in 255";
constexpr const char* kFolderLost =
    "The current folder no longer exists: please choose an output folder";

// The output name names a file in the output folder, never a path: no
// separator, no "." or "..", nothing that would split a log line or a file
// listing.
bool plainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const unsigned char c : name)
    if (c == '/' || c < 0x20 || c == 0x7f) return false;
  return true;
}

bool positiveFinite(const std::optional<double>& value) {
  return value && std::isfinite(*value) && *value > 0;
}

// A refusal and the field it is about (none: it is about no one field).
struct Refusal {
  std::string message;
  std::optional<RequestField> field;
};

// The fields this design reads must be positive and finite: a negative
// frequency or resistor would be written into the files as it is.
std::optional<Refusal> unusableField(const ConvertedRequest& r) {
  const bool band = r.fclass == "bp" || r.fclass == "bs";
  const bool ladder = r.ftopo == "lum";
  const struct {
    bool used;
    const std::optional<double>& value;
    RequestField field;
  } fields[] = {
      {!band, r.fc, RequestField::fc},
      {band, r.lcorner, RequestField::lcorner},
      {band, r.ucorner, RequestField::ucorner},
      {!ladder, r.CV, RequestField::CV},
      {ladder, r.timp, RequestField::timp},
      {r.ftype == "ch1" || r.ftype == "ell", r.rip, RequestField::rip},
      {r.ftype == "ch2" || r.ftype == "ell", r.att, RequestField::att},
  };
  for (const auto& f : fields)
    if (f.used && !positiveFinite(f.value)) return Refusal{refusals::notPositiveField(f.field), f.field};
  return std::nullopt;
}

const std::string& lookup(const std::map<int, std::string>& table, int index, const char* what) {
  const auto it = table.find(index);
  if (it == table.end())
    throw std::out_of_range(std::string("There is no ") + what + " with the index " +
                            std::to_string(index));
  return it->second;
}

constexpr const char* kBlanks = " \t\n\r\f\v";

bool blank(const std::string& text) { return text.find_first_not_of(kBlanks) == std::string::npos; }

// A gain-bandwidth left empty or typed "ideal" (in any case, blanks around
// it) asks for an ideal op-amp.
bool idealOpAmpText(const std::string& text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return true;
  const auto word = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  constexpr std::string_view kIdeal = "ideal";
  return word.size() == kIdeal.size() &&
         std::equal(word.begin(), word.end(), kIdeal.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The op-amp of the typed fields: none for an ideal one or a design without
// op-amps (`used` false: a ladder), else a one-pole op-amp of the
// gain-bandwidth (Hz) and the open-loop gain (dB, 100 when left empty). A
// text that reads as no number is refused whether or not the op-amp is
// used, as every field's is; the numbers only when it is. The refusal goes
// to `refusal`.
std::optional<OpAmp> typedOpAmp(const DesignRequest& r, bool used, std::string& refusal) {
  const bool ideal = idealOpAmpText(r.gbw);
  const std::optional<double> gbw = ideal ? std::nullopt : cEEn(r.gbw);
  const std::optional<double> aolDb = blank(r.aol) ? kDefaultOpenLoopDb : cEEn(r.aol);
  if (!ideal && !gbw)
    refusal = refusals::kGbwNotANumber;
  else if (!aolDb)
    refusal = refusals::kAolNotANumber;
  else if (ideal || !used)
    return std::nullopt;
  else if (!positiveFinite(gbw))
    refusal = refusals::kGbwNotPositive;
  else if (!positiveFinite(aolDb))
    refusal = refusals::kAolNotPositive;
  else if (*aolDb > kMaxOpenLoopDb)
    refusal = refusals::aolTooLarge(kMaxOpenLoopDb);
  else
    return OpAmp{*gbw, std::pow(10.0, *aolDb / 20)};
  return std::nullopt;
}

// An op-amp whose numbers could not have come from the fields: a request
// built without convert() is checked as the typed one is.
std::optional<std::string> unusableOpAmp(const std::optional<OpAmp>& opAmp) {
  if (!opAmp) return std::nullopt;
  if (!(std::isfinite(opAmp->gbwHz) && opAmp->gbwHz > 0)) return refusals::kGbwNotPositive;
  if (!(std::isfinite(opAmp->a0) && opAmp->a0 >= 1)) return refusals::kAolNotPositive;
  if (opAmp->a0 > std::pow(10.0, kMaxOpenLoopDb / 20)) return refusals::aolTooLarge(kMaxOpenLoopDb);
  return std::nullopt;
}

// The op-amp field a refusal of typedOpAmp or unusableOpAmp is about.
RequestField opAmpField(const std::string& refusal) {
  const bool gbw = refusal == refusals::kGbwNotANumber || refusal == refusals::kGbwNotPositive;
  return gbw ? RequestField::gbw : RequestField::aol;
}

// The gain and supply fields: a blank gain reads as 0 dB and a blank supply
// voltage as 5 V; text that is no number is refused whether or not the
// field is used, as every field's is, the numbers' range only where used.
void convertGain(const DesignRequest& r, ConvertedRequest& c) {
  c.supply = r.supply;
  c.coupling = r.coupling;
  c.gainDb = blank(r.gain) ? std::optional<double>(0.0) : cEEn(r.gain);
  c.vsupply = blank(r.vsupply) ? std::optional<double>(5.0) : cEEn(r.vsupply);
  const auto refuse = [&](std::string text, RequestField field) {
    if (c.gainRefusalField) return;
    c.gainRefusal = std::move(text);
    c.gainRefusalField = field;
  };
  if (!c.gainDb) refuse(refusals::unreadableField(RequestField::gain, r.gain), RequestField::gain);
  if (!c.vsupply)
    refuse(refusals::unreadableField(RequestField::vsupply, r.vsupply), RequestField::vsupply);
  if (c.gainDb && !(*c.gainDb >= kMinGainDb && *c.gainDb <= kMaxGainDb))
    refuse(refusals::gainOutOfRange(r.gain), RequestField::gain);
  if (c.gainDb && *c.gainDb != 0 && c.ftopo == "lum")
    refuse(refusals::ladderGain(r.gain), RequestField::gain);
  const bool single = c.supply == SupplyKind::single && c.ftopo != "lum";
  if (single && c.vsupply && !(*c.vsupply > 0 && *c.vsupply <= kMaxSupplyVolts))
    refuse(refusals::supplyOutOfRange(r.vsupply), RequestField::vsupply);
}

ConvertedRequest convert(const DesignRequest& r) {
  const auto& dict = getDict();
  ConvertedRequest c;
  c.fclass = lookup(dict.fclass, r.fclass, "filter class");
  c.ftype = lookup(dict.type, r.ftype, "filter type");
  c.ftopo = lookup(dict.topology, r.ftopo, "filter topology");
  c.op = prototypes::besselName(r.op);
  // In the window's order: the first field that gives no number is the one
  // named. The order is read as any number; the check refuses one that is
  // not whole, or too large (a text beyond a double reads as infinite).
  const struct {
    std::optional<double>& value;
    const std::string& text;
    RequestField field;
  } fields[] = {
      {c.order, r.order, RequestField::order},     {c.fc, r.fc, RequestField::fc},
      {c.pAtt, r.fs, RequestField::fs},            {c.att, r.att, RequestField::att},
      {c.rip, r.rip, RequestField::rip},           {c.CV, r.CV, RequestField::CV},
      {c.lcorner, r.lcorner, RequestField::lcorner}, {c.ucorner, r.ucorner, RequestField::ucorner},
      {c.timp, r.timp, RequestField::timp},
  };
  for (const auto& f : fields) {
    f.value = cEEn(f.text);
    if (f.value || c.unreadableField) continue;
    c.unreadable = refusals::typedFieldRefusal(f.field, f.text);
    c.unreadableField = f.field;
  }
  c.tname = r.tname;
  c.kicad = r.kicad;
  c.spice = r.spice;
  c.ptxt = r.ptxt;
  c.netlist = r.netlist;
  c.kicadSch = r.kicadSch;
  c.bom = r.bom;
  c.series = r.series;
  c.bandForm = r.bandForm;
  c.footprints = r.footprints;
  c.opAmpPackage = r.opAmpPackage;
  c.opAmp = typedOpAmp(r, c.ftopo != "lum", c.opAmpRefusal);
  convertGain(r, c);
  c.tpath = r.tpath;
  if (c.tpath.empty()) {
    // The current folder, resolved now: the files must not land in "/".
    std::error_code ec;
    c.tpath = std::filesystem::current_path(ec).string();
    c.folderLost = ec || c.tpath.empty();
  }
  return c;
}

std::string unknownSeries() {
  std::string list;
  for (const auto& name : series::names()) list += (list.empty() ? "" : ", ") + name;
  return "Please choose a series of standard values: " + list;
}

// The values in the window's order, index for index with RequestField.
std::array<const std::optional<double>*, 9> numberFields(const ConvertedRequest& r) {
  return {&r.order, &r.fc, &r.pAtt, &r.att, &r.rip, &r.CV, &r.lcorner, &r.ucorner, &r.timp};
}

bool anyAbsent(const ConvertedRequest& r) {
  const auto fields = numberFields(r);
  return std::any_of(fields.begin(), fields.end(), [](const auto* f) { return !f->has_value(); });
}

// The refusal of the first field without a value: the one convert() named,
// else (a request built by hand) the first absent one, as empty.
std::optional<Refusal> absentField(const ConvertedRequest& r) {
  if (r.unreadableField) return Refusal{r.unreadable, r.unreadableField};
  const auto fields = numberFields(r);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (fields[i]->has_value()) continue;
    const auto field = static_cast<RequestField>(i);
    return Refusal{r.unreadable.empty() ? refusals::emptyField(field) : r.unreadable, field};
  }
  return std::nullopt;
}

// Every refusal of a request in the order the user meets them: its fields'
// values, the design, the op-amp, then what writing the files needs (the
// output format only when they are to be written).
std::optional<Refusal> refusalOf(const ConvertedRequest& r, bool writing) {
  if (const auto absent = absentField(r)) return absent;
  const double order = *r.order;
  if (order < 1) return Refusal{refusals::orderBelowOne(), RequestField::order};
  const int limit = r.ftype == "leg" ? kMaxLegendreOrder : kMaxOrder;
  if (order > limit) return Refusal{refusals::orderTooLarge(limit), RequestField::order};
  if (order != std::floor(order)) return Refusal{refusals::kFractionalOrder, RequestField::order};
  // Active band designs pair a lowpass and a highpass section per pole
  // pair; a band ladder transforms every element, so any order will do.
  const bool oddActive = static_cast<long>(order) % 2 != 0 && r.ftopo != "lum" &&
                         r.bandForm == BandForm::halves;
  if (oddActive && r.fclass == "bp") return Refusal{kOddBandPass, RequestField::order};
  if (oddActive && r.fclass == "bs") return Refusal{kOddBandStop, RequestField::order};
  if (auto field = unusableField(r)) return field;
  if (*r.lcorner > *r.ucorner) return Refusal{kCornerOrder, RequestField::lcorner};
  if (!r.opAmpRefusal.empty()) return Refusal{r.opAmpRefusal, opAmpField(r.opAmpRefusal)};
  if (const auto refusal = unusableOpAmp(r.opAmp)) return Refusal{*refusal, opAmpField(*refusal)};
  if (r.gainRefusalField) return Refusal{r.gainRefusal, r.gainRefusalField};
  if (writing && !r.kicad && !r.spice && !r.ptxt && !r.netlist && !r.kicadSch && !r.bom)
    return Refusal{kNoFormat, std::nullopt};
  if (!plainFileName(r.tname)) return Refusal{kBadName, RequestField::tname};
  if (r.tname.size() + kLongestSuffix > kMaxFileName) return Refusal{kLongName, RequestField::tname};
  if (r.folderLost) return Refusal{kFolderLost, std::nullopt};
  if (!series::named(r.series)) return Refusal{unknownSeries(), std::nullopt};
  return std::nullopt;
}

}  // namespace

std::optional<OpAmp> requestOpAmp(const DesignRequest& request) {
  std::string refusal;
  return typedOpAmp(request, true, refusal);
}

const CodeTables& getDict() {
  static const CodeTables tables{
      {{0, "but"}, {1, "bes"}, {2, "ch1"}, {3, "ch2"}, {4, "ell"}, {5, "leg"}},
      {{0, "sk"}, {1, "mfb"}, {2, "lum"}},
      {{0, "lp"}, {1, "hp"}, {2, "bp"}, {3, "bs"}},
  };
  return tables;
}

StatusPair sanitycheck(const ConvertedRequest& r) {
  try {
    if (const auto refusal = refusalOf(r, true)) return {-1, refusal->message};
    return {1, ""};
  } catch (const std::exception& e) {
    log::critical("Failed in sanitycheck", e.what());
    return {-1, std::string("Failed in sanitycheck: \n") + e.what()};
  }
}

namespace {

DesignOutcome handle(const DesignRequest& request, bool write, const DeviationCheck& deviationOf = {},
                     const ReportNote& noteOf = {}) {
  try {
    const ConvertedRequest converted = convert(request);
    if (const auto refusal = refusalOf(converted, write)) {
      return {{-1, refusal->message}, {}, {}, {}, {}, {}, refusal->field};
    }
    TableCheck check;
    if (deviationOf) check = [&](const TextTable& table) { return deviationOf(request, table); };
    TableNote note;
    if (noteOf) note = [&](const TextTable& table) { return noteOf(request, table); };
    return runDesign(converted, write, check, note);
  } catch (const std::exception& e) {
    // Warnings gathered so far are dropped: the failure is the answer.
    log::critical("Failed in the main Backend Function", e.what());
    std::cout << e.what() << "\nFailed in the main Backend Function" << std::endl;
    return {{-1, e.what()}, {}, {}, {}, {}, {}, {}};
  }
}

}  // namespace

StatusPair netlists(const DesignRequest& request) { return handle(request, true).answer; }

std::vector<BandStage> bandStages(const DesignRequest& request) {
  try {
    const ConvertedRequest r = convert(request);
    if (anyAbsent(r) || unusableField(r) || !activeBand(r) || !(*r.ucorner > *r.lcorner))
      return {};
    const double order = *r.order;
    const int limit = r.ftype == "leg" ? kMaxLegendreOrder : kMaxOrder;
    if (!(order >= 1 && order <= limit && order == std::floor(order))) return {};
    const auto poles = designPoles(r, static_cast<int>(order));
    if (!poles) return {};
    // As the design chooses them, the op-amp's part included.
    auto plan = sectionPlan(r, *poles);
    if (plan) sectionStagesForOpAmp(r, *plan);
    return plan ? plan->stages : std::vector<BandStage>{};
  } catch (const std::exception& e) {
    log::critical("Failed in bandStages", e.what());
    return {};
  }
}

DesignOutcome designValues(const DesignRequest& request) { return handle(request, false); }

DesignOutcome designWith(const DesignRequest& request, bool write, const DeviationCheck& check) {
  return handle(request, write, check);
}

DesignOutcome designWith(const DesignRequest& request, bool write, const DeviationCheck& check,
                         const ReportNote& note) {
  return handle(request, write, check, note);
}

}  // namespace korvelin
