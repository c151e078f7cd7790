#include "design.h"

namespace korvelin {

StatusPair runDesign(const ConvertedRequest&) {
  return {-1, "Sorry, this build checks requests but cannot design filters yet."};
}

}  // namespace korvelin
