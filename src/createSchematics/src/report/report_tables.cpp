#include "report_tables.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace korvelin {
namespace {

const std::map<std::string, std::string> kDisplayNames{
    {"but", "Butterworth"},  {"bes", "Bessel"},    {"ch1", "Chebychev I"},
    {"ch2", "Chebychev II"}, {"leg", "Legendre"},  {"ell", "Elliptic"},
    {"lp", "Lowpass"},       {"hp", "Highpass"},   {"bp", "Band-pass"},
    {"bs", "Band-stop"},     {"sk", "Sallen-Key"}, {"mfb", "Multiple feedback"},
    {"lum", "Cauer"},
};

// (class, topology) -> (labels of ordinary blocks, labels of a highpass half).
// The labels follow the value order of the stage lists: a lowpass stage lists
// its resistors first, a highpass stage its capacitors; band-pass and
// band-stop designs list their lowpass stages, then their highpass stages
// (a band-stop's summing stage has labels of its own). A ladder alternates
// the two letters of its list; a band ladder's list names the two parts of
// each of its arms.
const std::map<std::pair<std::string, std::string>, std::pair<Labels, Labels>> kBlockLabels{
    {{"lp", "sk"}, {{"R1", "R2", "C1", "C2"}, {}}},
    {{"lp", "mfb"}, {{"R1", "R2", "C1", "C2", "R3"}, {}}},
    {{"hp", "sk"}, {{"C1", "C2", "R1", "R2"}, {}}},
    {{"hp", "mfb"}, {{"C1", "C2", "R1", "R2", "C3"}, {}}},
    {{"bp", "sk"}, {{"R1", "R2", "C1", "C2"}, {"C1", "C2", "R1", "R2"}}},
    {{"bp", "mfb"}, {{"R1", "R2", "C1", "C2", "R3"}, {"C1", "C2", "R1", "R2", "C3"}}},
    {{"bs", "sk"}, {{"R1", "R2", "C1", "C2"}, {"C1", "C2", "R1", "R2"}}},
    {{"bs", "mfb"}, {{"R1", "R2", "C1", "C2", "R3"}, {"C1", "C2", "R1", "R2", "C3"}}},
    {{"lp", "lum"}, {{"C", "L"}, {}}},
    {{"hp", "lum"}, {{"L", "C"}, {}}},
    {{"bp", "lum"}, {{"C", "L"}, {}}},
    {{"bs", "lum"}, {{"C", "L"}, {}}},
};

}  // namespace

const std::string& displayName(const std::string& code) {
  const auto it = kDisplayNames.find(code);
  if (it == kDisplayNames.end()) throw std::out_of_range("no display name for '" + code + "'");
  return it->second;
}

const Labels& notchLabels() {
  static const Labels labels{"Cf", "C1", "Rq", "Ra", "Rb", "Rm", "R2", "C2", "R3"};
  return labels;
}

LabelLists labelLists(const std::string& fclass, const std::string& arch) {
  const auto it = kBlockLabels.find({fclass, arch});
  if (it == kBlockLabels.end())
    throw std::out_of_range("no value labels for '" + fclass + "' and '" + arch + "'");
  const bool ladder = arch == "lum";
  return {it->second.first, it->second.second, ladder ? Labels{"C", "L"} : Labels{"R", "C"},
          ladder ? Labels{"L", "C"} : Labels{"C", "R"}};
}

}  // namespace korvelin
