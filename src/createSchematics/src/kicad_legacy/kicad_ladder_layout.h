#pragma once
// Where the KiCad ladder's slots lie. Slot k (k = 1, 2, ...) holds arm k of
// the ladder; the slots run left to right in rows that wrap across the sheet:
// the first row holds slots 1 to 15 at x = 3150 ... 12950, every further row
// 14 slots at x = 3850 ... 12950, its column at x = 3150 left to the wire
// that links it to the row above (and, at the very end, to the load).
#include <string>

namespace korvelin::kicad {

inline constexpr int kLadderFirstX = 3150;     // slot 1, and the link column of later rows
inline constexpr int kLadderPitch = 700;       // between neighbouring slots
inline constexpr int kLadderLine = 1900;       // the signal line in row 0
inline constexpr int kLadderUpperLine = 1500;  // the inductors' line of band-stop series arms
inline constexpr int kLadderTopLine = 1100;    // the top line of a band ladder's four-part tanks
// A band-pass arm's two parts stand this far from its slot: the tank's
// inductor to the left, the series pair's capacitor left and inductor right.
inline constexpr int kBandPassPairOffset = 200;

// Row geometry: a band-stop ladder's shunt arms hang lower, so its rows are
// further apart and its ground line (the rail) lies lower.
struct LadderFrame {
  int rowPitch;  // y offset between rows
  int rail;      // the ground line in row 0
  int ground;    // the ground symbol of row 0, at x = kLadderFirstX
};
inline constexpr LadderFrame kPlainFrame{1250, 2550, 2600};
inline constexpr LadderFrame kBandStopFrame{2050, 2800, 2850};
// A band ladder with four-part tanks reaches up to the top line: its rows
// lie further apart by the height the top line adds.
inline constexpr LadderFrame kBandPassTankFrame{1750, 2550, 2600};
inline constexpr LadderFrame kBandStopTankFrame{2450, 2800, 2850};

inline const LadderFrame& frameOf(const std::string& fclass, bool bandTanks = false) {
  if (bandTanks) return fclass == "bs" ? kBandStopTankFrame : kBandPassTankFrame;
  return fclass == "bs" ? kBandStopFrame : kPlainFrame;
}

struct SlotSpot {
  int row = 0;
  int x = 0;
  bool fillsRow = false;  // the row's last slot (x = 12950), after which the ladder wraps
};

inline SlotSpot slotSpot(int k) {
  constexpr int kFirstRow = 15, kLaterRow = 14;
  if (k <= kFirstRow) return {0, kLadderFirstX + kLadderPitch * (k - 1), k == kFirstRow};
  const int m = k - kFirstRow - 1;
  const int column = m % kLaterRow;
  return {1 + m / kLaterRow, kLadderFirstX + kLadderPitch * (column + 1), column == kLaterRow - 1};
}

// The load resistor's place after `slots` slots: the next slot, or the link
// column of the next row when the last slot filled its row.
inline SlotSpot loadSpot(int slots) {
  const SlotSpot last = slotSpot(slots);
  if (last.fillsRow) return {last.row + 1, kLadderFirstX, false};
  return {last.row, last.x + kLadderPitch, false};
}


}  // namespace korvelin::kicad
