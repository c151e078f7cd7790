#include "opamp_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "createSchematics/circuit.h"
#include "numerics/format.h"

namespace korvelin {
namespace {

// The ideal model is the subcircuit the circuit description names.
constexpr const char* kIdealName = circuit::kOpAmpModel;
constexpr const char* kOnePoleName = "onePoleOpAmp";

// Ten significant digits: the model's values carry the figures the stages
// were designed for, well beyond what a simulator resolves.
std::string modelValue(double value) { return numerics::scientific(value, 9); }

// `value` rounded to `places` decimals, without a trailing ".0".
std::string decimals(double value, int places) {
  std::string text = numerics::ShortestDecimal(numerics::roundToPlaces(value, places));
  if (text.ends_with(".0")) text.erase(text.size() - 2);
  return text;
}

// Four significant figures and an SI prefix: "3 MHz", "15.92 Hz", "100 uHz".
std::string readable(double value, const std::string& unit) {
  static constexpr std::pair<int, const char*> kPrefixes[] = {
      {-15, "f"}, {-12, "p"}, {-9, "n"}, {-6, "u"}, {-3, "m"},
      {0, ""},    {3, "k"},   {6, "M"},  {9, "G"},  {12, "T"}};
  int exponent = 0;
  if (value > 0)
    exponent = std::clamp(3 * static_cast<int>(std::floor(std::log10(value) / 3)), -15, 12);
  double mantissa = value / std::pow(10.0, exponent);
  // A mantissa that rounds up to 1000 takes the next prefix.
  if (exponent < 12 && numerics::roundToPlaces(mantissa, 0) >= 1000) {
    exponent += 3;
    mantissa /= 1000;
  }
  const int places =
      mantissa >= 1 ? std::max(0, 3 - static_cast<int>(std::floor(std::log10(mantissa)))) : 3;
  const char* prefix = "";
  for (const auto& [power, letters] : kPrefixes)
    if (power == exponent) prefix = letters;
  return decimals(mantissa, places) + " " + prefix + unit;
}

// The one-pole model: a transconductance of 1 S drives a0 ohms in parallel
// with 1 / (2 pi gbw) farads, so the internal node holds a0 (V+ - V-) below
// the pole at gbw / a0 and falls with the gain-bandwidth above it; an ideal
// buffer drives the output from it. `pins` is the subcircuit's pin list.
std::string onePoleText(const OpAmp& opAmp, const std::string& pins) {
  const double dB = 20 * std::log10(opAmp.a0);
  return "* One-pole op-amp: gain-bandwidth " + readable(opAmp.gbwHz, "Hz") +
         ", open-loop gain " + decimals(dB, 4) + " dB, pole at " +
         readable(opAmp.gbwHz / opAmp.a0, "Hz") + "\n* A(s) = A0 / (1 + s A0 / (2 pi GBW))\n" +
         ".SUBCKT " + kOnePoleName + " " + pins + "\n" +
         "Gx 0 n1 in+ in- 1\n"
         "Rx n1 0 " + modelValue(opAmp.a0) + "\n" +
         "Cx n1 0 " + modelValue(1 / (2 * std::numbers::pi * opAmp.gbwHz)) + "\n" +
         "Ex out 0 n1 0 1\n"
         ".ends";
}

}  // namespace

std::string opAmpModelName(const std::optional<OpAmp>& opAmp) {
  return opAmp ? kOnePoleName : kIdealName;
}

std::string opAmpModelFile(const std::optional<OpAmp>& opAmp) {
  return opAmpModelName(opAmp) + ".lib";
}

// The ideal model: a transconductance of 10^10 S into 1 ohm, an open-loop
// gain of 10^10, so the unity-gain stages simulate as ideal.
std::string opAmpModelText(const std::optional<OpAmp>& opAmp) {
  if (opAmp) return onePoleText(*opAmp, "in+ in- out v+ v-");
  return std::string(".SUBCKT ") + kIdealName +
         "   in+   in-  out  v+   v- \n"
         "Gx 0 out in+ in- 10000meg\n"
         "Rx out 0 1 \n"
         ".ends";
}

std::string dualOpAmpModelName(const std::optional<OpAmp>& opAmp) {
  return opAmpModelName(opAmp) + "Dual";
}

std::string dualOpAmpModelText(const std::optional<OpAmp>& opAmp) {
  const std::string single = opAmpModelName(opAmp);
  return "* Two op-amps in one package, nodes in its pin order\n"
         ".SUBCKT " + dualOpAmpModelName(opAmp) + " outA inA- inA+ v- inB+ inB- outB v+\n"
         "XA inA+ inA- outA v+ v- " + single + "\n"
         "XB inB+ inB- outB v+ v- " + single + "\n"
         ".ends";
}

std::string ltspiceOpAmpModelText(const OpAmp& opAmp) {
  return onePoleText(opAmp, "in+ in- v+ v- out");
}

void writeOpAmpModel(FileSet& files, const std::string& tpath, const std::optional<OpAmp>& opAmp,
                     OpAmpPackage package) {
  std::string text = opAmpModelText(opAmp);
  if (package == OpAmpPackage::dual) text += "\n" + dualOpAmpModelText(opAmp);
  files.stage(tpath + "/" + opAmpModelFile(opAmp), text);
}

}  // namespace korvelin
