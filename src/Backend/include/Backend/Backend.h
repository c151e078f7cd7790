#pragma once
// The design engine's entry points: the front ends call nothing else.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "korvelin/model.h"

namespace korvelin {

// Orders above this are refused before anything is computed.
inline constexpr int kMaxOrder = 100;
// The highest order of a Legendre (optimum-L) design.
inline constexpr int kMaxLegendreOrder = 25;
// The open-loop gain of an op-amp whose field is left empty, and the
// largest one taken (dB).
inline constexpr double kDefaultOpenLoopDb = 100;
inline constexpr double kMaxOpenLoopDb = 200;

// Radio-box index to code, for the type, topology and class boxes.
struct CodeTables {
  std::map<int, std::string> type;      // but bes ch1 ch2 ell leg
  std::map<int, std::string> topology;  // sk mfb lum
  std::map<int, std::string> fclass;    // lp hp bp bs
};
const CodeTables& getDict();

// The request's typed fields, in the window's order, so that a refusal can
// say which one to mend.
enum class RequestField {
  order, fc, fs, att, rip, CV, lcorner, ucorner, timp, tname, gbw, aol, gain, vsupply
};

// The pass-band gain's range (dB) and the highest single supply (V).
inline constexpr double kMinGainDb = -20, kMaxGainDb = 40, kMaxSupplyVolts = 36;

// A request after conversion: codes, the whole-number order, numbers or
// absent values, flags and texts. `pAtt` is the stop-band frequency.
struct ConvertedRequest {
  std::string fclass, ftype, ftopo, op;
  std::optional<double> order;  // as typed; the check refuses a fractional one
  std::optional<double> fc, pAtt, att, rip, CV, lcorner, ucorner, timp;
  std::string tname;
  bool kicad = false, spice = false, ptxt = false, netlist = false, kicadSch = false, bom = false;
  std::string series = "exact";  // a name series::named reads
  // An active band design's realisation; the design resolves "automatic" to
  // one of the two before it computes values.
  BandForm bandForm = BandForm::automatic;
  // The KiCad schematics' footprints and op-amp packages.
  Footprints footprints = Footprints::smd0805;
  OpAmpPackage opAmpPackage = OpAmpPackage::single;
  // The op-amp of the design; none for an ideal op-amp (no gain-bandwidth
  // given) and for a ladder, which has none.
  std::optional<OpAmp> opAmp;
  // The refusal naming the op-amp field whose text gives no op-amp; empty
  // when the fields give one, or an ideal one.
  std::string opAmpRefusal;
  // The pass-band gain (dB; an empty field reads as 0 dB) and the supply,
  // with its voltage for a single one (an empty field reads as 5 V).
  std::optional<double> gainDb = 0.0;
  SupplyKind supply = SupplyKind::dual;
  std::optional<double> vsupply = 5.0;
  Coupling coupling = Coupling::dc;
  std::string gainRefusal;  // the refusal of the gain or supply field; empty when both read
  std::optional<RequestField> gainRefusalField;
  std::string tpath;  // an empty folder is resolved to the current one on conversion
  bool folderLost = false;  // the current folder was asked for and no longer exists
  // The refusal of the first field, in the window's order, that is empty or
  // reads as no number, and that field.
  std::string unreadable;
  std::optional<RequestField> unreadableField;
};

// (1, "") when the request is sound, else (-1, the refusal).
StatusPair sanitycheck(const ConvertedRequest& request);


// Designs the filter and writes the chosen files. (0, "Success"), or
// (-1, a refusal, a failure, or the warnings of a design that was written).
StatusPair netlists(const DesignRequest& request);

// A design up to its converted table, before any file is written.
struct DesignOutcome {
  StatusPair answer;            // what netlists answers when every file is written
  TextTable table;              // every value as engineering text (empty on refusal or failure)
  std::vector<double> Qs;       // the Q list the files are written with
  std::vector<double> zeroHz;   // per table row: its zero frequency in Hz, 0 where none
  // Lines for the answer of a written design: what snapping to the series
  // cost and the largest gain-bandwidth product an op-amp needs.
  std::string summary;
  // The files written, in writing order, each once; empty when nothing was.
  std::vector<std::string> files;
  // The field a refusal is about; none for a design, a failure, or a refusal
  // of no one field (no output format chosen).
  std::optional<RequestField> refusedField;
  // The supply the files are written for, with the single supply's network.
  SupplyNetwork supply{};
  // The gain each table row takes (V/V; 1 for unity), for active designs.
  std::vector<double> stageGains{};
};

// The op-amp a request names: none for an ideal op-amp (a gain-bandwidth
// left empty or "ideal") and none for fields that do not read as a sound
// op-amp (the design refuses those, naming the field).
std::optional<OpAmp> requestOpAmp(const DesignRequest& request);

// The stage kinds of an active band design realised as sections, one per
// table row, with "automatic" resolved as the design resolves it; empty for
// every other design and for a request that does not design.
std::vector<BandStage> bandStages(const DesignRequest& request);

// The bands the cost of standard values is measured over, ascending:
//   lp: a decade below the cutoff up to it;  hp: the cutoff to a decade above;
//   bp: between the corners;  bs: a decade below the lower corner up to it,
//   and the upper corner to a decade above.
// The last band's top is the highest pass-band frequency (the slew rate's).
struct Band {
  double fromHz = 0, toHz = 0;
};
std::vector<Band> passBands(const std::string& fclass, double fc, double lcorner, double ucorner);

// How far the written circuit's magnitude lies from the ideal: the worst
// over the pass bands and at the stop-band frequency (dB, absolute).
// Also the worst wherever the ideal lies above kReadFloorDb, from a decade
// below the lowest pass-band edge to a decade above the highest (a highpass
// and a band-stop to their pass band's top), and where it occurs.
inline constexpr double kReadFloorDb = -40;
struct Deviation {
  double passDb = 0, stopDb = 0, stopHz = 0;
  double aboveFloorDb = 0, aboveFloorHz = 0;
};
// Computes a Deviation from the request and the table's texts. The engine
// has no circuit evaluator of its own: the response library provides it
// (response::deviation) and the front ends hand it in.
using DeviationCheck =
    std::function<std::optional<Deviation>(const DesignRequest&, const TextTable&)>;

// The design with the report's standard-value and op-amp blocks and the
// answer's summary; files are written when `write` is set. Without a check
// the deviation in decibels is left out.
DesignOutcome designWith(const DesignRequest& request, bool write, const DeviationCheck& check);

// Lines a front end adds to the end of the report, computed from the
// written table (the sensitivities and tolerance figures, say); empty for
// none. The engine has no circuit evaluator, so the front ends hand it in.
using ReportNote = std::function<std::string(const DesignRequest&, const TextTable&)>;
DesignOutcome designWith(const DesignRequest& request, bool write, const DeviationCheck& check,
                         const ReportNote& note);

// The same request handling as netlists, without writing files: no output
// format need be chosen, every other refusal is the same.
DesignOutcome designValues(const DesignRequest& request);

// The estimates read the fields as a design would and compute the response
// that design realises: the engine's own prototype of the type (with the
// zeros of Chebyshev II and elliptic), relative to its DC gain as the
// unity-gain stages give it, placed by class: band designs as the band
// transform of the prototype, or with `form` halves as the halves (band-pass:
// a lowpass at the upper corner times a highpass at the lower corner;
// band-stop: a lowpass at the lower corner plus a highpass at the upper
// corner). `bessel` is the window's Bessel radio index: 0 phase, 1
// magnitude, any other delay.

// The smallest order (even for band designs of halves) whose design reaches the
// attenuation `att` at the stop-band frequency, searched up to kMaxOrder
// (kMaxLegendreOrder for Legendre); Chebyshev II and elliptic are designed
// with `att` as their stop-band attenuation.
StatusPair getN(const std::string& fc, const std::string& fs, const std::string& att, int ftype,
                int fclass, const std::string& rip, const std::string& lcorner,
                const std::string& ucorner, int bessel = 0,
                BandForm form = BandForm::automatic);

// The stop-band attenuation, in whole decibels rounded down, of the design of
// this order at the stop-band frequency. `att` is the stop-band attenuation
// that Chebyshev II and elliptic designs are made with.
StatusPair getSatt(const std::string& fc, const std::string& fs, const std::string& order,
                   int ftype, int fclass, const std::string& rip, const std::string& lcorner,
                   const std::string& ucorner, const std::string& att, int bessel = 0,
                   BandForm form = BandForm::automatic);

}  // namespace korvelin
