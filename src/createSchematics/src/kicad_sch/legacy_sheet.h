#pragma once
// A KiCad legacy schematic as records, read back from the text our legacy
// writer assembles, so that the S-expression schematic shows the same
// drawing: the same parts, fields, wires, junctions, labels and notes at the
// same places (mils, y downwards).
#include <array>
#include <string>
#include <vector>

namespace korvelin::kicad_sch {

struct LegacyField {
  int number = 0;
  std::string text;
  char orientation = 'H';  // H or V
  int x = 0, y = 0;
  int size = 50;
  bool hidden = false;
  char hJustify = 'C';  // L C R
  char vJustify = 'C';  // T C B
  std::string name;     // empty for fields 0 to 3
};

struct LegacyComponent {
  std::string library, symbol;  // "Device", "R"
  std::string reference;
  int unit = 1;
  int x = 0, y = 0;
  std::array<int, 4> matrix{1, 0, 0, -1};
  std::vector<LegacyField> fields;
};

struct LegacyText {
  int x = 0, y = 0;
  int orientation = 0;  // 0 to 3, quarter turns
  int size = 50;
  std::string text;
};

struct LegacySheet {
  std::string paper = "A4";  // as $Descr names it
  int width = 0, height = 0;  // mils
  std::vector<std::pair<std::string, std::string>> titleBlock;  // "Title", text ...
  std::vector<LegacyComponent> components;
  std::vector<std::array<int, 4>> wires, noteLines;
  std::vector<std::array<int, 2>> junctions, noConnects;
  std::vector<LegacyText> labels, globalLabels, notes;
};

// Throws std::invalid_argument, naming the line, for a record it cannot read.
LegacySheet readLegacySheet(const std::string& text);

}  // namespace korvelin::kicad_sch
