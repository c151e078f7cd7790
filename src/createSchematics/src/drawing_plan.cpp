// The drawing calls of a schematic: one per stage of an active cascade (a
// band-stop pair sharing one drawing), or one for the whole ladder.
#include "createSchematics/detail/drawing_plan.h"

#include <stdexcept>

namespace korvelin::detail {
namespace {

// Second-order sections per cascade; an odd order adds the first-order stage.
int stageCount(int order) { return order > 0 ? (order + 1) / 2 : 0; }

int oddFlag(int order) { return order % 2 != 0 ? 1 : 0; }

void requireClass(const std::string& fclass) {
  if (fclass != "lp" && fclass != "hp" && fclass != "bp" && fclass != "bs")
    throw std::invalid_argument("unknown filter class '" + fclass + "'");
}

void requireActive(const std::string& arch) {
  if (arch != "sk" && arch != "mfb")
    throw std::invalid_argument("unknown filter topology '" + arch + "'");
}

const TextRow& stageAt(const TextTable& values, int s) {
  if (s < 0 || static_cast<std::size_t>(s) >= values.size())
    throw std::out_of_range("the value table holds no stage " + std::to_string(s));
  return values[static_cast<std::size_t>(s)];
}

TextRow withoutIndex(const TextRow& stage) {
  if (stage.empty()) throw std::out_of_range("a stage list without its stage index");
  return TextRow(stage.begin() + 1, stage.end());
}

// Lowpass stage s's values followed by those of its highpass partner n + s.
TextRow bandStopValues(const TextTable& values, int s, int n) {
  TextRow merged = withoutIndex(stageAt(values, s));
  const TextRow high = withoutIndex(stageAt(values, n + s));
  merged.insert(merged.end(), high.begin(), high.end());
  return merged;
}

}  // namespace

std::vector<DrawingCall> kicadDrawings(const std::string& arch, const std::string& fclass,
                                       const TextTable& values, int order) {
  requireClass(fclass);
  if (arch == "lum") return {{Drawing::passive_stage, fclass, {}, 0, 0, 0}};
  requireActive(arch);
  const int n = stageCount(order);
  std::vector<DrawingCall> calls;
  if (fclass == "bs") {
    for (int s = 0; s < n; ++s)
      calls.push_back({Drawing::active_bs, fclass, bandStopValues(values, s, n), s, 0, 0});
  } else if (fclass == "bp") {
    for (int s = 0; s < n; ++s)
      calls.push_back({Drawing::active_stage, "lp", stageAt(values, s), s, 0, 0});
    for (int s = n; s < 2 * n; ++s)
      calls.push_back({Drawing::active_stage, "hp", stageAt(values, s), s, 0, 1});
  } else {
    for (int s = 0; s < n; ++s)
      calls.push_back(
          {Drawing::active_stage, fclass, stageAt(values, s), s, s == 0 ? oddFlag(order) : 0, 0});
  }
  return calls;
}

std::vector<DrawingCall> spiceDrawings(const std::string& arch, const std::string& fclass,
                                       const TextTable& values, int order) {
  requireClass(fclass);
  if (arch == "lum") return {{Drawing::spice_lum, fclass, {}, 0, 0, 0}};
  requireActive(arch);
  const Drawing kind = arch == "mfb" ? Drawing::spice_mfb : Drawing::spice_sk;
  // The multiple-feedback drawing numbers a band-pass's highpass parts past
  // its lowpass parts; the Sallen-Key drawing takes no offset.
  const int highOffset = kind == Drawing::spice_mfb ? 2 : 0;
  const int n = stageCount(order);
  std::vector<DrawingCall> calls;
  if (fclass == "bp") {
    for (int s = 0; s < n; ++s)
      calls.push_back({kind, "lp", withoutIndex(stageAt(values, s)), s, 0, 0});
    for (int s = n; s < 2 * n; ++s)
      calls.push_back({kind, "hp", withoutIndex(stageAt(values, s)), s, 0, highOffset});
    return calls;
  }
  for (int s = 0; s < n; ++s) {
    TextRow stage =
        fclass == "bs" ? bandStopValues(values, s, n) : withoutIndex(stageAt(values, s));
    calls.push_back({kind, fclass, std::move(stage), s, s == 0 ? oddFlag(order) : 0, 0});
  }
  return calls;
}

}  // namespace korvelin::detail
