#pragma once
// How many capacitors and inductors the command line's lumped elliptic
// ladders of orders 5 and 6 draw: two series tanks (two parts each, four in a
// band ladder) and, for order 6, a plain last series arm as well.
#include <cstddef>
#include <vector>

namespace schematics_test {

struct EllipticLadderParts {
  const char* fclass;  // as the command line names it
  const char* order;
  std::size_t capacitors, inductors;
};

inline const std::vector<EllipticLadderParts>& ellipticLadderParts() {
  static const std::vector<EllipticLadderParts> parts = {
      {"lowpass", "5", 5, 2},  {"highpass", "5", 2, 5}, {"bandpass", "5", 7, 7},
      {"bandstop", "5", 7, 7}, {"lowpass", "6", 5, 3},  {"highpass", "6", 3, 5},
      {"bandpass", "6", 8, 8}, {"bandstop", "6", 8, 8}};
  return parts;
}

}  // namespace schematics_test
