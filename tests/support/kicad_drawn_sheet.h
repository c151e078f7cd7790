#pragma once
// What a written KiCad schematic shows, as geometry on its sheet (mils, y
// downwards), read from either format so that both are held to the same
// rules: the box of every shown text (component fields, labels, notes), the
// outline of every symbol body (the graphics of the symbol as the legacy
// cache library or the .kicad_sch's embedded symbols draw it, turned by the
// instance's matrix and moved to its anchor), and every other point drawn
// (wire ends, pin ends, junctions).
//
// Text is measured as KiCad's stroke font draws it, a little generously: a
// character 0.6 of the text size wide (KiCad measured about 0.42 for a
// digit), a line 1.2 of it high; a label or a note stands on its point, a
// component field is centred on it.
#include <ostream>
#include <string>
#include <vector>

#include "kicad_netlist.h"

namespace korvelin::testing::kicad {

struct Box {
  long long left = 0, top = 0, right = 0, bottom = 0;
};
std::ostream& operator<<(std::ostream& os, const Box& b);
// The two boxes share more than an edge.
bool overlap(const Box& a, const Box& b);

struct ShownText {
  std::string text;
  std::string owner;  // "R3 Value", "label", "note"
  Box box;
};

// A body's outline: a polygon (closed) or a line of segments (open). Circles
// and arcs come as short segments along them.
struct Outline {
  std::string owner;  // the component's reference
  std::vector<Point> points;
  bool closed = false;
};

struct DrawnSheet {
  std::string paper;  // "A4" ... "A0"
  long long width = 0, height = 0;
  std::vector<ShownText> texts;
  std::vector<Outline> bodies;
  std::vector<Point> points;
};

// Throw std::runtime_error for a record they cannot read or a symbol the
// library text does not hold.
DrawnSheet drawnLegacySheet(const std::string& schematic, const std::string& cacheLibrary);
DrawnSheet drawnSexprSheet(const std::string& schematic);

// The outline crosses the box or, closed, holds its centre.
bool covers(const Outline& body, const Box& box);

// The box around everything the sheet draws.
Box extentOf(const DrawnSheet& sheet);

}  // namespace korvelin::testing::kicad
