// The E-series tables of IEC 60063, one decade each, typed from the
// published standard. E6, E12 and E24 carry two significant figures (with the
// historical members 2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7 and 8.2 of E24 off the
// rounded geometric sequence); E48 and E96 three.
#include <array>
#include <cctype>
#include <cmath>

#include "series/series.h"

namespace korvelin::series {
namespace {

constexpr std::array<int, 6> kE6{10, 15, 22, 33, 47, 68};
constexpr std::array<int, 12> kE12{10, 12, 15, 18, 22, 27, 33, 39, 47, 56, 68, 82};
constexpr std::array<int, 24> kE24{10, 11, 12, 13, 15, 16, 18, 20, 22, 24, 27, 30,
                                   33, 36, 39, 43, 47, 51, 56, 62, 68, 75, 82, 91};
constexpr std::array<int, 48> kE48{100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169,
                                   178, 187, 196, 205, 215, 226, 237, 249, 261, 274, 287, 301,
                                   316, 332, 348, 365, 383, 402, 422, 442, 464, 487, 511, 536,
                                   562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953};
constexpr std::array<int, 96> kE96{
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976};

// Each series with its name and the tolerance its parts are usually made to
// (the one it was made for: neighbours lie about twice the tolerance apart).
struct Entry {
  Series series;
  const char* name;
  const char* tolerance;
};
constexpr Entry kEntries[] = {{Series::exact, "exact", ""}, {Series::E6, "E6", "20%"},
                              {Series::E12, "E12", "10%"},  {Series::E24, "E24", "5%"},
                              {Series::E48, "E48", "2%"},   {Series::E96, "E96", "1%"}};

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

const std::vector<std::string>& names() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> list;
    for (const auto& e : kEntries) list.emplace_back(e.name);
    return list;
  }();
  return all;
}

std::optional<Series> named(std::string_view name) {
  for (const auto& e : kEntries)
    if (sameName(name, e.name)) return e.series;
  return std::nullopt;
}

std::string nameOf(Series s) {
  for (const auto& e : kEntries)
    if (e.series == s) return e.name;
  return "exact";
}

std::string toleranceOf(Series s) {
  for (const auto& e : kEntries)
    if (e.series == s) return e.tolerance;
  return "";
}

std::span<const int> decade(Series s) {
  switch (s) {
    case Series::E6: return kE6;
    case Series::E12: return kE12;
    case Series::E24: return kE24;
    case Series::E48: return kE48;
    case Series::E96: return kE96;
    case Series::exact: break;
  }
  return {};
}

}  // namespace korvelin::series
