// The placed symbols of a legacy schematic with its cache library, and the
// pins behind each reference of either format.
#include "placed_symbols.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "Backend/Backend.h"

namespace korvelin::testing::kicad {
namespace {

const char* const kStandardFields[] = {"Reference", "Value", "Footprint", "Datasheet"};

// A quoted field text at the reader's place, its escapes undone.
std::string quotedText(std::istringstream& in) {
  in >> std::ws;
  if (in.get() != '"') throw std::runtime_error("a field without its quoted text");
  std::string text;
  for (int c = in.get(); c != '"'; c = in.get()) {
    if (c == EOF) throw std::runtime_error("a field text without its closing quote");
    if (c == '\\') c = in.get();
    text += static_cast<char>(c);
  }
  return text;
}

// "F <n> "<text>" <orientation> <x> <y> <size> <flags> <h> <v>[ "<name>"]"
void readField(const std::string& line, PlacedSymbol& placed) {
  std::istringstream in(line.substr(2));
  int number = -1;
  in >> number;
  const std::string text = quotedText(in);
  std::string orientation, x, y, size, flags, h, v;
  if (!(in >> orientation >> x >> y >> size >> flags >> h >> v))
    throw std::runtime_error("a field without its place: " + line);
  in >> std::ws;
  std::string name;
  if (number >= 0 && number < 4) name = kStandardFields[number];
  else if (in.peek() == '"') name = quotedText(in);
  if (name.empty()) throw std::runtime_error("a field without its name: " + line);
  placed.fields[name] = text;
  if (!flags.empty() && flags.back() == '1') placed.hiddenFields.insert(name);
}

// The cache library's symbols are named "<library>_<name>", a sheet's "<library>:<name>".
std::string cacheName(std::string libId) {
  const auto colon = libId.find(':');
  if (colon != std::string::npos) libId[colon] = '_';
  return libId;
}

}  // namespace

PlacedSheet readPlacedLegacy(const std::string& schematic, const std::string& cacheLibrary) {
  PlacedSheet sheet;
  std::map<std::string, UnitPins> cached;  // cache name -> pins
  std::istringstream cache(cacheLibrary);
  std::string current;
  for (std::string line; std::getline(cache, line);) {
    std::istringstream in(line);
    std::string head;
    in >> head;
    if (head == "DEF") in >> current;
    if (head == "ENDDEF") current.clear();
    if (head != "X") continue;
    std::string name, number, skip;
    int unit = -1;
    in >> name >> number;
    for (int i = 0; i < 6; ++i) in >> skip;  // position, length, orientation, text sizes
    if (current.empty() || !(in >> unit)) throw std::runtime_error("a pin outside a symbol: " + line);
    cached[current][unit].insert(number);
  }
  std::istringstream in(schematic);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "$Comp") {
      inside = true;
      sheet.symbols.emplace_back();
    } else if (line == "$EndComp") {
      inside = false;
    } else if (inside && line.starts_with("L ")) {
      std::istringstream(line.substr(2)) >> sheet.symbols.back().libId;
    } else if (inside && line.starts_with("U ")) {
      std::istringstream(line.substr(2)) >> sheet.symbols.back().unit;
    } else if (inside && line.starts_with("F ")) {
      readField(line, sheet.symbols.back());
    }
  }
  for (auto& placed : sheet.symbols) {
    placed.reference = placed.fields["Reference"];
    const auto pins = cached.find(cacheName(placed.libId));
    if (pins != cached.end()) sheet.libraryPins[placed.libId] = pins->second;
  }
  return sheet;
}

PlacedSheet designedSheet(DesignRequest r, const std::string& folder, bool legacy) {
  r.tname = "F";
  r.tpath = folder;
  r.kicad = legacy;
  r.kicadSch = !legacy;
  r.spice = r.ptxt = r.netlist = r.bom = false;
  const auto answer = korvelin::netlists(r);
  if (answer.code != 0 && answer.message.rfind("[Warning]", 0) != 0)
    throw std::runtime_error("the design was not written: " + answer.message);
  const auto read = [&](const char* name) {
    std::ifstream in(folder + "/" + name, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("no file ") + name);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  return legacy ? readPlacedLegacy(read("F.sch"), read("F-cache.lib"))
                : readPlacedSexpr(read("F.kicad_sch"));
}

std::map<std::string, std::set<std::string>> pinsByReference(const PlacedSheet& sheet) {
  std::map<std::string, std::set<std::string>> pins;
  std::map<std::string, std::string> symbolOf;  // reference -> lib id
  for (const auto& placed : sheet.symbols) {
    const auto [known, fresh] = symbolOf.emplace(placed.reference, placed.libId);
    if (!fresh && known->second != placed.libId)
      throw std::runtime_error(placed.reference + " is placed as " + known->second + " and as " +
                               placed.libId);
    const auto library = sheet.libraryPins.find(placed.libId);
    if (library == sheet.libraryPins.end())
      throw std::runtime_error("the sheet holds no library symbol " + placed.libId);
    auto& set = pins[placed.reference];
    for (const int unit : {0, placed.unit}) {
      const auto unitPins = library->second.find(unit);
      if (unitPins != library->second.end()) set.insert(unitPins->second.begin(), unitPins->second.end());
    }
  }
  return pins;
}

}  // namespace korvelin::testing::kicad
