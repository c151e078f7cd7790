#include <algorithm>
#include <cctype>
#include <cmath>

#include "Backend/Backend.h"
#include "Backend/notation.h"

namespace korvelin {
namespace {

std::string trimmedLower(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\n\r\f\v");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\n\r\f\v");
  std::string t = text.substr(first, last - first + 1);
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}

}  // namespace

std::optional<OpAmp> requestOpAmp(const DesignRequest& request) {
  const std::string gbw = trimmedLower(request.gbw);
  if (gbw.empty() || gbw == "ideal") return std::nullopt;
  const auto hz = cEEn(request.gbw);
  const auto db = trimmedLower(request.aol).empty() ? std::optional<double>(100.0) : cEEn(request.aol);
  if (!hz || !(*hz > 0) || !std::isfinite(*hz)) return std::nullopt;
  if (!db || !(*db > 0) || *db > 200) return std::nullopt;
  return OpAmp{*hz, std::pow(10.0, *db / 20)};
}

}  // namespace korvelin
