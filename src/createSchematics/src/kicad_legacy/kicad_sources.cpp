#include "kicad_sources.h"

#include <algorithm>
#include <cctype>

#include "ac_directive.h"
#include "createSchematics/circuit.h"

namespace korvelin::kicad {
namespace {

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

// A field line; shown fields sit right of the symbol, hidden ones on its anchor.
std::string field(int number, const std::string& text, int x, int y, bool shown,
                  const std::string& name = "") {
  return "F " + std::to_string(number) + " \"" + text + "\" H " + at(x, y) + " 50  " +
         (shown ? "0000 L" : "0001 C") + " CNN" + (name.empty() ? "" : " \"" + name + "\"") + "\n";
}

std::string opening(const std::string& symbol, const std::string& reference, int stamp, int x,
                    int y) {
  char id[16];
  std::snprintf(id, sizeof id, "E%07X", stamp);
  return "$Comp\nL " + symbol + " " + reference + "\nU 1 1 " + id + "\nP " + at(x, y) + "\n";
}

std::string closing(int x, int y) {
  return "\t1    " + at(x, y) + "\n\t1    0    0    -1  \n$EndComp\n";
}

// A voltage source whose simulator model is `model` (KiCad's simulator
// writes "V<n> <pin 1 net> <pin 2 net> <model>").
std::string source(const std::string& symbol, int number, const std::string& model, int x, int y) {
  const std::string ref = "V" + std::to_string(number);
  return opening("Simulation_SPICE:" + symbol, ref, number, x, y) +
         field(0, ref, x + 130, y - 50, true) + field(1, model, x + 130, y + 50, true) +
         field(2, "", x, y, false) + field(3, "~", x, y, false) +
         field(4, "V", x, y, false, "Spice_Primitive") +
         field(5, model, x, y, false, "Spice_Model") +
         field(6, "Y", x, y, false, "Spice_Netlist_Enabled") + closing(x, y);
}

// A power symbol; the drawings' grounds hide their name, so these do too,
// and a flag shows its name above its stub.
std::string power(const std::string& symbol, const std::string& reference, int stamp, int x, int y) {
  const bool flag = symbol == "PWR_FLAG";
  return opening("power:" + symbol, reference, stamp, x, y) +
         "F 0 \"" + reference + "\" H " + at(x, y + 250) + " 50  0001 C CNN\n" +
         "F 1 \"" + symbol + "\" H " + at(x, flag ? y - 150 : y + 150) + " 50  " +
         (flag ? "0000" : "0001") + " C CNN\n" +
         field(2, "", x, y, false) + field(3, "", x, y, false) + closing(x, y);
}

std::string wire(int x1, int y1, int x2, int y2) {
  return "Wire Wire Line\n\t" + at(x1, y1) + " " + at(x2, y2) + "\n";
}

std::string label(int x, int y, const std::string& net) {
  return "Text Label " + at(x, y) + " 0    50   ~ 0\n" + net + "\n";
}

constexpr int kFlagOffset = 300;  // a flag stands on a stub right of its source

// Source `number` at (x, y): its + pin 200 above on the net's label, its
// - pin 200 below on a ground symbol; `flagged` hangs a power flag on the
// net, `groundFlag` one on the ground.
std::string sourceWithNet(const std::string& symbol, int number, const std::string& model,
                          const std::string& net, int x, int y, bool flagged, bool groundFlag) {
  const int top = y - 400, bottom = y + 300;
  std::string text = source(symbol, number, model, x, y) +
                     power("GND", "#PWR090" + std::to_string(number), 3 + number, x, bottom) +
                     wire(x, y - 200, x, top) + wire(x, y + 200, x, bottom) + label(x, top, net);
  if (flagged)
    text += power("PWR_FLAG", "#FLG090" + std::to_string(number), 6 + number, x + kFlagOffset,
                  top) +
            wire(x, top, x + kFlagOffset, top);
  if (groundFlag)
    text += power("PWR_FLAG", "#FLG0904", 10, x + kFlagOffset, bottom) +
            wire(x, bottom, x + kFlagOffset, bottom);
  return text;
}

// The simulator model of source `index` of the description ("DC 15" is
// written "dc 15").
std::string modelOf(const std::vector<circuit::Part>& sources, std::size_t index) {
  std::string text = sources.at(index).value;
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

std::string sourceRecords(int x, bool supplies, const SupplyNetwork& supply) {
  const auto models = circuit::sourcesOf(supplies ? supply : SupplyNetwork{});
  std::string text =
      sourceWithNet("VSIN", 1, modelOf(models, 0), "SignalIn", x, 1700, false, !supplies);
  if (supplies && supply.single())
    text += sourceWithNet("VDC", 2, modelOf(models, 1), "V+", x, 2700, true, true);
  else if (supplies)
    text += sourceWithNet("VDC", 2, modelOf(models, 1), "V+", x, 2700, true, false) +
            sourceWithNet("VDC", 3, modelOf(models, 2), "V-", x, 3700, true, true);
  // The directive's note a little below the last source. A long sweep text
  // runs some 1800 mils, so beside the narrow sheet of an active design it
  // starts well left of the sources (below the last stage of the first row,
  // between the rows); a ladder's rows reach up to it, so there it starts
  // just left of the source.
  const int noteX = supplies ? x - 1500 : x - 300;
  return text + "Text Notes " + at(noteX, supplies ? 4700 : 2700) + " 0    50   ~ 0\n" +
         std::string(kTemplateDirective) + "\n";
}

}  // namespace korvelin::kicad
