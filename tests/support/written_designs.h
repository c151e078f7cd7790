#pragma once
// Designs for the tests that hold the engine's values against the response
// library and the simulator: a request by its class, type, topology and
// order; its values as the engine gives them, read back as the response
// library reads them; or its SPICE netlist written into a folder (header
// only: the tests that use it link the response library).
#include <filesystem>
#include <optional>
#include <string>

#include "Backend/Backend.h"
#include "response/response.h"

namespace korvelin::testing {

// The radio-box indices (class, type, topology) and the order; every other
// field keeps its default (1 kHz cutoff, corners 1 kHz and 2 kHz).
inline DesignRequest requestOf(int fclass, int ftype, int ftopo, int order,
                               BandForm form = BandForm::automatic) {
  DesignRequest r;
  r.fclass = fclass;
  r.ftype = ftype;
  r.ftopo = ftopo;
  r.order = std::to_string(order);
  r.bandForm = form;
  return r;
}

// The values the engine gives the request, without writing a file, and the
// design read back from their texts; no design when the engine refuses.
struct Designed {
  DesignRequest request;
  TextTable table;
  std::optional<response::Design> design;
};

inline Designed designed(DesignRequest request) {
  Designed d{request, designValues(request).table, std::nullopt};
  if (!d.table.empty()) d.design = response::readDesign(request, d.table);
  return d;
}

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
