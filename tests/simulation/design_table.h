#pragma once
#include <gtest/gtest.h>
// The designs the simulation suite runs: every response type, topology,
// class, order, frequency, resistor value and output format, each with the
// response it must show. A case is a request for the engine plus an ideal
// response, so further topologies join by adding rows and a response function.
#include <complex>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ideal_response.h"
#include "korvelin/model.h"
#include "ngspice_run.h"

namespace simulation {

// The KiCad and LTspice schematics are read back and simulated in batches;
// the plain netlist is a whole deck that ngspice runs as it is written.
enum class Format { kicad, ltspice, netlist };
// "KiCad", "LTspice", "netlist", for case and slice names.
const char* formatName(Format format);

inline constexpr const char* kRipple = "1";
inline constexpr const char* kAttenuation = "60";

// A response type as the window offers it, with the engine's pole operation
// for the same settings (ripple `ripple` dB, stop-band attenuation 60 dB).
struct ResponseKind {
  std::string label;  // "but", "bes-phase", ...
  int ftype = 0;
  int op = 0;  // Bessel normalisation index
  std::function<std::optional<korvelin::PoleResult>(int order)> poles;
  std::string ripple = kRipple;  // as typed; the poles must be those of this ripple
};
const std::vector<ResponseKind>& responseKinds();  // ripple 1 dB

inline constexpr double kBandRatio = 4.0;

// A design frequency as typed and as a number; band designs use it as the
// lower corner and kBandRatio times it as the upper corner.
struct DesignFrequency {
  std::string text;
  double hz = 0;
  std::string upperText;
  double upperHz = 0;  // 0: kBandRatio times hz
  double upper() const { return upperHz > 0 ? upperHz : hz * kBandRatio; }
};
const std::vector<DesignFrequency>& designFrequencies();  // 100 Hz, 1 kHz, 1 MHz
struct ResistorValue {
  std::string text;
  double ohm = 0;
};
const std::vector<ResistorValue>& resistorValues();  // "1k", "10k", "100k"

struct SimCase {
  std::string name;                 // says what the design is, for messages
  korvelin::DesignRequest request;  // output folder, file name and format are set on writing
  Format format = Format::kicad;
  std::string outputNet;            // the net of the filter's output
  double compareFrom = 0, compareTo = 0;  // Hz
  std::function<std::complex<double>(double hz)> ideal;
  int order = 0;
  double fHz = 0, upperHz = 0;  // cutoff or lower corner; upper corner of a band design
  double resistorOhm = 0;  // the resistor value of an active design, timp of a ladder
  std::optional<LinearSweep> span;  // extra points that join the trace, if any
};

// A class index (0 lp, 1 hp, 2 bp, 3 bs) as the case names write it, and the
// shape of its ideal response.
const char* className(int fclass);
Shape shapeOf(int fclass);

// Sallen-Key and multiple-feedback designs of class lp, hp, bp (orders 1 to 8,
// band designs even) for one frequency and format, every type and resistor.
std::vector<SimCase> activeCases(const DesignFrequency& frequency, Format format);

// The same for band-stop designs (orders 2 to 8), whose ideal is the complex
// sum of the lowpass half and the highpass half.
std::vector<SimCase> activeBandStopCases(const DesignFrequency& frequency, Format format);

// The corner pairs of the band-stop table: 1 kHz/10 kHz, 100 Hz/100 kHz,
// 1 kHz/4 kHz.
const std::vector<DesignFrequency>& bandStopCorners();

// The part every case shares: the request for one type, topology, class,
// order and frequency, the sweep and the ideal response of the prototype
// (unity pass band). `what` names the topology and its resistor in messages.
SimCase baseCase(const ResponseKind& kind, int ftopo, int fclass, int order,
                 const DesignFrequency& frequency, Format format, const std::string& what);

// A slice of a simulation table: one design frequency in one format.
struct TableSlice {
  std::size_t frequency;  // index into designFrequencies()
  Format format;
};
std::string sliceName(const ::testing::TestParamInfo<TableSlice>& info);

// One active case, for a class index (0 lp, 1 hp, 2 bp, 3 bs).
SimCase activeCase(const ResponseKind& kind, int ftopo, int fclass, int order,
                   const DesignFrequency& frequency, const ResistorValue& resistor, Format format);

}  // namespace simulation
