// The stages' sensitivities as the report states them: each stage's largest
// per figure and the part of the design that moves its stage the most.
#include <cmath>
#include <cstdio>

#include "tolerance/tolerance.h"

namespace korvelin::tolerance {
namespace {

// Parts of equal sensitivity (R1 and R2 of an equal-resistor stage) differ
// only by rounding: the first one named keeps its place.
constexpr double kTie = 1e-6;

// A figure replaces the kept one only when its magnitude beats the kept magnitude by more than
// kTie. So with kept -2.0 from R1, a later 2.0000005 from R2 leaves R1 in place. A figure that no
// part beats leaves the part name empty, which the callers read as "no such figure".
void keepLarger(Largest& kept, const std::string& part, double s) {
  if (std::abs(s) > std::abs(kept.s) + kTie) kept = {part, s};
}

// Sign always shown, two decimals, e.g. "Q -1.00 to R3"; snprintf cuts a text longer than the
// 96-byte buffer rather than overrunning it.
std::string figure(const char* name, const Largest& l) {
  char text[96];
  std::snprintf(text, sizeof text, "%s %+.2f to %s", name, l.s, l.part.c_str());
  return text;
}

}  // namespace

// Rows without sensitivities give no entry, so the result can be shorter than `rows` and its
// positions need not match theirs.
std::vector<StageSensitivity> largestSensitivities(const std::vector<response::StageRow>& rows) {
  std::vector<StageSensitivity> out;
  for (const auto& row : rows) {
    if (row.sensitivities.empty()) continue;
    StageSensitivity s{row.stage, row.kind, {}, {}, {}};
    for (const auto& p : row.sensitivities) {
      keepLarger(s.f0, p.part, p.f0);
      keepLarger(s.Q, p.part, p.Q);
      keepLarger(s.fz, p.part, p.fz);
    }
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<Worst> worstOf(const StageSensitivity& s) {
  std::optional<Worst> worst;
  // Scanned in the order f0, Q, zero with the same tie rule, so f0 wins a tie with Q; figures with
  // an empty part are skipped, and all three empty gives no result.
  const std::pair<const Largest*, const char*> figures[] = {{&s.f0, "f0"}, {&s.Q, "Q"}, {&s.fz, "zero"}};
  for (const auto& [l, name] : figures)
    if (!l->part.empty() && (!worst || std::abs(l->s) > std::abs(worst->largest.s) + kTie))
      worst = Worst{name, *l};
  return worst;
}

std::string sensitivityText(const std::vector<response::StageRow>& rows) {
  const auto stages = largestSensitivities(rows);
  // No stage with sensitivities gives an empty text, not a bare heading.
  if (stages.empty()) return {};
  std::string text = "Sensitivities, S = d ln y / d ln x (ideal op-amp), the largest of each stage:\n";
  const StageSensitivity* worstStage = nullptr;
  std::optional<Worst> worst;
  for (const auto& s : stages) {
    // f0 is printed for every stage; Q and the zero only when a part was found for them.
    text += "Stage " + std::to_string(s.stage) + " (" + s.kind + "): " + figure("f0", s.f0);
    if (!s.Q.part.empty()) text += ", " + figure("Q", s.Q);
    if (!s.fz.part.empty()) text += ", " + figure("zero", s.fz);
    text += "\n";
    const auto own = worstOf(s);
    // Across stages the earliest stage wins a tie; worstStage points into `stages`, which outlives
    // its use below.
    if (own && (!worst || std::abs(own->largest.s) > std::abs(worst->largest.s) + kTie))
      worst = own, worstStage = &s;
  }
  if (worst) {
    char line[160];
    std::snprintf(line, sizeof line, "Most sensitive part: %s of stage %d (S of %s = %+.2f)\n",
                  worst->largest.part.c_str(), worstStage->stage, worst->figure.c_str(),
                  worst->largest.s);
    text += line;
  }
  return text;
}

std::string sensitivityNote(const DesignRequest& request, const TextTable& table) {
  const auto design = response::readDesign(request, table);
  // An unreadable design gives an empty note.
  return design ? sensitivityText(response::stageRows(*design, table)) : "";
}

}  // namespace korvelin::tolerance
