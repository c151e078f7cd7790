#include "opamp_model.h"

#include "file_writer.h"

namespace korvelin {

// A transconductance of 10^10 S into 1 ohm: an open-loop gain of 10^10, so
// the unity-gain stages simulate as ideal. The supply pins are not used.
const std::string& opAmpModelText() {
  static const std::string text =
      ".SUBCKT idealOpAmp   in+   in-  out  v+   v- \n"
      "Gx 0 out in+ in- 10000meg\n"
      "Rx out 0 1 \n"
      ".ends";
  return text;
}

void writeOpAmpModel(const std::string& tpath) {
  writeFileReplacing(tpath + "/idealOpAmp.lib", opAmpModelText());
}

}  // namespace korvelin
