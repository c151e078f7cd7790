#pragma once
// The LTspice ladder's cells as data. The ladder is one horizontal chain on
// the signal line at y = 128; each arm is a cell drawn at a running x (X),
// which grows by kCellPitch per cell. A shunt cell's node on the line is at
// X - 96; a series cell spans from X - 416 to X + 224 (the nodes of the shunt
// cells beside it), a band-stop series cell from X - 368 to X + 176 (the ends
// of the band-stop shunt cells' line pieces). Band-pass cells keep the
// ordinary spans. Anchors and wire ends are
// relative to X (x) and absolute (y).
#include <array>
#include <optional>
#include <span>

#include "spice_stage_layout.h"

namespace korvelin::spice {

inline constexpr int kCellPitch = 320;
inline constexpr char kGround = 'P';

// One component of a cell: its letter (the value is that of the arm's part
// with this letter; a ground has none), anchor and rotation flag.
struct CellPart {
  char letter;
  Point anchor;
  int flag;
  int nth = 0;  // which of the arm's parts with this letter (0: the first)
};

struct LadderCell {
  std::span<const CellPart> parts;
  std::span<const WireEntry> wires;
  // When the cell is the last one: the x (relative to the load's X) where
  // the wire from the load's node back to the cell ends, if one is needed,
  // and how far the load moves from the next cell's X.
  std::optional<int> closing;
  int loadShift = 0;
  // Its wires may lie on a neighbouring cell's (a tank's closing wire on the
  // next tank's): those are drawn once.
  bool sharesEnds = false;
};

inline constexpr std::array<CellPart, 2> kShuntCapacitorParts{{
    {'C', {-112, 160}, kStanding},
    {kGround, {-96, 272}, 0},
}};
inline constexpr std::array<WireEntry, 2> kShuntCapacitorWires{{
    {{-96, 160}, {-96, 128}},
    {{-96, 272}, {-96, 224}},
}};

inline constexpr std::array<CellPart, 1> kSeriesCapacitorParts{{
    {'C', {-64, 112}, kLying},
}};
inline constexpr std::array<WireEntry, 2> kSeriesCapacitorWires{{
    {{-128, 128}, {-416, 128}},
    {{224, 128}, {-64, 128}},
}};

inline constexpr std::array<CellPart, 2> kShuntInductorParts{{
    {'L', {-112, 224}, kStanding},
    {kGround, {-96, 368}, 0},
}};
inline constexpr std::array<WireEntry, 2> kShuntInductorWires{{
    {{-96, 240}, {-96, 128}},
    {{-96, 368}, {-96, 320}},
}};

inline constexpr std::array<CellPart, 1> kSeriesInductorParts{{
    {'L', {-32, 112}, kLying},
}};
inline constexpr std::array<WireEntry, 2> kSeriesInductorWires{{
    {{-128, 128}, {-416, 128}},
    {{224, 128}, {-48, 128}},
}};

// Inductor and capacitor in series from the line to ground.
inline constexpr std::array<CellPart, 3> kBandStopShuntParts{{
    {'L', {-112, 256}, kStanding},
    {kGround, {-96, 368}, 0},
    {'C', {-112, 160}, kStanding},
}};
inline constexpr std::array<WireEntry, 4> kBandStopShuntWires{{
    {{-96, 368}, {-96, 352}},
    {{-96, 160}, {-96, 128}},
    {{-96, 272}, {-96, 224}},
    {{-48, 128}, {-144, 128}},
}};

// Inductor and capacitor in parallel in the line, the inductor above it.
inline constexpr std::array<CellPart, 2> kBandStopSeriesParts{{
    {'L', {-32, -16}, kLying},
    {'C', {-64, 112}, kLying},
}};
inline constexpr std::array<WireEntry, 6> kBandStopSeriesWires{{
    {{-128, 0}, {-368, 0}},
    {{176, 0}, {-48, 0}},
    {{-128, 128}, {-368, 128}},
    {{176, 128}, {-64, 128}},
    {{-368, 128}, {-368, 0}},
    {{176, 128}, {176, 0}},
}};

// A series tank between plain shunt cells (a ladder with transmission
// zeros): the band-stop series cell's parts, its wires reaching the ordinary
// span X - 416 ... X + 224.
inline constexpr std::array<WireEntry, 6> kTankSeriesWires{{
    {{-128, 0}, {-416, 0}},
    {{224, 0}, {-48, 0}},
    {{-128, 128}, {-416, 128}},
    {{224, 128}, {-64, 128}},
    {{-416, 128}, {-416, 0}},
    {{224, 128}, {224, 0}},
}};

// A band ladder's four-part tank arm, all in the line: the parallel pair
// above (capacitor on the upper line at y = 0, inductor on the top line at
// y = -128), the series pair on the line; both lines closed to the line at
// the ends of the span, X - 416 ... X + 224 in a band-pass ladder and
// X - 368 ... X + 176 between band-stop shunt cells.
inline constexpr std::array<CellPart, 4> kBandTankParts{{
    {'C', {-64, -16}, kLying, 0},
    {'L', {-32, -144}, kLying, 0},
    {'C', {-192, 112}, kLying, 1},
    {'L', {0, 112}, kLying, 1},
}};
inline constexpr std::array<WireEntry, 11> kBandPassTankWires{{
    {{-256, 128}, {-416, 128}},
    {{-96, 128}, {-192, 128}},
    {{224, 128}, {-16, 128}},
    {{-128, 0}, {-416, 0}},
    {{224, 0}, {-64, 0}},
    {{-128, -128}, {-416, -128}},
    {{224, -128}, {-48, -128}},
    {{-416, 128}, {-416, 0}},
    {{-416, 0}, {-416, -128}},
    {{224, 128}, {224, 0}},
    {{224, 0}, {224, -128}},
}};
inline constexpr std::array<WireEntry, 11> kBandStopTankWires{{
    {{-256, 128}, {-368, 128}},
    {{-96, 128}, {-192, 128}},
    {{176, 128}, {-16, 128}},
    {{-128, 0}, {-368, 0}},
    {{176, 0}, {-64, 0}},
    {{-128, -128}, {-368, -128}},
    {{176, -128}, {-48, -128}},
    {{-368, 128}, {-368, 0}},
    {{-368, 0}, {-368, -128}},
    {{176, 128}, {176, 0}},
    {{176, 0}, {176, -128}},
}};

// Capacitor and inductor in parallel from the line to ground: the inductor
// stands right of the capacitor (clear of its value text), joined to it
// above and below.
inline constexpr std::array<CellPart, 3> kBandPassShuntParts{{
    {'C', {-112, 160}, kStanding},
    {'L', {16, 144}, kStanding},
    {kGround, {-96, 272}, 0},
}};
inline constexpr std::array<WireEntry, 5> kBandPassShuntWires{{
    {{-96, 160}, {-96, 128}},
    {{32, 160}, {-96, 160}},
    {{-96, 272}, {-96, 224}},
    {{32, 240}, {32, 272}},
    {{32, 272}, {-96, 272}},
}};

// Capacitor and inductor in series in the line, the capacitor first.
inline constexpr std::array<CellPart, 2> kBandPassSeriesParts{{
    {'C', {-192, 112}, kLying},
    {'L', {0, 112}, kLying},
}};
inline constexpr std::array<WireEntry, 3> kBandPassSeriesWires{{
    {{-256, 128}, {-416, 128}},
    {{-96, 128}, {-192, 128}},
    {{224, 128}, {-16, 128}},
}};

// A last shunt cell needs a wire from the load's node (E - 96) to its own
// node; a last series capacitor gets one over its own second wire; a series
// inductor and a band-stop series cell already end at the load's node.
inline constexpr LadderCell kShuntCapacitor{kShuntCapacitorParts, kShuntCapacitorWires, -416};
inline constexpr LadderCell kSeriesCapacitor{kSeriesCapacitorParts, kSeriesCapacitorWires, -384};
inline constexpr LadderCell kShuntInductor{kShuntInductorParts, kShuntInductorWires, -416};
inline constexpr LadderCell kSeriesInductor{kSeriesInductorParts, kSeriesInductorWires,
                                            std::nullopt};
// A band-stop shunt cell at the end (odd orders) reaches the load through
// the end of its line piece; a band-pass tank is joined like any shunt cell,
// a band-pass series cell ends at the load's node.
inline constexpr LadderCell kBandStopShunt{kBandStopShuntParts, kBandStopShuntWires, -368};
inline constexpr LadderCell kBandStopSeries{kBandStopSeriesParts, kBandStopSeriesWires,
                                            std::nullopt, -48};
inline constexpr LadderCell kTankSeries{kBandStopSeriesParts, kTankSeriesWires, std::nullopt, 0,
                                        true};
inline constexpr LadderCell kBandPassTank{kBandTankParts, kBandPassTankWires, std::nullopt, 0,
                                          true};
inline constexpr LadderCell kBandStopTank{kBandTankParts, kBandStopTankWires, std::nullopt, -48,
                                          true};
inline constexpr LadderCell kBandPassShunt{kBandPassShuntParts, kBandPassShuntWires, -416};
inline constexpr LadderCell kBandPassSeries{kBandPassSeriesParts, kBandPassSeriesWires,
                                            std::nullopt};

}  // namespace korvelin::spice
