#pragma once
// The sheet a KiCad schematic is drawn on: the smallest standard paper that
// holds the drawing as drawn, and how many stage columns the drawing takes
// on it.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "kicad_extent.h"

namespace korvelin::kicad {

struct Paper {
  const char* name;   // as the $Descr record writes it: "A4" ... "A0"
  int width, height;  // mils
};

// Whether a drawing of this extent fits `paper` inside KiCad's default frame
// and clear of its title block.
bool fitsOn(const Paper& paper, const Extent& extent);

// The stage columns a design may be drawn in: one to as many as it has
// stages for an active cascade; a ladder wraps its rows by itself and takes
// the one default.
std::vector<int> columnChoices(const std::string& arch, const std::string& fclass, int order,
                               std::size_t bandSections = 0);

// Where the source column stands: a little right of everything `stages`
// draws, on the 50-mil grid.
int sourceColumnBeside(const std::string& stages);

struct SheetChoice {
  Paper paper;
  int columns = 0;
  std::string text;  // the schematic, its $Descr record naming the paper
};

// The schematic `assemble` writes for one of `columns`, on the smallest of
// A4 to A0 on which one of them fits, with the most columns that fit there.
// Throws std::invalid_argument when none fits even A0.
SheetChoice smallestSheet(const std::function<std::string(int columns)>& assemble,
                          const std::vector<int>& columns);

// `text` with its "$Descr" record line (if any) naming `paper`.
std::string withPaper(std::string text, const Paper& paper);

}  // namespace korvelin::kicad
