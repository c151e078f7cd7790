// Wire, junction and net-label records: the KiCad ones here, the LTspice ones
// handed to the LTspice record writer; and the number-list formatting.
#include <array>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "createSchematics/detail/kicad_records.h"
#include "createSchematics/detail/spice_records.h"
#include "korvelin/log.h"

namespace korvelin {
namespace {

// One KiCad record form: the text before the coordinates, the text after
// them, whether the net name follows on a line of its own, and how many
// coordinates the element holds.
struct RecordForm {
  std::string_view etype;
  std::string_view before;
  std::string_view after;
  bool netLine;
  std::size_t coords;
};

constexpr std::array<RecordForm, 3> kKicadForms = {{
    {"wire", "Wire Wire Line\n  ", "\n", false, 4},
    {"junction", "Connection ~ ", "\n", false, 2},
    {"label", "Text Label ", " 0    50   ~ 0\n", true, 2},
}};

const RecordForm* kicadForm(const std::string& etype) {
  for (const auto& form : kKicadForms)
    if (form.etype == etype) return &form;
  return nullptr;
}

std::string record(const SheetElement& element, const RecordForm& form) {
  if (element.coords.size() != form.coords)
    throw std::invalid_argument("a " + std::string(form.etype) + " needs " +
                                std::to_string(form.coords) + " coordinates, not " +
                                std::to_string(element.coords.size()));
  const auto numbers = strip_list_string(element.coords);
  if (!numbers) throw std::runtime_error("the coordinates could not be written");
  std::string text = std::string(form.before) + *numbers + std::string(form.after);
  if (form.netLine) text += element.net + "\n";
  return text;
}

}  // namespace

std::optional<std::string> strip_list_string(const std::vector<int>& element) {
  try {
    std::string text;
    for (const int number : element) text += (text.empty() ? "" : " ") + std::to_string(number);
    return text;
  } catch (...) {
    log::critical("strip_list_string");
    return std::nullopt;
  }
}

std::optional<std::string> strip_list_string(const std::string& element) {
  try {
    std::string text;
    for (const char c : element)
      if (c != '[' && c != ']' && c != ',') text += c;
    return text;
  } catch (...) {
    log::critical("strip_list_string");
    return std::nullopt;
  }
}

std::optional<std::string> draw_wireelement(const SheetElement& element, const std::string& etype,
                                            const std::string& app) {
  if (app == "spice") return spice_wireelement(element.coords, element.net, etype);
  if (app != "eeschema") {
    std::cout << "unknown App\n";
    return std::string();
  }
  const RecordForm* form = kicadForm(etype);
  if (!form) {
    std::cout << "unknown Element " << etype << "\n";
    return std::string();
  }
  try {
    return record(element, *form);
  } catch (const std::exception& failure) {
    log::critical("strip_list_string", failure.what());
  } catch (...) {
    log::critical("strip_list_string", "an unknown failure");
  }
  return std::nullopt;
}

}  // namespace korvelin
