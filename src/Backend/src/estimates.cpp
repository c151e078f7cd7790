// Placeholder until the order and attenuation estimates are built.
#include "Backend/Backend.h"

namespace korvelin {

StatusPair getN(const std::string&, const std::string&, const std::string&, int, int,
                const std::string&, const std::string&, const std::string&) {
  return {-1, "Sorry, the minimum order estimate is not available in this build yet."};
}

StatusPair getSatt(const std::string&, const std::string&, const std::string&, int, int,
                   const std::string&, const std::string&, const std::string&) {
  return {-1, "Sorry, the stop-band attenuation estimate is not available in this build yet."};
}

}  // namespace korvelin
