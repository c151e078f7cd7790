#pragma once
// Where an LTspice stage lies on the sheet: three stage cells per row.
#include "spice_stage_layout.h"
#include "stage_slot.h"

namespace korvelin::spice {

inline constexpr Point kCellSize{848, 496};
// Every stage's input and output point, relative to its cell. The output of a
// stage falls on the input of the next stage in the same row.
inline constexpr Point kStageInput{-288, 128};
inline constexpr Point kStageOutput{560, 128};

inline Point cellOrigin(int k) {
  return {kCellSize.x * (k % kStagesPerRow), kCellSize.y * (k / kStagesPerRow)};
}

}  // namespace korvelin::spice
