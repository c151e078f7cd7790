// LTspice record lines for components, wires and net labels.
#include "createSchematics/detail/spice_records.h"

#include <array>
#include <sstream>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "korvelin/log.h"

namespace korvelin {
namespace {

// A two-pin part: its symbol and the WINDOW lines that put its instance name
// (attribute 0) and value (attribute 3) beside it when it lies turned.
struct TwoPinSymbol {
  char letter;
  std::string_view symbol;
  std::string_view turnedWindows;
};

// Looked up by the designator's first letter; a letter missing from this table gives no symbol.
constexpr std::array<TwoPinSymbol, 3> kTwoPinSymbols{{
    {'R', "res", "WINDOW 0 0 56 VBottom 2\nWINDOW 3 32 56 VTop 2\n"},
    {'C', "cap", "WINDOW 0 0 32 VBottom 2\nWINDOW 3 32 32 VTop 2\n"},
    {'L', "ind", "WINDOW 0 5 56 VBottom 2\nWINDOW 3 32 56 VTop 2\n"},
}};

// Formats a coordinate pair as "x y", the form every LTspice record here uses.
std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// The op-amp symbols: LTspice's universal op-amp with its own model, and its
// generic five-pin op-amp, an instance of the subcircuit its value names.
// The generic symbol's anchor lies 64 above the point where the universal
// one has its anchor and both have their pins.
constexpr std::string_view kUniversalOpAmp = "Opamps\\UniversalOpamp2";
constexpr std::string_view kGenericOpAmp = "Opamps\\opamp2";
constexpr int kGenericOpAmpAnchorAbove = 64;

// Rotation flag 0 draws the part turned (R90) and adds the windows that move its texts beside it.
// Any other flag draws it upright (R0) with the symbol's own windows.
std::string twoPin(const TwoPinSymbol& part, const std::string& name, const std::string& value,
                   int x, int y, int r) {
  const bool turned = r == 0;
  std::string text = "SYMBOL " + std::string(part.symbol) + " " + at(x, y) +
                     (turned ? " R90\n" : " R0\n");
  if (turned) text += part.turnedWindows;
  return text + "SYMATTR InstName " + name + "\nSYMATTR Value " + value + "\n";
}

std::string componentRecord(const std::string& name, const std::string& value, int x, int y,
                            int r) {
  // The first letter decides the record, so an empty name cannot be dispatched.
  if (name.empty()) throw std::invalid_argument("a component without a name");
  const char letter = name.front();
  // The op-amp record carries no Value line; withSpiceOpAmpModel relies on its InstName line
  // coming straight after the SYMBOL line.
  if (letter == 'U')
    return "SYMBOL " + std::string(kUniversalOpAmp) + " " + at(x, y) + " R0\nSYMATTR InstName " +
           name + "\n";
  // A ground is a FLAG on net 0; its name and value are not written.
  if (letter == 'P') return "FLAG " + at(x, y) + " 0\n";
  for (const auto& part : kTwoPinSymbols)
    if (part.letter == letter) return twoPin(part, name, value, x, y, r);
  // An unknown letter gives an empty record, not a failure, so callers get an empty string rather
  // than nullopt.
  return {};
}

void requireCount(const std::vector<int>& coords, std::size_t count, const std::string& etype) {
  if (coords.size() != count)
    throw std::invalid_argument("a " + etype + " needs " + std::to_string(count) +
                                " coordinates, not " + std::to_string(coords.size()));
}

// A wire needs four coordinates and a label needs two plus its net name. A junction writes
// nothing, and an unknown type is reported on standard output and also writes nothing.
std::string elementRecord(const std::vector<int>& coords, const std::string& net,
                          const std::string& etype) {
  if (etype == "wire") {
    requireCount(coords, 4, etype);
    return "WIRE " + at(coords[0], coords[1]) + " " + at(coords[2], coords[3]) + "\n";
  }
  if (etype == "label") {
    requireCount(coords, 2, etype);
    return "FLAG " + at(coords[0], coords[1]) + " " + net + "\n";
  }
  if (etype == "junction") return {};
  std::cout << "unknown Element " << etype << std::endl;
  return {};
}

}  // namespace

// Exceptions become a logged nullopt, which callers must check.
std::optional<std::string> create_spice_component(const std::string& name,
                                                  const std::string& value, int x, int y, int r) {
  try {
    return componentRecord(name, value, x, y, r);
  } catch (const std::exception& failure) {
    log::critical("failed in create_spice_component", failure.what());
  } catch (...) {
    log::critical("failed in create_spice_component");
  }
  return std::nullopt;
}

std::optional<std::string> spice_wireelement(const std::vector<int>& coords,
                                             const std::string& net, const std::string& etype) {
  try {
    return elementRecord(coords, net, etype);
  } catch (const std::exception& failure) {
    log::critical("strip_list_string", failure.what());
  } catch (...) {
    log::critical("strip_list_string");
  }
  return std::nullopt;
}

// Each universal op-amp SYMBOL line becomes a generic op-amp 64 higher, so (352, 112) becomes
// (352, 48). Its following InstName line then gets a Value line naming `model`. The `named` flag
// marks that an InstName line is still due.
std::string withSpiceOpAmpModel(const std::string& sheet, const std::string& model,
                                std::size_t opAmps) {
  const std::string symbol = "SYMBOL " + std::string(kUniversalOpAmp) + " ";
  std::istringstream in(sheet);
  std::string text;
  std::size_t found = 0;
  bool named = true;  // the last op-amp has its instance name
  for (std::string line; std::getline(in, line);) {
    if (!named) {
      if (!line.starts_with("SYMATTR InstName "))
        throw std::logic_error("an op-amp without its instance name");
      text += line + "\nSYMATTR Value " + model + "\n";
      named = true;
      continue;
    }
    if (line.starts_with(symbol)) {
      std::istringstream place(line.substr(symbol.size()));
      int x = 0, y = 0;
      std::string rotation;
      // Only upright records are accepted, since the anchor shift holds just for R0.
      if (!(place >> x >> y >> rotation) || rotation != "R0")
        throw std::logic_error("an op-amp record that is not upright: " + line);
      text += "SYMBOL " + std::string(kGenericOpAmp) + " " + at(x, y - kGenericOpAmpAnchorAbove) +
              " R0\n";
      named = false;
      ++found;
      continue;
    }
    text += line;
    // getline drops each newline. Restoring it except at end of input keeps the sheet's trailing
    // newline, or its lack of one.
    if (!in.eof()) text += '\n';
  }
  // `!named` also catches a sheet whose last op-amp record has no InstName line after it.
  if (!named || found != opAmps)
    throw std::logic_error("the sheet has " + std::to_string(found) + " op-amps, not " +
                           std::to_string(opAmps));
  return text;
}

// Newlines in the text become a literal backslash-n, so the directive stays on one TEXT line; the
// "!" makes LTspice treat the text as a SPICE directive.
std::string spiceDirective(int x, int y, const std::string& text) {
  std::string joined;
  for (const char c : text) joined += c == '\n' ? std::string("\\n") : std::string(1, c);
  return "TEXT " + at(x, y) + " Left 2 !" + joined + "\n";
}

}  // namespace korvelin
