#pragma once
// The output writers: a design's KiCad schematic, LTspice schematic or text
// report, assembled in memory and written into the output folder.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "korvelin/file_set.h"
#include "korvelin/model.h"

namespace korvelin {

// What the engine adds to a design's files beyond its value table: the
// report's lines under its head (what was asked), the blocks the report ends
// with (standard values, op-amp needs), and the name of the series the
// values lie on ("exact", "E12", ...).
// `bandStages`, when not empty, says that a band-pass or band-stop active
// design is realised as band sections: one chain from "SignalIn" of
// second-order stages, table row i being stage i of kind bandStages[i] (value
// orders in Backend/stage_values.h), with no first-order and no summing
// stage. Empty: the stages follow from the class, order and response.
struct DesignNotes {
  std::string requestLines;
  std::string reportTail;
  std::string series = "exact";
  std::vector<BandStage> bandStages{};  // initialised, so initialiser lists may leave it out
  // The op-amp the design was made for; none for an ideal op-amp. Every file
  // that simulates carries its one-pole model instead of the ideal one.
  std::optional<OpAmp> opAmp{};
  // The KiCad schematics' footprints and op-amp packages. A design written
  // without a request (the writers' own tests) draws no footprints.
  Footprints footprints = Footprints::none;
  OpAmpPackage opAmpPackage = OpAmpPackage::single;
  // The supply and, for a single one, its reference and coupling network.
  SupplyNetwork supply{};
};

// Writes one output file of one design in the format `app` ("eeschema",
// "spice", "ptxt", "netlist" (the plain SPICE deck), "kicad_sch" (KiCad 6
// and later) or "bom" (the bill of materials, <filename>-bom.csv); a KiCad
// run of either kind also writes the op-amp model beside it: idealOpAmp.lib,
// or onePoleOpAmp.lib for a design with `notes.opAmp`.
// Returns an empty text when every file was written, otherwise one line per
// file that was not written, naming it and the reason, for example
// "Could not write /path/MyFilter.sch: Permission denied\n". A failed call
// also logs one CRITICAL record "Failed in createSceme".
// The templates come from the program's resource folder. `zeroHz` gives the
// zero frequency of each table row (0 where none) for the report; Chebyshev
// II and elliptic ("ch2", "ell") active designs draw their sections as notch
// stages; a design with `notes.bandStages` draws its band sections instead
// in every format. With `files`, the files are staged into that set, and
// written only when the caller commits it; the lines then name the files that
// could not be staged.
std::string drawScemeAP(const std::string& arch, const TextTable& values, int order,
                        const std::string& fclass, const std::string& filename,
                        const std::string& tpath, const std::string& app, double fc, double lcorner,
                        double ucorner, const std::vector<double>& Qs, const std::string& ftype,
                        const std::vector<double>& zeroHz = {},
                        const DesignNotes& notes = {}, FileSet* files = nullptr);

// The plain-text component list of a design, every line ended by "\n";
// no result (and one CRITICAL record "Failed in write textfile") when a code
// or the table does not fit. Dumps `values` to standard output first.
// A notch stage's block also names its zero frequency, from `zeroHz` (one
// entry per table row). `requestLines` follow the head's class and topology
// lines. With `bandStages` (see DesignNotes) every row is a band section:
// its block is titled by its kind and takes its Q from Qs[row] (one Q per
// row) and, for a notch section, its zero frequency from zeroHz[row].
std::optional<std::string> wptxt(const std::vector<double>& Qs, const TextTable& values,
                                 const std::string& fclass, const std::string& arch,
                                 const std::string& ftype, int order,
                                 const std::vector<double>& zeroHz = {},
                                 const std::string& requestLines = "",
                                 const std::vector<BandStage>& bandStages = {});

// Holds an exclusive lock on an output folder while one design's files are
// written, so that two runs writing the same names leave one complete set.
class OutputFolderLock {
 public:
  explicit OutputFolderLock(const std::string& folder);
  ~OutputFolderLock();
  OutputFolderLock(const OutputFolderLock&) = delete;
  OutputFolderLock& operator=(const OutputFolderLock&) = delete;

 private:
  struct Held;
  std::unique_ptr<Held> held_;
};

// Whether a design of this response and topology draws notch stages.
bool hasNotchStages(const std::string& arch, const std::string& ftype);

// A table element as the output files show it: text unchanged, a number as
// its shortest round-trip decimal ("1000.0"), an absent value "None".
std::string cellText(const std::optional<EngValue>& cell);

}  // namespace korvelin
