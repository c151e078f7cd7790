#include "report_tables.h"

#include <map>
#include <stdexcept>

namespace korvelin {
namespace {

const std::map<std::string, std::string> kDisplayNames{
    {"but", "Butterworth"},  {"bes", "Bessel"},    {"ch1", "Chebychev I"},
    {"ch2", "Chebychev II"}, {"leg", "Legendre"},  {"ell", "Elliptic"},
    {"lp", "Lowpass"},       {"hp", "Highpass"},   {"bp", "Band-pass"},
    {"bs", "Band-stop"},     {"sk", "Sallen-Key"}, {"mfb", "Multiple feedback"},
    {"lum", "Cauer"},
};

}  // namespace

const std::string& displayName(const std::string& code) {
  const auto it = kDisplayNames.find(code);
  if (it == kDisplayNames.end()) throw std::out_of_range("no display name for '" + code + "'");
  return it->second;
}

}  // namespace korvelin
