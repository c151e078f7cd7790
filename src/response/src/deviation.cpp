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

double worstDifference(const Design& design, const std::vector<double>& hz) {
  const Response r = evaluateAt(design, hz, kNoStep);
  const Curve ideal = realisedIdeal(design, r.hz);
  double worst = 0;
  for (std::size_t i = 0; i < r.hz.size(); ++i)
    worst = std::max(worst, std::abs(r.circuit.magDb[i] - ideal.magDb[i]));
  return worst;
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
  d.passDb = worstDifference(*design, hz);
  const auto fs = cEEn(request.fs);
  if (fs && std::isfinite(*fs) && *fs > 0) {
    d.stopHz = *fs;
    d.stopDb = worstDifference(*design, {*fs});
  }
  if (!std::isfinite(d.passDb) || !std::isfinite(d.stopDb)) return std::nullopt;
  return d;
}

}  // namespace korvelin::response
