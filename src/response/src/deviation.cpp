// The cost of the written values: the circuit's magnitude against the ideal
// it is built to over the pass bands and at the stop-band frequency. An active
// band design realised as halves is held against the halves' own ideal, not
// the band transform that is plotted: what it lacks of that is its form's,
// not the values'.
#include <algorithm>
#include <cmath>

#include "Backend/notation.h"
#include "response/response.h"

namespace korvelin::response {
namespace {

constexpr int kPerDecade = 200;
// The step response is not used here; evaluateAt wants a length.
constexpr int kNoStep = 2;

// The largest difference, and where, over the points whose ideal lies
// above `floorDb`.
struct Worst {
  double db = 0, hz = 0;
};
Worst worstDifference(const Design& design, const std::vector<double>& hz,
                      double floorDb = -HUGE_VAL) {
  const Response r = evaluateAt(design, hz, kNoStep);
  const Curve ideal = realisedIdeal(design, r.hz);
  Worst worst;
  for (std::size_t i = 0; i < r.hz.size(); ++i) {
    const double d = std::abs(r.circuit.magDb[i] - ideal.magDb[i]);
    if (ideal.magDb[i] > floorDb && !(d <= worst.db)) worst = {d, r.hz[i]};
  }
  return worst;
}

// Where a user reads the response: from a decade below the lowest pass-band
// edge to a decade above the highest, except that a highpass or band-stop
// passes on until its op-amps end it, so its range ends with its pass band.
Grid readRange(const Design& design, const std::vector<Band>& bands) {
  const bool passesOn = design.fclass == "hp" || design.fclass == "bs";
  return {bands.front().fromHz / 10, bands.back().toHz * (passesOn ? 1 : 10), kPerDecade};
}

}  // namespace

std::optional<Deviation> deviation(const DesignRequest& request, const TextTable& table) {
  const auto design = readDesign(request, table);
  if (!design || design->values.empty()) return std::nullopt;
  std::vector<double> hz;
  for (const Band& band : passBands(design->fclass, design->fc, design->lcorner, design->ucorner)) {
    const auto points = gridPoints({band.fromHz, band.toHz, kPerDecade});
    hz.insert(hz.end(), points.begin(), points.end());
  }
  std::sort(hz.begin(), hz.end());
  Deviation d;
  d.passDb = worstDifference(*design, hz).db;
  const auto fs = cEEn(request.fs);
  if (fs && std::isfinite(*fs) && *fs > 0) {
    d.stopHz = *fs;
    d.stopDb = worstDifference(*design, {*fs}).db;
  }
  const auto bands = passBands(design->fclass, design->fc, design->lcorner, design->ucorner);
  const Worst above = worstDifference(*design, gridPoints(readRange(*design, bands)), kReadFloorDb);
  d.aboveFloorDb = above.db;
  d.aboveFloorHz = above.hz;
  if (!std::isfinite(d.passDb) || !std::isfinite(d.stopDb) || !std::isfinite(d.aboveFloorDb))
    return std::nullopt;
  return d;
}

}  // namespace korvelin::response
