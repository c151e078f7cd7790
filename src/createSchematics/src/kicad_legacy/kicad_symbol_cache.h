#pragma once
// The cache library written beside a KiCad legacy schematic.
#include <string>

namespace korvelin::kicad {

// "<name>-cache.lib": a legacy symbol library holding the definition of
// every symbol that a component record of `schematic` names, in a fixed
// order, each under the name KiCad looks it up by ("Device_R" for
// "Device:R").
std::string symbolCacheFor(const std::string& schematic);

}  // namespace korvelin::kicad
