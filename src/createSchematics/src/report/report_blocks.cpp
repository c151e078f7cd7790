#include "report_blocks.h"

#include <stdexcept>

namespace korvelin {

// Every ladder, band ladders included, is one list; every active stage one block.
TextTable reportBlocks(const std::string& /*fclass*/, const std::string& arch,
                       const TextTable& values) {
  if (arch == "lum") return {values.at(0)};
  return values;
}

}  // namespace korvelin
