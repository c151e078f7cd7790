#pragma once
// A design written as its SPICE netlist into a folder, with the values the
// engine wrote read back as the response library reads them (header only:
// the tests that use it link the response library).
#include <filesystem>
#include <optional>
#include <string>

#include "Backend/Backend.h"
#include "response/response.h"

namespace korvelin::testing {

struct WrittenNetlist {
  DesignOutcome outcome;  // a warning (a high-Q stage, say) comes with the files written
  std::optional<response::Design> design;
  std::filesystem::path deck;  // <name>.cir in the folder
};

inline WrittenNetlist writeNetlist(DesignRequest request, const std::filesystem::path& folder,
                                   const std::string& name) {
  request.netlist = true;
  request.tname = name;
  request.tpath = folder.string();
  WrittenNetlist w;
  w.outcome = designWith(request, true, {});
  w.deck = folder / (name + ".cir");
  if (!w.outcome.table.empty()) w.design = response::readDesign(request, w.outcome.table);
  return w;
}

}  // namespace korvelin::testing
