#pragma once
// The design model's types, shared by the engine, the writers and the tests.
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include <variant>

namespace korvelin {

// What ctEE gives back: engineering text for every value of ordinary size,
// a number for values with a three-digit exponent or that are not finite.
using EngValue = std::variant<std::string, double>;

// An integer code and a message: the answer of every top-level operation.
struct StatusPair {
  int code = 0;
  std::string message;
  friend bool operator==(const StatusPair&, const StatusPair&) = default;
};

// How an active band-pass or band-stop design is realised: a cascade of
// second-order band sections (the band transform of the prototype), the
// lowpass and highpass halves (cascaded for band-pass, summed for band-stop),
// or automatically: the halves where they meet the band transform, else the
// sections. Lowpass, highpass and ladder designs ignore it.
enum class BandForm { automatic, sections, halves };

// The stage kinds of a band design realised as sections, one per table row
// (value orders in Backend/stage_values.h):
//   mfbBandpass   multiple-feedback band-pass (one op-amp)
//   skBandpass    positive-feedback (Sallen-Key) band-pass with a gain of
//                 its own (one op-amp)
//   loopBandpass  the three-op-amp loop of the notch stage, taken with a
//                 resistor input so that its output is a band-pass
//   notch         the notch stage (any zero, any high-frequency gain)
enum class BandStage { mfbBandpass, loopBandpass, notch, skBandpass };

// The footprints the KiCad schematics give their parts, from KiCad's own
// footprint libraries: none, surface-mount resistors and capacitors of one
// size (with inductors and op-amps of the same family: SOIC-8), or through
// hole (axial resistors, box film capacitors, DIP-8 op-amps).
enum class Footprints { none, smd0603, smd0805, smd1206, tht };

// How the KiCad schematics package their op-amps: one op-amp in each 8-pin
// package, or two in each (the last package's spare half wired as a
// grounded follower when the count is odd).
enum class OpAmpPackage { single, dual };

// What the active stages run from: the dual supply (+-15 V, the signal
// around ground) or one supply (0 and its voltage, the signal around half of
// it, the mid-supply reference).
enum class SupplyKind { dual, single };

// How a single-supply lowpass or band-stop takes its input: DC-coupled (the
// input centred on the mid-supply reference) or AC-coupled through the same
// input and output network a highpass or band-pass always has.
enum class Coupling { dc, ac };

// The parts a single supply adds around the filter, all chosen by the
// engine (none for a dual supply):
//   the mid-supply divider, two equal resistors from the supply to ground,
//   with its decoupling capacitor from the tap to ground; an op-amp follower
//   of the tap when `buffered` (some resistor returns signal current to the
//   reference), else the tap is the reference itself;
//   an input coupling capacitor with its bias resistor to the reference, and
//   an output coupling capacitor with its load resistor to ground, where the
//   class blocks DC (`coupled`: highpass and band-pass) or the request asks
//   for AC coupling; other designs keep their DC path and take an input
//   centred on the reference.
struct SupplyNetwork {
  SupplyKind kind = SupplyKind::dual;
  double volts = 15;  // the single supply; the dual supply's rails are +-volts
  bool buffered = false;
  bool coupled = false;
  double divider = 100e3, decoupling = 10e-6;
  double inputCoupling = 0, bias = 0, outputCoupling = 0, load = 0;  // when coupled
  bool single() const { return kind == SupplyKind::single; }
  double reference() const { return single() ? volts / 2 : 0.0; }
  friend bool operator==(const SupplyNetwork&, const SupplyNetwork&) = default;
};

// The inputs of a design, as the window collects them: radio indices,
// field texts exactly as typed, the output flags and the output folder.
// The initial values are the window's defaults.
struct DesignRequest {
  int fclass = 0;  // 0 lowpass, 1 highpass, 2 band-pass, 3 band-stop
  int ftype = 0;   // 0 Butterworth, 1 Bessel, 2 Chebyshev I, 3 Chebyshev II, 4 elliptic, 5 Legendre
  int ftopo = 0;   // 0 Sallen-Key, 1 multiple feedback, 2 lumped
  int op = 0;      // Bessel normalisation: 0 phase, 1 magnitude, other delay
  std::string order = "2";
  std::string fc = "1k";
  std::string fs = "10k";
  std::string att = "60";
  std::string rip = "1";
  std::string CV = "10k";
  std::string lcorner = "1k";
  std::string ucorner = "2k";
  std::string timp = "50";
  std::string tname = "MyFilter";
  bool kicad = false;
  bool spice = false;
  bool ptxt = false;
  bool netlist = false;   // the plain SPICE netlist (.cir)
  bool kicadSch = false;  // the KiCad 6+ schematic (.kicad_sch)
  bool bom = false;       // the bill of materials (<tname>-bom.csv)
  std::string tpath;
  // The standard values the parts are snapped to: "exact" (none), E6, E12,
  // E24, E48 or E96.
  std::string series = "exact";
  BandForm bandForm = BandForm::automatic;
  // The op-amp every active stage is built with: its gain-bandwidth product
  // in the fields' notation ("3Meg"; empty or "ideal" for an ideal op-amp)
  // and its open-loop DC gain in dB.
  std::string gbw;
  std::string aol = "100";
  Footprints footprints = Footprints::smd0805;
  OpAmpPackage opAmpPackage = OpAmpPackage::single;
  // The pass-band gain in dB (-20 to +40) and the supply: "dual" (+-15 V)
  // or "single" with its voltage (above 0, at most 36 V).
  std::string gain = "0";
  SupplyKind supply = SupplyKind::dual;
  std::string vsupply = "5";
  Coupling coupling = Coupling::dc;
};

// A one-pole op-amp, A(s) = a0 / (1 + s a0 / (2 pi gbwHz)): the op-amp of
// the written models and of the pre-distortion.
struct OpAmp {
  double gbwHz = 0;  // gain-bandwidth product
  double a0 = 1e5;   // open-loop DC gain (V/V)
};

// One pole per conjugate pair, as |sigma| + j*omega (both parts positive).
// The real pole of an odd order is never in it.
using PoleSet = std::vector<std::complex<double>>;

// What a pole operation yields: the PoleSet and, for an odd order, the
// magnitude of the prototype's real pole (0 for an even order).
// Chebyshev II and elliptic prototypes also have a pair of zeros on the
// frequency axis for every pole pair: `zeros` holds the zero frequency of
// each section, index for index with the PoleSet (the highest-Q pair takes
// the zero closest to the pass band), and is empty for all-pole responses.
struct PoleResult {
  PoleSet poles;
  double realPole = 0.0;
  std::vector<double> zeros;
};

// Q and scale (|p|) of every section, index for index with the PoleSet.
struct Sections {
  std::vector<double> Qs;
  std::vector<double> scales;
};

// One active stage: the stage index, then component values in ohms and farads.
using StageValues = std::vector<double>;
// One ladder: source resistance, element values in ladder order, load resistance.
using LadderValues = std::vector<double>;
// All StageValues or LadderValues of one design; active band designs lowpass half
// first, a ladder design one LadderValues.
using ValueTable = std::vector<std::vector<double>>;
// The same table once every element is engineering text (or what ctEE gave back).
using TextTable = std::vector<std::vector<std::optional<EngValue>>>;

}  // namespace korvelin
