// The request driver: texts in, codes and numbers checked, design handed on.
#include <algorithm>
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

constexpr const char* kFillOut = "Please fill out all Entry fields.\n";
constexpr const char* kOrderTooSmall = "Please choose a order grater than 0";
using refusals::kCornerOrder;
using refusals::kOddBandPass;
using refusals::kOddBandStop;
constexpr const char* kNoFormat = "Please choose a output format";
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

std::string positiveField(const char* field) { return refusals::notPositive(field); }

bool positiveFinite(const std::optional<double>& value) {
  return value && std::isfinite(*value) && *value > 0;
}

// The fields this design reads must be positive and finite: a negative
// frequency or resistor would be written into the files as it is.
std::optional<std::string> unusableField(const ConvertedRequest& r) {
  const bool band = r.fclass == "bp" || r.fclass == "bs";
  const bool ladder = r.ftopo == "lum";
  const struct {
    bool used;
    const std::optional<double>& value;
    const char* name;
  } fields[] = {
      {!band, r.fc, "cutoff frequency"},
      {band, r.lcorner, "lower corner frequency"},
      {band, r.ucorner, "upper corner frequency"},
      {!ladder, r.CV, "resistor value"},
      {ladder, r.timp, "target impedance"},
      {r.ftype == "ch1" || r.ftype == "ell", r.rip, "pass-band ripple"},
      {r.ftype == "ch2" || r.ftype == "ell", r.att, "stop-band attenuation"},
  };
  for (const auto& f : fields)
    if (f.used && !positiveFinite(f.value)) return positiveField(f.name);
  return std::nullopt;
}

const std::string& lookup(const std::map<int, std::string>& table, int index, const char* what) {
  const auto it = table.find(index);
  if (it == table.end())
    throw std::out_of_range(std::string("There is no ") + what + " with the index " +
                            std::to_string(index));
  return it->second;
}

// The order as typed; an unreadable text fails here. A fractional order is
// refused by the check, as the estimates refuse it.
double typedOrder(const std::string& text) {
  const auto number = cEEn(text);
  if (!number) throw std::invalid_argument("The filter order is not a number");
  if (!std::isfinite(*number))
    throw std::invalid_argument("The filter order is too large to be a whole number");
  return *number;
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

ConvertedRequest convert(const DesignRequest& r) {
  const auto& dict = getDict();
  ConvertedRequest c;
  c.fclass = lookup(dict.fclass, r.fclass, "filter class");
  c.ftype = lookup(dict.type, r.ftype, "filter type");
  c.ftopo = lookup(dict.topology, r.ftopo, "filter topology");
  c.op = prototypes::besselName(r.op);
  const struct {
    std::optional<double>& value;
    const std::string& text;
    const char* name;
  } fields[] = {
      {c.fc, r.fc, "cutoff frequency"},
      {c.CV, r.CV, "resistor value"},
      {c.lcorner, r.lcorner, "lower corner frequency"},
      {c.ucorner, r.ucorner, "upper corner frequency"},
      {c.att, r.att, "stop-band attenuation"},
      {c.pAtt, r.fs, "stop-band frequency"},
      {c.rip, r.rip, "pass-band ripple"},
      {c.timp, r.timp, "target impedance"},
  };
  for (const auto& f : fields) {
    f.value = cEEn(f.text);
    // An empty field is one not filled out; typed text that reads as no
    // number is named, so the user knows which field to mend.
    if (!f.value && !blank(f.text) && c.unreadable.empty()) c.unreadable = refusals::notANumber(f.name);
  }
  c.order = typedOrder(r.order);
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

bool anyAbsent(const ConvertedRequest& r) {
  for (const auto* field : {&r.order, &r.fc, &r.pAtt, &r.att, &r.rip, &r.CV, &r.lcorner,
                            &r.ucorner, &r.timp})
    if (!field->has_value()) return true;
  return false;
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
    if (anyAbsent(r)) return {-1, r.unreadable.empty() ? kFillOut : r.unreadable};
    const double order = *r.order;
    if (order < 1) return {-1, kOrderTooSmall};
    const int limit = r.ftype == "leg" ? kMaxLegendreOrder : kMaxOrder;
    if (order > limit) return {-1, refusals::orderTooLarge(limit)};
    if (order != std::floor(order)) return {-1, refusals::kFractionalOrder};
    // Active band designs pair a lowpass and a highpass section per pole
    // pair; a band ladder transforms every element, so any order will do.
    const bool oddActive = static_cast<long>(order) % 2 != 0 && r.ftopo != "lum" &&
                           r.bandForm == BandForm::halves;
    if (oddActive && r.fclass == "bp") return {-1, kOddBandPass};
    if (oddActive && r.fclass == "bs") return {-1, kOddBandStop};
    if (const auto field = unusableField(r)) return {-1, *field};
    if (*r.lcorner > *r.ucorner) return {-1, kCornerOrder};
    if (!r.opAmpRefusal.empty()) return {-1, r.opAmpRefusal};
    if (const auto refusal = unusableOpAmp(r.opAmp)) return {-1, *refusal};
    if (!r.kicad && !r.spice && !r.ptxt && !r.netlist && !r.kicadSch && !r.bom)
      return {-1, kNoFormat};
    if (!plainFileName(r.tname)) return {-1, kBadName};
    if (r.tname.size() + kLongestSuffix > kMaxFileName) return {-1, kLongName};
    if (r.folderLost) return {-1, kFolderLost};
    if (!series::named(r.series)) return {-1, unknownSeries()};
    return {1, ""};
  } catch (const std::exception& e) {
    log::critical("Failed in sanitycheck", e.what());
    return {-1, std::string("Failed in sanitycheck: \n") + e.what()};
  }
}

namespace {

DesignOutcome handle(const DesignRequest& request, bool write, const DeviationCheck& deviationOf = {}) {
  try {
    const ConvertedRequest converted = convert(request);
    const StatusPair check = sanitycheck(converted);
    if (check.code != 1) return {{-1, check.message}, {}, {}, {}, {}, {}};
    if (!deviationOf) return runDesign(converted, write);
    return runDesign(converted, write,
                     [&](const TextTable& table) { return deviationOf(request, table); });
  } catch (const std::exception& e) {
    // Warnings gathered so far are dropped: the failure is the answer.
    log::critical("Failed in the main Backend Function", e.what());
    std::cout << e.what() << "\nFailed in the main Backend Function" << std::endl;
    return {{-1, e.what()}, {}, {}, {}, {}, {}};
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

}  // namespace korvelin
