#include "output_format.h"

#include <stdexcept>
#include <string_view>

namespace korvelin {
namespace {

constexpr std::string_view kMicroSign = "\u00B5";  // UTF-8, two bytes

std::string replaceMicroSigns(std::string text) {
  for (auto at = text.find(kMicroSign); at != std::string::npos; at = text.find(kMicroSign, at + 1))
    text.replace(at, kMicroSign.size(), "u");
  return text;
}

}  // namespace

std::string suffixFor(const std::string& app) {
  if (app == "eeschema") return ".sch";
  if (app == "spice") return ".asc";
  if (app == "ptxt") return ".txt";
  if (app == "netlist") return ".cir";
  if (app == "kicad_sch") return ".kicad_sch";
  if (app == "bom") return "-bom.csv";
  throw std::invalid_argument("unknown output format '" + app + "'");
}

std::string closeText(const std::string& app, std::string text) {
  if (app == "eeschema") return text + "$EndSCHEMATC";
  if (app == "spice") return replaceMicroSigns(std::move(text));
  return text;
}

}  // namespace korvelin
