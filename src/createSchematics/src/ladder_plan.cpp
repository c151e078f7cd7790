#include "ladder_plan.h"

#include <map>
#include <stdexcept>

#include "createSchematics/createSchematics.h"

namespace korvelin::ladder {
namespace {

// A part of an arm: its letter and the ladder of the table that gives its
// value (the entry is the arm's position within its run).
struct PartSource {
  char letter;
  std::size_t ladder;
};

// The arms of one run: odd positions are shunt arms, even ones series arms.
struct Run {
  std::vector<PartSource> shunt;
  std::vector<PartSource> series;
};

const std::map<std::string, std::vector<Run>> kRuns{
    {"lp", {{{{'C', 0}}, {{'L', 0}}}}},
    {"hp", {{{{'L', 0}}, {{'C', 0}}}}},
    {"bp", {{{{'C', 0}}, {{'L', 0}}}, {{{'L', 1}}, {{'C', 1}}}}},
    {"bs", {{{{'C', 0}, {'L', 1}}, {{'C', 1}, {'L', 0}}}}},
};

const std::vector<Run>& runsOf(const std::string& fclass) {
  const auto it = kRuns.find(fclass);
  if (it == kRuns.end()) throw std::invalid_argument("unknown filter class '" + fclass + "'");
  return it->second;
}

const TextTable::value_type& ladderAt(const TextTable& values, std::size_t ladder, int order) {
  if (ladder >= values.size())
    throw std::out_of_range("the value table holds no ladder " + std::to_string(ladder));
  const auto& list = values[ladder];
  if (list.size() < static_cast<std::size_t>(order) + 2)
    throw std::out_of_range("ladder " + std::to_string(ladder) + " holds " +
                            std::to_string(list.size()) + " entries, fewer than the order needs");
  return list;
}

class PlanBuilder {
 public:
  PlanBuilder(const TextTable& values, int order) : values_(values), order_(order) {}

  void addRun(const Run& run) {
    for (int k = 1; k <= order_; ++k) {
      const bool shunt = k % 2 != 0;
      LadderArm arm{shunt ? Arm::shunt : Arm::series, {}};
      for (const auto& source : shunt ? run.shunt : run.series)
        arm.parts.push_back({nextName(source.letter), valueOf(source.ladder, k)});
      arms_.push_back(std::move(arm));
    }
  }

  std::vector<LadderArm> arms() && { return std::move(arms_); }

 private:
  std::string nextName(char letter) { return letter + std::to_string(++counts_[letter]); }
  std::string valueOf(std::size_t ladder, int k) {
    return cellText(ladderAt(values_, ladder, order_)[static_cast<std::size_t>(k)]);
  }

  const TextTable& values_;
  int order_;
  std::map<char, int> counts_;
  std::vector<LadderArm> arms_;
};

}  // namespace

LadderPlan ladderPlan(const std::string& fclass, const TextTable& values, int order) {
  const auto& runs = runsOf(fclass);
  if (order < 1) throw std::invalid_argument("a ladder of order " + std::to_string(order));
  PlanBuilder builder(values, order);
  for (const auto& run : runs) builder.addRun(run);
  const auto& first = ladderAt(values, 0, order);
  return {cellText(first.front()), cellText(first.back()), std::move(builder).arms()};
}

}  // namespace korvelin::ladder
