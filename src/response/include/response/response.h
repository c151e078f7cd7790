#pragma once
// The response of a design: the ideal transfer function (the prototype's
// poles and zeros placed by class) and the circuit as written (every stage's
// own transfer function in terms of its components, read back from the
// engineering texts of the value table, so the rounding is included, and
// built with the request's op-amp: ideal, or one-pole).
// Magnitude, unwrapped phase and group delay on a logarithmic grid, and the
// step response of the ideal. Pure functions: no simulator, no files.
#include <optional>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "korvelin/model.h"

namespace korvelin::response {

// A design as the response reads it: codes, numbers and the value table.
struct Design {
  std::string fclass;  // lp hp bp bs
  std::string ftopo;   // sk mfb lum
  std::string ftype;   // but bes ch1 ch2 ell leg
  int order = 0;
  double fc = 0, lcorner = 0, ucorner = 0;  // Hz
  // The normalised lowpass the design realises; an even-order Chebyshev II or
  // elliptic ladder realises its modified form (see read_design.cpp).
  PoleResult prototype;
  ValueTable values;     // read from the texts; empty: ideal only
  // An active band design realised as band sections: the kind of every table
  // row (the engine's bandStages). Empty for one realised as lowpass and
  // highpass halves, and for every other design.
  std::vector<BandStage> bandStages;
  // The op-amp every active stage of the circuit is built with (the
  // request's, see requestOpAmp); none for ideal op-amps.
  std::optional<OpAmp> opAmp;
  // The pass-band gain the active stages give (V/V): the ideal carries it.
  double gain = 1;
};

// Reads the request's fields as the engine does and the table's texts (empty
// table: ideal only), and how the engine realises an active band design. No result when a field or a text cannot be read or the
// prototype cannot be computed.
std::optional<Design> readDesign(const DesignRequest& request, const TextTable& table);

// A logarithmic grid, `perDecade` points per decade from `fromHz` to `toHz`.
struct Grid {
  double fromHz = 1, toHz = 1e5;
  int perDecade = 100;
};
// Two decades beyond the design frequencies (cutoff or both corners).
Grid defaultGrid(const Design& design, int perDecade = 100);
std::vector<double> gridPoints(const Grid& grid);  // ascending, both ends included

struct Curve {
  std::vector<double> magDb, phaseDeg, delayS;  // index for index with the frequencies
};
struct Step {
  std::vector<double> seconds, value;
};

struct Response {
  std::vector<double> hz;
  Curve ideal;
  Curve circuit;  // empty when the design has no value table
  // Of the ideal, with the circuit's sign when the design has values (an odd
  // count of inverting stages turns it over).
  Step step;
  // What pre-distortion for the design's op-amp buys, once compareOpAmps has
  // added it (empty until then): the circuit's own values with ideal
  // op-amps, and the design made for ideal op-amps built with the real one.
  Curve circuitIdealOpAmp;
  Curve withoutPredistortion;
};

// The whole response on `grid`; the step response has `stepPoints` samples.
// The ideal of a band design, active or ladder, is the band transform of its
// prototype, whichever way the circuit realises it.
Response evaluate(const Design& design, const Grid& grid, int stepPoints = 1000);
// The same at chosen frequencies (ascending, Hz).
Response evaluateAt(const Design& design, std::vector<double> hz, int stepPoints = 1000);

// The design the request gives for ideal op-amps: the engine's values for
// the request with its gain-bandwidth cleared, read as readDesign reads
// them. No result when the engine refuses it or its table cannot be read.
std::optional<Design> uncompensatedDesign(const DesignRequest& request);

// Adds to `response` (of `design`, at its frequencies) the two curves that
// show what pre-distortion buys: `design`'s values with ideal op-amps, and
// `uncompensated`'s values built with `design`'s op-amp. Nothing is added
// when `design` has no op-amp or no values, nor the second curve when
// `uncompensated` has no values or they do not fit its stages.
void compareOpAmps(Response& response, const Design& design, const Design& uncompensated);

// The ideal the circuit is built to, at chosen frequencies (ascending, Hz):
// the plotted ideal, except for an active band design realised as halves,
// whose lowpass and highpass halves (cascaded for band-pass, summed for
// band-stop) only come near the band transform. What the written values
// cost is measured against it.
Curve realisedIdeal(const Design& design, const std::vector<double>& hz);

// The kind of part every value of the design's table is, row for row and
// entry for entry with `values`: 'R', 'C' or 'L', and 0 for an entry that is
// no part (an active row's first entry). A ladder's source and load
// resistances are resistors, as the files draw them. Rows the stages do not
// fit give an empty result.
std::vector<std::vector<char>> partKinds(const Design& design);

// The circuit's magnitude (dB) at chosen frequencies (ascending, Hz), without
// phase or delay: for evaluations by the thousand. The design must have
// values; throws std::invalid_argument when its rows do not fit its stages.
std::vector<double> circuitMagnitudeDb(const Design& design, const std::vector<double>& hz);

// One row of the design's stage table, for people to read.
struct StageRow {
  std::string kind;  // "Sallen-Key lowpass", "notch (lowpass)", "MFB band-pass", "LC ladder", ...
  double f0Hz = 0, Q = 0, fzHz = 0;  // 0 where the stage has none
  // "R3 = 10.0kΩ", ...: every part by its designator in the schematics, with
  // its value as written (a ladder's source first, its load last). A row the
  // schematics' designators do not fit (they name another kind of stage)
  // names its parts as the stage's own drawing does ("Rin", "Cf", ...).
  std::vector<std::string> parts;
  int stage = 1;  // the stage number the files give it, from 1 (a ladder is stage 1)
  // How strongly each part moves the stage's figures: S = d ln y / d ln x
  // for y the pole frequency, Q and zero frequency (0 where the stage has
  // none), read from the stage's transfer function with an ideal op-amp, one
  // entry per part as `parts` names them. Empty for a ladder.
  struct Sensitivity {
    std::string part;  // "C2", as in `parts`
    double f0 = 0, Q = 0, fz = 0;
  };
  std::vector<Sensitivity> sensitivities;
};
std::vector<StageRow> stageRows(const Design& design, const TextTable& table);

// How far the circuit written with `table` lies from the ideal it is built to
// (realisedIdeal): the largest
// magnitude difference over the pass bands (Backend's passBands, 200 points
// per decade, both ends included) and at the request's stop-band frequency.
// This is the engine's DeviationCheck. No result when the design cannot be read.
std::optional<Deviation> deviation(const DesignRequest& request, const TextTable& table);

}  // namespace korvelin::response
