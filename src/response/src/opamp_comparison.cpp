// What pre-distortion for a real op-amp buys, shown beside the circuit: the
// same values with ideal op-amps (what the stages were moved to), and the
// values made for ideal op-amps built with the real one (what the circuit
// would do without the move).
#include <stdexcept>

#include "Backend/Backend.h"
#include "circuit.h"
#include "response/response.h"

namespace korvelin::response {

std::optional<Design> uncompensatedDesign(const DesignRequest& request) {
  DesignRequest ideal = request;
  ideal.gbw.clear();
  const DesignOutcome outcome = designValues(ideal);
  if (outcome.table.empty()) return std::nullopt;
  return readDesign(ideal, outcome.table);
}

void compareOpAmps(Response& response, const Design& design, const Design& uncompensated) {
  if (!design.opAmp || design.values.empty()) return;
  Design idealOpAmp = design;
  idealOpAmp.opAmp.reset();
  response.circuitIdealOpAmp = circuitCurve(idealOpAmp, response.hz);
  if (uncompensated.values.empty()) return;
  Design built = uncompensated;
  built.opAmp = design.opAmp;
  try {
    response.withoutPredistortion = circuitCurve(built, response.hz);
  } catch (const std::invalid_argument&) {
    // Rows that do not fit the stages of the uncompensated design: no curve.
  }
}

}  // namespace korvelin::response
