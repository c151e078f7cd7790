/*
 * Holds the window's fixed texts as compile-time tables: the text entries with their labels,
 * starting texts and visibility, one tooltip per entry, the radio groups with their choices, and
 * the labels and tooltips of the op-amp, gain and supply fields. kTooltips pairs with kEntries by
 * position, and the index constants name rows of kEntries and kRadios, so the tables must keep
 * their order together. The background colour for refused fields and the about text are kept here
 * too.
 */
#pragma once
// The window's fixed texts, kept as tables.
#include <wx/colour.h>

#include <array>

#include "korvelin/version.h"

namespace korvelin::window {

// One text entry: its label, the text it starts with, and whether it is visible when the window
// opens.
struct EntrySpec {
  const char* label;
  const char* initial;
  bool shownAtStart;
};

// Row positions matter: kTooltips and the index constants below refer to these rows by index, so
// inserting or reordering a row shifts all of them. The four rows hidden at start (4, 6, 7 and 8)
// are the ones those constants name.
inline constexpr std::array<EntrySpec, 10> kEntries{{
    {"Filterorder 'n': ", "2", true},
    {"Cutoff frequency [Hz]:", "1k", true},
    {"Stop-band Frequency [Hz] :", "10k", true},
    {"Stop-band Attenuation [dB] :", "60", true},
    {"Pass-band Ripple [dB] :", "1", false},
    {"Optimize R to [Ohm]:", "10k", true},
    {"Lower corner frequency [Hz]:", "1k", false},
    {"Upper corner frequency [Hz]:", "2k", false},
    {"Target impedance [Ohm]:", "50", false},
    {"Output filename:", "MyFilter", true},
}};

// Tooltip of each information icon, index for index with the entries.
inline constexpr std::array<const char*, 10> kTooltips{{
    "\"n\" must be a whole number greater than 0.\n"
    "It sets the filter order and hence the sharpness of the response's \"knee\" as well as "
    "the resulting stop-band attenuation.",
    "The cutoff frequency in [Hz]. Must be given as integer, float or in SI notation.\n"
    "It is the frequency at which the pass-band attenuation is reached.",
    "The stop-band frequency given as integer or float in [Hz].\n"
    "It determines when the stop-band attenuation is reached for the first time",
    "The stop-band attenuation given as integer, or float in [dB].",
    "The pass-band ripple given as integer or float in [dB].\n"
    "Specifies the amount of ripple allowed in the passband.\n"
    "Only available for Chebyshev I and Elliptic filters.",
    "The resistor value in [Ohm]. Must be given as integer, float or in SI notation.\n"
    "The algorithm tries to match the given value where it is possible.\n"
    "Not available when using lumped filters.",
    "The lower corner frequency in [Hz]. Must be given as integer, float or in SI notation.\n"
    "It is either the frequency at which the pass-band is left (band-stop) or entered "
    "(band-pass) for the first time.\n"
    "Only available for band-pass and band-stop filters.",
    "The upper corner frequency in [Hz]. Must be given as integer, float or in SI notation.\n"
    "It is either the frequency at which the pass-band is left again (band-pass) or entered "
    "(Bandstop).\n"
    "Only available for band-pass and band-stop filters.",
    "The source and load resistance in [Ohm]. Must be given as integer, float or in SI "
    "notation.\n"
    "Only available when using lumped filters.",
    "This contains the name of the output file. Depending on which checkbox you mark on the "
    "right a file with this name and the corresponding ending *.asc, *.sch and/or *.txt will be "
    "created either in the working directory of this program or in the folder you specified "
    "under \"Save under\"",
}};

// A radio group: its label, up to six choices and how many of them are used. Slots past the filled
// ones are null by aggregate initialisation, so count must match the number of choices written.
struct RadioSpec {
  const char* label;
  std::array<const char*, 6> choices;
  int count;
};

// Filterclass fills four of the six slots, Filtertype all six, Filtertopology and Bessel
// Normalisation three each; row 3 is the Bessel group that kBesselRadio names.
inline constexpr std::array<RadioSpec, 4> kRadios{{
    {"Filterclass", {"Lowpass", "Highpass", "Bandpass", "Bandstop"}, 4},
    {"Filtertype",
     {"Butterworth", "Bessel", "Chebyshev I", "Chebyshev II", "Elliptic", "Legendre"},
     6},
    {"Filtertopology", {"Sallen Key", "MFB", "Lumped"}, 3},
    {"Bessel Normalisation", {"Phase", "Magnitude", "Delay"}, 3},
}};

// The op-amp fields beside the standard values and the band realisation.
inline constexpr const char* kGbwLabel = "Op-amp GBW:";
// Adjacent literals join into one tooltip string, and each "\n" inside starts a new tooltip line.
inline constexpr const char* kGbwTooltip =
    "The gain-bandwidth product of the op-amp every active stage is built with, in Hz: "
    "\"3Meg\", \"10Meg\", \"1.5G\" or a plain number. Empty or \"ideal\" for an ideal op-amp.\n"
    "With an op-amp given the stages are pre-distorted for it, the files carry its one-pole "
    "model and the circuit curve shows the circuit with it.\n"
    "Not available for lumped filters.";
inline constexpr const char* kAolLabel = "Open-loop gain (dB):";
// The worked number follows from 20·log10: 100 dB gives 10^(100/20) = 100000.
inline constexpr const char* kAolTooltip =
    "The op-amp's open-loop gain at DC in dB (100 dB is a gain of 100000).\n"
    "Used only when an op-amp GBW is given.";

// The pass-band gain and the supply, beside the op-amp fields.
inline constexpr const char* kGainLabel = "Pass-band gain (dB):";
// The examples follow from 20·log10 as well: 20 dB is 10^(20/20) = 10 times, and -6 dB is
// 10^(-6/20), about 0.501, so roughly half.
inline constexpr const char* kGainTooltip =
    "The gain in the pass band in dB, -20 to +40 (0 for unity, 20 for ten times, -6 for half). "
    "It is spread over the active stages, at most 20 dB a stage, from the last stage back; a loss "
    "is taken in the first stage.\n"
    "Not available for lumped filters: a passive ladder's pass band lies at 0 dB.";
inline constexpr const char* kSupplyLabel = "Supply:";
inline constexpr const char* kSupplyTooltip =
    "The op-amps' supply: \"dual\" (+-15 V, the signal around ground) or \"single\" (the signal "
    "around half the supply voltage, on a reference made by a divider, with coupling capacitors "
    "where the stages need them).\n"
    "Not available for lumped filters, which have no op-amps.";
inline constexpr const char* kVsupplyLabel = "Supply voltage (V):";
inline constexpr const char* kVsupplyTooltip =
    "The single supply's voltage in V, above 0 and at most 36: \"5\", \"3.3\" or \"12\".\n"
    "Used only with the single supply.";

// The background of a field a refusal is about.
inline const wxColour kRefusedFieldColour{255, 200, 200};

// Entry boxes and the normalisation box that follow the selections.
inline constexpr int kRippleEntry = 4;
// Ripple is entry 4, the lower corner 6, the upper corner 7 and the impedance 8. Each of these
// rows has shownAtStart false, so these indices pick out the entries whose visibility follows the
// selections.
inline constexpr int kLowerCornerEntry = 6;
inline constexpr int kUpperCornerEntry = 7;
inline constexpr int kImpedanceEntry = 8;
// Row 3 of kRadios is the Bessel Normalisation group.
inline constexpr int kBesselRadio = 3;

// KORVELIN_VERSION is pasted between literals here, so it has to expand to a string literal for
// the text to join into one constant at compile time.
inline constexpr const char* kAboutText =
    "Korvelin " KORVELIN_VERSION "\n"
    "Designs analog filters and draws them as KiCad and LTspice schematics.\n"
    "\n"
    "Product information: https://korvelin.example.org\n"
    "\n"
    "Licensed under the MIT License.\n"
    "The software is provided \"as is\", without warranty of any kind.\n"
    "See https://opensource.org/licenses/MIT for the full licence text.";

}  // namespace korvelin::window
