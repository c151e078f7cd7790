// korvelin-cli: the design engine from the command line, for scripts and batch work.
// Every field takes its text exactly as typed, like the window's entries.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <map>
#include <cctype>
#include <span>
#include <string>

#include "Backend/Backend.h"
#include "response/response.h"
#include "series/series.h"
#include "design_command.h"
#include "design_file/design_file.h"
#include "response_files.h"
#include "korvelin/log.h"
#include "korvelin/version.h"

namespace {

using korvelin::DesignRequest;
using korvelin::StatusPair;

// Long names first, then the short codes; both give the window's index.
const std::map<std::string, int> kClasses{{"lowpass", 0}, {"highpass", 1}, {"bandpass", 2},
                                          {"bandstop", 3}, {"lp", 0},      {"hp", 1},
                                          {"bp", 2},       {"bs", 3}};
// Like kClasses, each long name has a short code with the same index; addChoice lowercases before
// lookup, so every key here must stay lowercase.
const std::map<std::string, int> kTypes{
    {"butterworth", 0}, {"bessel", 1}, {"chebyshev1", 2}, {"chebyshev2", 3}, {"elliptic", 4},
    {"legendre", 5},    {"but", 0},    {"bes", 1},        {"ch1", 2},        {"ch2", 3},
    {"ell", 4},         {"leg", 5}};
// Only sallen-key and lumped have short codes; "mfb" is both its long name and its code.
const std::map<std::string, int> kTopologies{
    {"sallen-key", 0}, {"mfb", 1}, {"lumped", 2}, {"sk", 0}, {"lum", 2}};
const std::map<std::string, int> kBesselNorms{
    {"phase", 0}, {"magnitude", 1}, {"delay", 2}, {"mag", 1}};

// A choice is typed as a name and reaches the engine as the window's index.
void addChoice(CLI::App& app, const std::string& name, int& target,
               const std::map<std::string, int>& choices, const std::string& help) {
  // The help's default is the longest name whose index equals target at registration; since the
  // map is ordered and only a strictly longer name replaces the kept one, the alphabetically first
  // wins a tie. With target 1 in kBesselNorms, "mag" and "magnitude" match and "magnitude" is
  // shown; no match leaves the default empty.
  std::string defaultName;
  for (const auto& [text, index] : choices)
    if (index == target && (defaultName.empty() || text.size() > defaultName.size()))
      defaultName = text;
  // The callback runs only when the option is typed, so an untouched target keeps its constructed
  // or loaded value; it writes through references, which stay valid as the maps are globals and
  // the targets live in main.
  app.add_option_function<std::string>(
         name,
         [&target, &choices](const std::string& text) {
           std::string lower = text;
           // Cast to unsigned char first: std::tolower on a negative value is undefined, and bytes
           // above 127 are negative where char is signed.
           for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
           const auto it = choices.find(lower);
           // A ValidationError leaves app.parse as a ParseError, which main turns into exit code
           // 2.
           if (it == choices.end()) throw CLI::ValidationError("unknown choice: " + text);
           target = it->second;
         },
         help)
      ->default_str(defaultName);
}

// The series of standard values, by name; another name is a usage error that
// lists the names there are.
void addSeries(CLI::App& app, std::string& target) {
  // Joined with '|' once and copied into the callback, so the message does not depend on this
  // local.
  std::string list;
  for (const auto& name : korvelin::series::names()) list += (list.empty() ? "" : "|") + name;
  app.add_option_function<std::string>(
         "--series",
         [&target, list](const std::string& text) {
           // The text is passed on as typed, with no lowercasing as in addChoice, and stored only
           // when the series accepts the name.
           if (!korvelin::series::named(text))
             throw CLI::ValidationError("unknown series: " + text + " (choose one of " + list + ")");
           target = text;
         },
         "Standard values the parts are snapped to: " + list)
      ->default_str(target);
}

// A choice held as a value of its own type, by the names design files use;
// another name is a usage error that names the option and lists the names.
template <typename Choice>
void addNamedChoice(CLI::App& app, const std::string& option, const std::string& what,
                    Choice& target,
                    std::span<const korvelin::design_file::ChoiceName<Choice>> names,
                    const std::string& help) {
  // Joined once for the help and the refusal; the callback captures option, what and list by value
  // because they end with this call.
  const std::string list = korvelin::design_file::namesJoined(names, "|");
  app.add_option_function<std::string>(
         option,
         [&target, names, list, option, what](const std::string& text) {
           const auto value = korvelin::design_file::valueIn(names, text);
           // valueIn gives an empty optional for an unknown name; the two-argument ValidationError
           // also names the option.
           if (!value)
             throw CLI::ValidationError(option, "unknown " + what + ": " + text +
                                                    " (choose one of " + list + ")");
           target = *value;
         },
         help + ": " + list)
      ->default_str(korvelin::design_file::nameIn(names, target));
}

// How an active band design is realised.
void addBandForm(CLI::App& app, korvelin::BandForm& target) {
  addNamedChoice(app, "--band-form", "band form", target, korvelin::design_file::bandFormNames(),
                 "How an active band-pass or band-stop design is realised (second-order band "
                 "sections, lowpass and highpass halves, or the halves where they meet the band "
                 "transform)");
}

// Free-text fields are stored exactly as typed and checked only by the engine; capture_default_str
// shows the field's value at registration, which after a --load is the file's.
void addText(CLI::App& app, const std::string& name, std::string& target, const std::string& help) {
  app.add_option(name, target, help)->capture_default_str();
}

// Class and type are registered on all four subcommands, each bound to the same request.
void addClassAndType(CLI::App& app, DesignRequest& r) {
  addChoice(app, "--class", r.fclass, kClasses, "Filter class: lowpass|highpass|bandpass|bandstop");
  addChoice(app, "--type", r.ftype, kTypes,
            "Response: butterworth|bessel|chebyshev1|chebyshev2|elliptic|legendre");
}

void addFrequencies(CLI::App& app, DesignRequest& r) {
  addText(app, "--fc", r.fc, "Cutoff frequency [Hz]");
  addText(app, "--fs", r.fs, "Stop-band frequency [Hz]");
  addText(app, "--ripple", r.rip, "Pass-band ripple [dB]");
  addText(app, "--lower", r.lcorner, "Lower corner frequency [Hz]");
  addText(app, "--upper", r.ucorner, "Upper corner frequency [Hz]");
}

// Everything that shapes a design, shared by "design" and "response".
void addDesignOptions(CLI::App& app, DesignRequest& r) {
  // design and response both bind this set to r; as exactly one subcommand is accepted, only one
  // set of callbacks ever writes it.
  addClassAndType(app, r);
  addChoice(app, "--topology", r.ftopo, kTopologies, "Topology: sallen-key|mfb|lumped");
  addChoice(app, "--bessel", r.op, kBesselNorms, "Bessel normalisation: phase|magnitude|delay");
  addText(app, "--order", r.order, "Filter order");
  addFrequencies(app, r);
  addText(app, "--att", r.att, "Stop-band attenuation [dB]");
  addText(app, "--resistor", r.CV, "Preferred resistor value [Ohm]");
  addText(app, "--impedance", r.timp, "Source and load impedance of ladders [Ohm]");
  addSeries(app, r.series);
  addBandForm(app, r.bandForm);
  addText(app, "--gbw", r.gbw,
          "Gain-bandwidth product of the op-amps [Hz] (\"3Meg\"); empty or \"ideal\" for ideal "
          "op-amps. The stages are designed for it and the files simulate it");
  addText(app, "--aol", r.aol, "Open-loop DC gain of the op-amps [dB], used with --gbw");
  addText(app, "--gain", r.gain,
          "Pass-band gain [dB], -20 to 40, spread over the active stages (ladders: 0 only)");
  // Supply and coupling are typed values rather than indices, so they use the design file's names
  // instead of addChoice.
  addNamedChoice(app, "--supply", "supply", r.supply, korvelin::design_file::supplyNames(),
                 "The op-amps' supply: dual (+-15 V, the signal around ground) or single (the "
                 "signal around half of --vsupply)");
  // The range in the help is not checked here; the text is stored as typed, like every other
  // field.
  addText(app, "--vsupply", r.vsupply, "The single supply's voltage [V], above 0 and at most 36");
  addNamedChoice(app, "--coupling", "coupling", r.coupling, korvelin::design_file::couplingNames(),
                 "A single-supply lowpass or band-stop's input: dc (centred on half the supply) or "
                 "ac (coupled in and out, as a highpass or band-pass always is)");
}

// Prints the message with one newline added when it lacks one (an empty message prints a blank
// line) and maps code 0 to exit 0, any other code to 1.
int report(const StatusPair& answer) {
  std::cout << answer.message;
  if (answer.message.empty() || answer.message.back() != '\n') std::cout << '\n';
  return answer.code == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  korvelin::log::configure(argv[0]);

  CLI::App app{"Korvelin: analog filter design from the command line"};
  // Exactly one subcommand: none, or a second one, is a parse error with exit code 2.
  app.require_subcommand(1);
  app.set_version_flag("--version", "korvelin-cli " KORVELIN_VERSION, "Print the version and exit");

  // One request serves every subcommand; fields not typed keep the DesignRequest defaults or the
  // loaded file's values.
  DesignRequest r;
  std::error_code ec;
  // With an error_code, current_path gives an empty path on failure instead of throwing, leaving
  // tpath empty.
  r.tpath = std::filesystem::current_path(ec).string();

  // A design file is read before the options, so that every option given
  // overrides its field.
  const auto loadPath = loadOption(argc, argv);
  // loadOption scans argv itself because CLI11 has not parsed yet; r must hold the file before the
  // options are registered, so typed values replace its fields and the help defaults show it. A
  // failure is kept until the subcommand is known.
  const std::string loadFailure = loadPath ? loadInto(r, *loadPath) : "";
  // CLI11 parses --load into this string only so the option is accepted; the file was already read
  // above.
  std::string loadArgument;
  DesignOptions designOptions;

  auto* design = app.add_subcommand("design", "Design a filter and write the chosen files");
  addDesignOptions(*design, r);
  design->add_option("--load", loadArgument,
                     "Read the design from a .korvelin file; options given override its fields");
  design->add_option("--save", designOptions.save, "Save the design as a .korvelin file");
  addToleranceOptions(*design, designOptions.tolerance);
  design->add_option("--netlist-mc", designOptions.netlistMcRuns,
                     "Also write <name>-mc.cir: the netlist (written with it) with every R, C and "
                     "L drawn within its tolerance, in ngspice's own Monte-Carlo loop of this many "
                     "runs, printing the gain at the cutoff or the corners for every run");
  design->add_flag("--verbose", designOptions.verbose,
                   "Show the engine's value tables and poles on standard error");
  addText(*design, "--name", r.tname, "Output file name, without suffix");
  // --out replaces the working directory set above; a loaded file never sets it, as loadInto keeps
  // the request's folder.
  design->add_option("--out", r.tpath, "Output folder (default: the working directory)");
  design->add_flag("--kicad", r.kicad,
                   "Write a KiCad schematic (.sch) and its op-amp model (idealOpAmp.lib, or "
                   "onePoleOpAmp.lib with --gbw)");
  design->add_flag("--ltspice", r.spice, "Write an LTspice schematic (.asc)");
  design->add_flag("--text", r.ptxt, "Write a component list (.txt)");
  design->add_flag("--kicad-sch", r.kicadSch,
                   "Write a KiCad 6+ schematic (.kicad_sch) and its op-amp model, as --kicad");
  design->add_flag("--netlist", r.netlist,
                   "Write a SPICE netlist (.cir) that ngspice -b simulates as it is");
  design->add_flag("--bom", r.bom,
                   "Write a bill of materials (-bom.csv): designator, value, series, kind, "
                   "stage and footprint of every part");
  addNamedChoice(*design, "--footprints", "footprints", r.footprints,
                 korvelin::design_file::footprintsNames(),
                 "The footprints the KiCad schematics give their parts, from KiCad's own "
                 "libraries");
  addNamedChoice(*design, "--opamp-package", "op-amp package", r.opAmpPackage,
                 korvelin::design_file::opAmpPackageNames(),
                 "How the KiCad schematics package their op-amps: one or two in each 8-pin "
                 "package");

  // order and attenuation bind a subset of the same fields and take no --load, so a load failure
  // is never reported for them.
  auto* order = app.add_subcommand("order", "Estimate the minimum order");
  addClassAndType(*order, r);
  addChoice(*order, "--bessel", r.op, kBesselNorms, "Bessel normalisation: phase|magnitude|delay");
  addFrequencies(*order, r);
  addText(*order, "--att", r.att,
          "Stop-band attenuation [dB]; also the one Chebyshev II and elliptic are designed with");
  addBandForm(*order, r.bandForm);

  auto* attenuation =
      app.add_subcommand("attenuation", "Estimate the stop-band attenuation of an order");
  addClassAndType(*attenuation, r);
  addChoice(*attenuation, "--bessel", r.op, kBesselNorms,
            "Bessel normalisation: phase|magnitude|delay");
  addFrequencies(*attenuation, r);
  addText(*attenuation, "--order", r.order, "Filter order");
  addText(*attenuation, "--att", r.att,
          "Stop-band attenuation [dB] that Chebyshev II and elliptic are designed with");
  addBandForm(*attenuation, r.bandForm);

  // Response-only options; the design options come from addDesignOptions on the same r.
  ResponseOptions plotting;
  auto* response = app.add_subcommand(
      "response", "Compute the ideal and circuit response of a design as a table and a plot");
  addDesignOptions(*response, r);
  response->add_option("--load", loadArgument,
                       "Read the design from a .korvelin file; options given override its fields");
  addResponseOptions(*response, plotting);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    // CLI11's help and version requests derive from ParseError, so they are caught before it;
    // app.exit prints them and returns its own code.
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    // Other parse errors are printed by app.exit, but the exit code is fixed at 2 whatever it
    // returns.
    app.exit(e);
    return 2;
  }

  // A load failure matters only to the commands that take --load; it ends them with exit 1 before
  // any design runs.
  if ((*design || *response) && !loadFailure.empty()) return report({-1, loadFailure});
  if (*design) return runDesignCommand(r, designOptions);
  // The engine's dumps are dropped so standard output holds only the table or the list of written
  // files.
  if (*response) return report(withDumps(false, [&] { return writeResponse(r, plotting); }));
  if (*order)
    return report(withDumps(false, [&] {
      // The order is estimated from the frequencies, attenuation and ripple as typed; the engine
      // parses them.
      return korvelin::getN(r.fc, r.fs, r.att, r.ftype, r.fclass, r.rip, r.lcorner, r.ucorner,
                            r.op, r.bandForm);
    }));
  // Reached only for attenuation, the one subcommand left once the other three are ruled out.
  return report(withDumps(false, [&] {
    return korvelin::getSatt(r.fc, r.fs, r.order, r.ftype, r.fclass, r.rip, r.lcorner, r.ucorner,
                             r.att, r.op, r.bandForm);
  }));
}
