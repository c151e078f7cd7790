#pragma once
// The sheet a KiCad schematic is drawn on: how many stage columns its grid
// has, which standard paper holds the drawing, and where the sources stand.
#include <cstddef>
#include <string>

namespace korvelin::kicad {

struct Paper {
  const char* name;   // as the $Descr record writes it: "A4" ... "A0"
  int width, height;  // mils
};

struct SheetLayout {
  Paper paper;
  int columns = 3;       // stage cells per row of an active design
  int sourceX = 0;       // the column of the sources, right of the drawing
  int drawingRight = 0;  // the drawing's extent (mils), labels and fields included
  int drawingBottom = 0;
};

// The layout of a KiCad schematic of this design: an active cascade keeps
// three stages a row (fewer when it has fewer) and grows columns only where
// the rows would run off the largest sheet; a ladder wraps its arms in rows
// of fixed width. The paper is the smallest of A4 to A0 that holds the
// drawing, the sources and the title block. Throws std::invalid_argument for
// a design that not even A0 holds, or an unknown class or topology. A band
// design realised as `bandSections` band sections (not 0) is one chain of
// that many stages.
SheetLayout sheetLayout(const std::string& arch, const std::string& fclass, int order,
                        std::size_t bandSections = 0);

// `text` with its "$Descr" record line (if any) naming `paper`.
std::string withPaper(std::string text, const Paper& paper);

}  // namespace korvelin::kicad
