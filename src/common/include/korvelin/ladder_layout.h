#pragma once
// Where the arms of a lowpass or highpass LC ladder stand in its value list,
// shared by the engine that fills the list and every reader of it (drawings,
// report, response).
//
// An all-pole ladder of order n holds one entry per element: source, arm 1
// ... arm n, load (n + 2 entries). A ladder with transmission zeros
// (Chebyshev II, elliptic) realises each finite zero pair by a parallel LC
// tank in a series arm: every series arm is a tank except, for an even
// order, the last one, which stays a plain element. A tank arm holds two
// entries, its capacitor first, then its inductor; so the list holds
// n + 2 + (n - 1) / 2 entries. The two sizes differ from order 3 on (orders
// 1 and 2 have no tank), and the size alone tells the two layouts apart.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace korvelin::ladder_layout {

// Arm k (1 ... n, odd k shunt) and the entry its first value stands at.
struct ArmSlot {
  int k = 0;
  std::size_t entry = 0;
  bool tank = false;  // a capacitor at `entry` and an inductor at entry + 1
};

// The number of tank arms of a ladder with transmission zeros of order n.
inline int tankCount(int order) { return order >= 1 ? (order - 1) / 2 : 0; }

// Whether arm k of a ladder with transmission zeros of order n is a tank.
inline bool isTankArm(int order, int k) {
  return k % 2 == 0 && !(order % 2 == 0 && k == order);
}

// The entries of a ladder with transmission zeros: n + 2 + tanks.
inline std::size_t zeroLadderEntries(int order) {
  return static_cast<std::size_t>(order + 2 + tankCount(order));
}

// The arms of order n, `plain` entries for an arm without a tank and `tank`
// entries for a tank arm, tanks placed where `tanks` says there are any.
inline std::vector<ArmSlot> slotsOf(int order, bool tanks, std::size_t plain, std::size_t tank) {
  std::vector<ArmSlot> slots;
  std::size_t entry = 1;
  for (int k = 1; k <= order; ++k) {
    const bool isTank = tanks && isTankArm(order, k);
    slots.push_back({k, entry, isTank});
    entry += isTank ? tank : plain;
  }
  return slots;
}

// The arms of a lowpass or highpass ladder of order n whose list holds
// `entries` values (an all-pole list may run longer: its extra entries are
// not read). Throws std::out_of_range for a list too short for the order.
inline std::vector<ArmSlot> armSlots(int order, std::size_t entries) {
  if (order < 1) throw std::out_of_range("a ladder of order " + std::to_string(order));
  const bool tanks = tankCount(order) > 0 && entries == zeroLadderEntries(order);
  if (!tanks && entries < static_cast<std::size_t>(order + 2))
    throw std::out_of_range("a ladder of order " + std::to_string(order) + " in " +
                            std::to_string(entries) + " entries");
  return slotsOf(order, tanks, 1, 2);
}

// Band ladders hold two entries per arm (its capacitor, then its inductor):
// 2 n + 2 in all. A band ladder with transmission zeros transforms each
// series tank into an arm of four parts, all in the line: a capacitor and an
// inductor in parallel (entries 1, 2 of the arm) beside a capacitor and an
// inductor in series (entries 3, 4); so it holds 2 n + 2 + 2 tanks entries.
inline std::size_t bandZeroLadderEntries(int order) {
  return static_cast<std::size_t>(2 * order + 2 + 2 * tankCount(order));
}

// The arms of a band ladder of order n whose list holds `entries` values
// (an all-pole list may run longer). Throws std::out_of_range for a list too
// short for the order.
inline std::vector<ArmSlot> bandArmSlots(int order, std::size_t entries) {
  if (order < 1) throw std::out_of_range("a band ladder of order " + std::to_string(order));
  const bool tanks = tankCount(order) > 0 && entries == bandZeroLadderEntries(order);
  if (!tanks && entries < static_cast<std::size_t>(2 * order + 2))
    throw std::out_of_range("a band ladder of order " + std::to_string(order) + " in " +
                            std::to_string(entries) + " entries");
  return slotsOf(order, tanks, 2, 4);
}

}  // namespace korvelin::ladder_layout
