// drawScemeAP: one output file of one design, assembled in memory from its
// template (or the text report) and the stage drawings, then written whole.
#include <stdexcept>

#include "ac_directive.h"
#include "createSchematics/circuit.h"
#include "createSchematics/createSchematics.h"
#include "createSchematics/detail/assembly.h"
#include "createSchematics/detail/drawing_plan.h"
#include "file_writer.h"
#include "kicad_sch/sexpr_schematic.h"
#include "korvelin/log.h"
#include "korvelin/resource_path.h"
#include "createSchematics/detail/spice_deck.h"
#include "opamp_model.h"
#include "output_format.h"
#include "render_drawing.h"
#include "schematic_template.h"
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
};

// The plain netlist, written from the circuit description; its sweep spans
// the design frequencies (the corners of a band design).
std::string netlistText(const Job& job) {
  const bool band = job.fclass == "bp" || job.fclass == "bs";
  const netlist::DeckInfo info{
      job.filename + ": " + job.ftype + " " + job.fclass + " " + job.arch + " filter of order " +
          std::to_string(job.order),
      band ? job.lcorner : job.fc, band ? job.ucorner : job.fc};
  return netlist::spiceDeck(
      circuit::describeCircuit(job.arch, job.fclass, job.values, job.order, job.ftype), info);
}

std::string reportText(const Job& job) {
  auto report = wptxt(job.Qs, job.values, job.fclass, job.arch, job.ftype, job.order, job.zeroHz);
  if (!report) throw std::runtime_error("the text report could not be built");
  return *report;
}

// The template of a schematic in `app` ("eeschema" or "spice").
std::string startText(const Job& job, const std::string& app) {
  const std::string name =
      app == "spice" ? kSpiceTemplate : kicadTemplateName(job.arch, job.fclass, job.order);
  std::string text = readTemplate(job.locate(name), job.target);
  return fitAcDirective(std::move(text), job.fclass, job.fc, job.lcorner, job.ucorner);
}

std::string drawings(const Job& job, const std::string& app) {
  const bool notches = hasNotchStages(job.arch, job.ftype);
  const auto calls =
      app == "spice"
          ? detail::spiceDrawings(job.arch, job.fclass, job.values, job.order, notches)
          : detail::kicadDrawings(job.arch, job.fclass, job.values, job.order, notches);
  std::string text;
  for (const auto& call : calls) {
    const auto drawing = renderDrawing(call, job.arch, job.values, job.order);
    if (!drawing)
      throw std::runtime_error("the drawing of stage " + std::to_string(call.stagenumber) +
                               " failed");
    text += *drawing;
  }
  return text;
}

std::string schematicText(const Job& job, const std::string& app) {
  return closeText(app, startText(job, app) + drawings(job, app));
}

std::string fileText(const Job& job) {
  if (job.app == "ptxt") return reportText(job);
  if (job.app == "netlist") return netlistText(job);
  // The KiCad 6+ file shows the legacy drawing, converted.
  if (job.app == "kicad_sch")
    return kicad_sch::schematicFromLegacy(schematicText(job, "eeschema"));
  return schematicText(job, job.app);
}

void writeOutputs(const Job& job, const std::string& tpath) {
  writeFileReplacing(job.target, fileText(job));
  if (job.app == "eeschema" || job.app == "kicad_sch") writeOpAmpModel(tpath);
}

std::string failed(const std::string& file, const std::string& reason) {
  const std::string line = "Could not write " + file + ": " + reason;
  log::critical("Failed in createSceme", line);
  return line + "\n";
}

}  // namespace

namespace detail {

std::string drawScemeAP(const TemplateLocator& locate, const std::string& arch,
                        const TextTable& values, int order, const std::string& fclass,
                        const std::string& filename, const std::string& tpath,
                        const std::string& app, double fc, double lcorner, double ucorner,
                        const std::vector<double>& Qs, const std::string& ftype,
                        const std::vector<double>& zeroHz) {
  Job job{locate, arch,    values, order, fclass, app,      fc,
          lcorner, ucorner, Qs,   ftype, zeroHz, filename, tpath + kPathSeparator + filename};
  try {
    job.target += suffixFor(app);
    writeOutputs(job, tpath);
    return {};
  } catch (const WriteFailure& failure) {
    return failed(failure.file, failure.reason);
  } catch (const std::exception& failure) {
    return failed(job.target, failure.what());
  } catch (...) {
    return failed(job.target, "an unknown failure");
  }
}

}  // namespace detail

std::string drawScemeAP(const std::string& arch, const TextTable& values, int order,
                        const std::string& fclass, const std::string& filename,
                        const std::string& tpath, const std::string& app, double fc, double lcorner,
                        double ucorner, const std::vector<double>& Qs, const std::string& ftype,
                        const std::vector<double>& zeroHz) {
  const detail::TemplateLocator fromResources = [](std::string_view relative) {
    return resource_path(relative);
  };
  return detail::drawScemeAP(fromResources, arch, values, order, fclass, filename, tpath, app, fc,
                             lcorner, ucorner, Qs, ftype, zeroHz);
}

bool hasNotchStages(const std::string& arch, const std::string& ftype) {
  return (arch == "sk" || arch == "mfb") && (ftype == "ch2" || ftype == "ell");
}

}  // namespace korvelin
