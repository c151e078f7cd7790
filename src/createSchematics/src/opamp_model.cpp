#include "opamp_model.h"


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

void writeOpAmpModel(FileSet& files, const std::string& tpath) {
  files.stage(tpath + "/idealOpAmp.lib", opAmpModelText());
}

}  // namespace korvelin
