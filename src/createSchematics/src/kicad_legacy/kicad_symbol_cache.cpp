// The symbols a written KiCad legacy schematic may use, in the legacy
// library format, as KiCad 6's own libraries draw them (converted from
// Debian's kicad-symbols 6.0 by tools/kicad_cache_symbols.py). Each
// schematic gets the ones it uses as its cache library, so that KiCad opens
// it without asking for the cache and draws every symbol even where its
// libraries are not installed.
#include "kicad_symbol_cache.h"

#include <array>
#include <string_view>

namespace korvelin::kicad {
namespace {

struct CachedSymbol {
  std::string_view name;  // "Device:R", as the component records name it
  std::string_view definition;  // DEF ... ENDDEF
};

constexpr std::array<CachedSymbol, 8> kSymbols = {{
    {"Device:R", R"(DEF Device_R R 0 0 N Y 1 F N
F0 "R" 0 100 50 H V C CNN
F1 "R" 0 -100 50 H V C CNN
F2 "" 0 0 50 H I C CNN
F3 "" 0 0 50 H I C CNN
DRAW
S -40 -100 40 100 0 1 10 N
X ~ 1 0 150 50 D 50 50 1 1 P
X ~ 2 0 -150 50 U 50 50 1 1 P
ENDDRAW
ENDDEF)"},
    {"Device:C", R"(DEF Device_C C 0 10 N Y 1 F N
F0 "C" 0 100 50 H V C CNN
F1 "C" 0 -100 50 H V C CNN
F2 "" 0 0 50 H I C CNN
F3 "" 0 0 50 H I C CNN
DRAW
P 2 0 1 20 -80 -30 80 -30 N
P 2 0 1 20 -80 30 80 30 N
X ~ 1 0 150 110 D 50 50 1 1 P
X ~ 2 0 -150 110 U 50 50 1 1 P
ENDDRAW
ENDDEF)"},
    {"Device:L", R"(DEF Device_L L 0 40 N N 1 F N
F0 "L" 0 100 50 H V C CNN
F1 "L" 0 -100 50 H V C CNN
F2 "" 0 0 50 H I C CNN
F3 "" 0 0 50 H I C CNN
DRAW
P 7 0 1 0 0 -100 13 -97 22 -88 25 -75 22 -62 13 -53 0 -50 N
P 7 0 1 0 0 -50 12 -47 22 -38 25 -25 22 -12 12 -3 0 0 N
P 7 0 1 0 0 0 12 3 22 12 25 25 22 37 12 47 0 50 N
P 7 0 1 0 0 50 13 53 22 62 25 75 22 88 13 97 0 100 N
X 1 1 0 150 50 D 50 50 1 1 P
X 2 2 0 -150 50 U 50 50 1 1 P
ENDDRAW
ENDDEF)"},
    {"Simulation_SPICE:OPAMP", R"(DEF Simulation_SPICE_OPAMP U 0 10 Y Y 1 F N
F0 "U" 0 100 50 H V C CNN
F1 "OPAMP" 0 -100 50 H V C CNN
F2 "" 0 0 50 H I C CNN
F3 "" 0 0 50 H I C CNN
DRAW
P 4 0 1 10 200 0 -200 200 -200 -200 200 0 f
X + 1 -300 100 100 R 50 50 1 1 I
X - 2 -300 -100 100 R 50 50 1 1 I
X ~ 3 300 0 100 L 50 50 1 1 O
X V+ 4 -100 300 150 D 50 50 1 1 W
X V- 5 -100 -300 150 U 50 50 1 1 W
ENDDRAW
ENDDEF)"},
    {"Simulation_SPICE:VSIN", R"(DEF Simulation_SPICE_VSIN V 0 1 N Y 1 F N
F0 "V" 0 100 50 H V C CNN
F1 "VSIN" 0 -100 50 H V C CNN
F2 "" 0 0 50 H I C CNN
F3 "" 0 0 50 H I C CNN
DRAW
P 7 0 0 0 0 0 -3 12 -12 22 -25 25 -37 22 -47 12 -50 0 N
P 7 0 0 0 0 0 3 -12 12 -22 25 -25 37 -22 47 -12 50 0 N
T 0 0 75 50 0 0 0 + Normal 0 C C
C 0 0 100 0 1 10 f
X ~ 1 0 200 100 D 50 50 1 1 P
X ~ 2 0 -200 100 U 50 50 1 1 P
ENDDRAW
ENDDEF)"},
    {"Simulation_SPICE:VDC", R"(DEF Simulation_SPICE_VDC V 0 1 N Y 1 F N
F0 "V" 0 100 50 H V C CNN
F1 "VDC" 0 -100 50 H V C CNN
F2 "" 0 0 50 H I C CNN
F3 "" 0 0 50 H I C CNN
DRAW
P 2 0 0 0 -50 10 50 10 N
P 2 0 0 0 -30 -10 -50 -10 N
P 2 0 0 0 10 -10 -10 -10 N
P 2 0 0 0 50 -10 30 -10 N
T 0 0 75 50 0 0 0 + Normal 0 C C
C 0 0 100 0 1 10 f
X ~ 1 0 200 100 D 50 50 1 1 P
X ~ 2 0 -200 100 U 50 50 1 1 P
ENDDRAW
ENDDEF)"},
    {"power:GND", R"(DEF power_GND #PWR 0 0 Y Y 1 F P
F0 "#PWR" 0 100 50 H I C CNN
F1 "GND" 0 -100 50 H V C CNN
F2 "" 0 0 50 H I C CNN
F3 "" 0 0 50 H I C CNN
DRAW
P 6 0 1 0 0 0 0 -50 50 -50 0 -100 -50 -50 0 -50 N
X GND 1 0 0 0 D 50 50 1 1 W N
ENDDRAW
ENDDEF)"},
    {"power:PWR_FLAG", R"(DEF power_PWR_FLAG #FLG 0 0 N N 1 F P
F0 "#FLG" 0 100 50 H I C CNN
F1 "PWR_FLAG" 0 -100 50 H V C CNN
F2 "" 0 0 50 H I C CNN
F3 "" 0 0 50 H I C CNN
DRAW
X pwr 1 0 0 0 U 50 50 0 0 w
P 6 0 1 0 0 0 0 50 -40 75 0 100 40 75 0 50 N
ENDDRAW
ENDDEF)"},
}};

}  // namespace

std::string symbolCacheFor(const std::string& schematic) {
  std::string text = "EESchema-LIBRARY Version 2.4\n#encoding utf-8\n";
  for (const auto& symbol : kSymbols) {
    const std::string record = "\nL " + std::string(symbol.name) + " ";
    if (schematic.find(record) == std::string::npos) continue;
    std::string cacheName(symbol.name);
    cacheName[cacheName.find(':')] = '_';
    text += "#\n# " + cacheName + "\n#\n" + std::string(symbol.definition) + "\n";
  }
  return text + "#\n#End Library\n";
}

}  // namespace korvelin::kicad
