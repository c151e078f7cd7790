#include "embedded_symbols.h"

#include <stdexcept>

#include "library_symbols.h"

namespace korvelin::kicad_sch {
namespace {

const LibrarySymbol& definition(const std::string& libId) {
  for (const auto& symbol : librarySymbols())
    if (symbol.id == libId) return symbol;
  throw std::invalid_argument("no embedded symbol for " + libId);
}

}  // namespace

bool isPowerSymbol(const std::string& libId) { return definition(libId).power; }

std::string embeddedSymbol(const std::string& libId) { return std::string(definition(libId).text); }

}  // namespace korvelin::kicad_sch
