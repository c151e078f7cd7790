#pragma once
// The room the records of a KiCad legacy schematic take on its sheet: every
// symbol's body and pins (as the definitions of the cache library written
// beside it draw them, turned by the component's matrix), its shown fields,
// the wires, junctions, labels and notes. The sheet is chosen by this
// measure, so whatever a drawing comes to hold is measured with it.
#include <string>

namespace korvelin::kicad {

// Mils, y downwards.
struct Extent {
  long long left = 0, top = 0, right = 0, bottom = 0;
  bool empty = true;

  void add(long long x, long long y);
  void add(const Extent& other);
};

// Text as KiCad's stroke font draws it, a little generously: a character
// 0.6 of the text size wide, a line 1.2 of it high.
inline constexpr double kCharWidthPerSize = 0.6;
inline constexpr double kLineHeightPerSize = 1.2;

// Throws std::runtime_error for a component record without its matrix. A
// symbol the cache does not hold is measured by its anchor and fields.
Extent drawnExtent(const std::string& schematic);

}  // namespace korvelin::kicad
