// drawScemeAP: one output file of one design, assembled in memory from its
// template (or the text report) and the stage drawings, then written whole.
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "ac_directive.h"
#include "createSchematics/circuit.h"
#include "createSchematics/createSchematics.h"
#include "createSchematics/detail/assembly.h"
#include "createSchematics/detail/bom.h"
#include "createSchematics/detail/drawing_plan.h"
#include "createSchematics/detail/kicad_records.h"
#include "createSchematics/detail/spice_deck.h"
#include "createSchematics/detail/spice_records.h"
#include "kicad_sch/sexpr_schematic.h"
#include "kicad_legacy/kicad_opamp_packages.h"
#include "kicad_legacy/kicad_sheet.h"
#include "kicad_legacy/kicad_sources.h"
#include "kicad_legacy/kicad_supply.h"
#include "kicad_legacy/kicad_symbol_cache.h"
#include "korvelin/log.h"
#include "korvelin/resource_path.h"
#include "ltspice/spice_supply.h"
#include "opamp_model.h"
#include "output_format.h"
#include "render_drawing.h"
#include "schematic_template.h"
#include "stage_slot.h"
#include "write_failure.h"

namespace korvelin {
namespace {

constexpr const char* kPathSeparator = "/";

// The arguments of one call, gathered so the steps below stay short.
struct Job {
  const detail::TemplateLocator& locate;
  const std::string& arch;
  const TextTable& values;
  int order;
  const std::string& fclass;
  const std::string& app;
  double fc, lcorner, ucorner;
  const std::vector<double>& Qs;
  const std::string& ftype;
  const std::vector<double>& zeroHz;
  const std::string& filename;
  std::string target;  // the output file's path
  const DesignNotes& notes;  // the report's request lines and closing blocks, the series,
                             // the band sections
  FileSet* files = nullptr;  // where the files are staged

  // The circuit, every op-amp an instance of the design's op-amp model.
  circuit::Circuit circuit() const {
    auto c = circuit::describeCircuit(arch, fclass, values, order, ftype, notes.bandStages,
                                      notes.supply);
    for (auto& part : c.parts)
      if (part.kind == circuit::Kind::opAmp) part.value = opAmpModelName(notes.opAmp);
    return c;
  }
  std::size_t opAmps() const {
    const auto parts = circuit().parts;
    return static_cast<std::size_t>(std::count_if(parts.begin(), parts.end(), [](const auto& p) {
      return p.kind == circuit::Kind::opAmp;
    }));
  }
};

// Where an LTspice sheet defines the one-pole model: left of the template's
// sources, clear of the stage drawings however many rows they take.
constexpr int kSpiceModelX = -1760;
constexpr int kSpiceModelY = 96;

// The plain netlist, written from the circuit description; its sweep spans
// the design frequencies (the corners of a band design).
std::string netlistText(const Job& job) {
  const bool band = job.fclass == "bp" || job.fclass == "bs";
  const netlist::DeckInfo info{
      job.filename + ": " + job.ftype + " " + job.fclass + " " + job.arch + " filter of order " +
          std::to_string(job.order),
      band ? job.lcorner : job.fc, band ? job.ucorner : job.fc, job.notes.opAmp};
  return netlist::spiceDeck(job.circuit(), info);
}

// The bill of materials: the described circuit's parts, on the design's
// series, with the schematics' footprints.
std::string bomFileText(const Job& job) {
  return bom::bomText(job.circuit(), job.arch == "lum", job.notes.series, job.notes.footprints);
}

std::string reportText(const Job& job) {
  auto report = wptxt(job.Qs, job.values, job.fclass, job.arch, job.ftype, job.order, job.zeroHz,
                      job.notes.requestLines, job.notes.bandStages);
  if (!report) throw std::runtime_error("the text report could not be built");
  return *report + job.notes.reportTail;
}

// The net the last stage drives: the filter's output ahead of any output
// coupling.
std::string stagesOutput(const Job& job) {
  const auto c = job.circuit();
  for (const auto& part : c.parts)
    if (part.name == "CC2") return part.nodes.at(0);
  return c.output;
}

// Where a single supply's block stands: right of the source column, clear
// of the flags and texts beside the sources.
constexpr int kSupplyBlockOffset = 1000;

// KiCad: the template, then the sources at `sourceX`, right of the drawing,
// and a single supply's network beside them; the sweep directive is fitted
// once they are in. The paper is chosen once the whole sheet is drawn.
std::string kicadStart(const Job& job, int sourceX) {
  std::string text = readTemplate(job.locate(kKicadTemplate), job.target);
  const bool active = job.arch != "lum";
  text += kicad::sourceRecords(sourceX, active, job.notes.supply);
  if (active)
    text += kicad::supplyNetworkRecords(sourceX + kSupplyBlockOffset, job.notes.supply,
                                        stagesOutput(job));
  return fitAcDirective(std::move(text), job.fclass, job.fc, job.lcorner, job.ucorner);
}

// The template's sources are the dual supply's; an active design on a
// single supply takes the sources its circuit description gives instead.
std::string spiceStart(const Job& job) {
  std::string text = readTemplate(job.locate(kSpiceTemplate), job.target);
  text = fitAcDirective(std::move(text), job.fclass, job.fc, job.lcorner, job.ucorner);
  if (job.arch != "lum" && job.notes.supply.single())
    text = spice::withSources(text, job.circuit().sources);
  return text;
}

// The stage drawings of a schematic in `app` ("eeschema" or "spice").
std::string drawings(const Job& job, const std::string& app, int kicadColumns = kStagesPerRow) {
  const bool notches = hasNotchStages(job.arch, job.ftype);
  const auto& sections = job.notes.bandStages;
  auto calls =
      app == "spice"
          ? detail::spiceDrawings(job.arch, job.fclass, job.values, job.order, notches, sections)
          : detail::kicadDrawings(job.arch, job.fclass, job.values, job.order, notches,
                                  kicadColumns, sections);
  const bool single = job.notes.supply.single() && job.arch != "lum";
  // The KiCad stages draw their reference grounds on "VREF" with a single supply.
  if (single && app != "spice")
    for (auto& call : calls) {
      auto placement = placementOf(call.placement, call.stagenumber, call.columns);
      placement.singleSupply = true;
      call.placement = placement;
    }
  std::string text;
  for (const auto& call : calls) {
    const auto drawing = renderDrawing(call, job.arch, job.values, job.order, job.notes.supply);
    if (!drawing)
      throw std::runtime_error("the drawing of stage " + std::to_string(call.stagenumber) +
                               " failed");
    text += *drawing;
  }
  // Behind the input coupling capacitor the stages take "BiasIn".
  if (single && job.notes.supply.coupled && app != "spice") text = kicad::withBiasedInput(text);
  return text;
}

// The legacy KiCad schematic, which the KiCad 6+ file shows converted, on
// the smallest paper that holds it, its stages in as many columns as fit
// there. The op-amps are drawn naming the ideal model; a design for a real
// op-amp names its one-pole model instead. Last, they go into the packages
// the notes ask for, so that the sheet is measured with their power units.
std::string kicadLegacyText(const Job& job) {
  const auto assemble = [&](int columns) {
    const std::string stages = drawings(job, "eeschema", columns);
    std::string text =
        closeText("eeschema", kicadStart(job, kicad::sourceColumnBeside(stages)) + stages);
    if (job.notes.opAmp)
      text = withEeschemaOpAmpModel(text, opAmpModelName(job.notes.opAmp),
                                    opAmpModelFile(job.notes.opAmp), job.opAmps());
    text = kicad::withOpAmpPackages(text, job.notes.opAmpPackage,
                                    dualOpAmpModelName(job.notes.opAmp));
    // With a single supply the op-amps' negative supply pins go to ground.
    return job.notes.supply.single() ? kicad::withGroundedNegativeSupply(text) : text;
  };
  return kicad::smallestSheet(
             assemble,
             kicad::columnChoices(job.arch, job.fclass, job.order, job.notes.bandStages.size()))
      .text;
}

// The LTspice schematic. Its op-amps are LTspice's universal op-amp with its
// own model; a design for a real op-amp draws them as instances of its
// one-pole model, which the sheet defines. A single supply's network is
// drawn beside the stages.
std::string spiceText(const Job& job) {
  std::string text = spiceStart(job) + drawings(job, "spice");
  if (job.arch != "lum") text += spice::supplyBlock(job.circuit(), job.notes.supply);
  if (const std::size_t opAmps = job.opAmps(); job.notes.opAmp && opAmps > 0)
    text = withSpiceOpAmpModel(text, opAmpModelName(job.notes.opAmp), opAmps) +
           spiceDirective(kSpiceModelX, kSpiceModelY, ltspiceOpAmpModelText(*job.notes.opAmp));
  return closeText("spice", std::move(text));
}

std::string failed(const std::string& file, const std::string& reason) {
  return "Could not write " + file + ": " + reason + "\n";
}

// Runs one step that writes one file; its failure becomes the file's line.
template <typename Step>
std::string attempt(const std::string& target, Step&& step) {
  try {
    step();
    return {};
  } catch (const WriteFailure& failure) {
    return failed(failure.file, failure.reason);
  } catch (const std::exception& failure) {
    return failed(target, failure.what());
  } catch (...) {
    return failed(target, "an unknown failure");
  }
}

// A KiCad schematic comes with the op-amp model, the legacy one with its
// cache library too. A schematic that cannot be assembled stages none of them.
// Every part of it, once drawn, carries the footprint chosen for it.
std::string writeKicad(const Job& job, const std::string& tpath) {
  const bool legacy = job.app == "eeschema";
  std::string schematic;
  const std::string assembly = attempt(job.target, [&] {
    schematic = withFootprints(kicadLegacyText(job), job.notes.footprints, job.notes.series,
                               job.arch == "lum");
    if (!legacy) schematic = kicad_sch::schematicFromLegacy(schematic);
  });
  if (!assembly.empty()) return assembly;
  std::string answer = attempt(job.target, [&] { job.files->stage(job.target, schematic); });
  if (legacy) {
    const std::string cache = job.target.substr(0, job.target.size() - 4) + "-cache.lib";
    answer += attempt(cache, [&] { job.files->stage(cache, kicad::symbolCacheFor(schematic)); });
  }
  return answer + attempt(tpath, [&] { writeOpAmpModel(*job.files, tpath, job.notes.opAmp, job.notes.opAmpPackage);
  });
}

std::string fileText(const Job& job) {
  if (job.app == "ptxt") return reportText(job);
  if (job.app == "bom") return bomFileText(job);
  if (job.app == "netlist") return netlistText(job);
  return spiceText(job);
}

std::string writeOutputs(const Job& job, const std::string& tpath) {
  if (job.app == "eeschema" || job.app == "kicad_sch") return writeKicad(job, tpath);
  return attempt(job.target, [&] { job.files->stage(job.target, fileText(job)); });
}

}  // namespace

namespace detail {

std::string drawScemeAP(const TemplateLocator& locate, const std::string& arch,
                        const TextTable& values, int order, const std::string& fclass,
                        const std::string& filename, const std::string& tpath,
                        const std::string& app, double fc, double lcorner, double ucorner,
                        const std::vector<double>& Qs, const std::string& ftype,
                        const std::vector<double>& zeroHz, const DesignNotes& notes,
                        FileSet* files) {
  Job job{locate,  arch,   values, order,    fclass,
          app,     fc,     lcorner, ucorner, Qs,
          ftype,   zeroHz, filename, tpath + kPathSeparator + filename, notes};
  // Called on its own, the call's files are one set, written when all are staged.
  std::optional<FileSet> own;
  if (!files) own.emplace(tpath);
  job.files = files ? files : &*own;
  std::string answer = attempt(job.target, [&] { job.target += suffixFor(app); });
  if (answer.empty()) answer = writeOutputs(job, tpath);
  if (answer.empty() && own) answer = attempt(job.target, [&] { own->commit(); });
  if (!answer.empty()) log::critical("Failed in createSceme", answer.substr(0, answer.size() - 1));
  return answer;
}

}  // namespace detail

std::string drawScemeAP(const std::string& arch, const TextTable& values, int order,
                        const std::string& fclass, const std::string& filename,
                        const std::string& tpath, const std::string& app, double fc, double lcorner,
                        double ucorner, const std::vector<double>& Qs, const std::string& ftype,
                        const std::vector<double>& zeroHz, const DesignNotes& notes,
                        FileSet* files) {
  const detail::TemplateLocator fromResources = [](std::string_view relative) {
    return resource_path(relative);
  };
  return detail::drawScemeAP(fromResources, arch, values, order, fclass, filename, tpath, app, fc,
                             lcorner, ucorner, Qs, ftype, zeroHz, notes, files);
}

bool hasNotchStages(const std::string& arch, const std::string& ftype) {
  return (arch == "sk" || arch == "mfb") && (ftype == "ch2" || ftype == "ell");
}

}  // namespace korvelin
