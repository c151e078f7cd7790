#include "ladder_plan.h"

#include <map>
#include <stdexcept>

#include "createSchematics/createSchematics.h"
#include "value_text.h"

namespace korvelin::ladder {
namespace {

// What the arms of a class hold: their letters in table order (entry
// (k - 1) x parts + 1 + i of the ladder is part i of arm k) and their join.
struct ArmRecipe {
  std::vector<char> letters;
  Join join;
};

struct ClassRecipe {
  ArmRecipe shunt, series;
};

const std::map<std::string, ClassRecipe> kRecipes{
    {"lp", {{{'C'}, Join::single}, {{'L'}, Join::single}}},
    {"hp", {{{'L'}, Join::single}, {{'C'}, Join::single}}},
    {"bp", {{{'C', 'L'}, Join::inParallel}, {{'C', 'L'}, Join::inSeries}}},
    {"bs", {{{'C', 'L'}, Join::inSeries}, {{'C', 'L'}, Join::inParallel}}},
};

const ClassRecipe& recipeOf(const std::string& fclass) {
  const auto it = kRecipes.find(fclass);
  if (it == kRecipes.end()) throw std::invalid_argument("unknown filter class '" + fclass + "'");
  return it->second;
}

const TextTable::value_type& ladderAt(const TextTable& values, std::size_t entries) {
  if (values.empty()) throw std::out_of_range("the value table holds no ladder");
  const auto& list = values.front();
  if (list.size() < entries)
    throw std::out_of_range("the ladder holds " + std::to_string(list.size()) +
                            " entries, fewer than the order needs");
  return list;
}

}  // namespace

LadderPlan ladderPlan(const std::string& fclass, const TextTable& values, int order) {
  const auto& recipe = recipeOf(fclass);
  if (order < 1) throw std::invalid_argument("a ladder of order " + std::to_string(order));
  const std::size_t perArm = recipe.shunt.letters.size();
  const auto& ladder = ladderAt(values, perArm * static_cast<std::size_t>(order) + 2);
  std::map<char, int> counts;
  LadderPlan plan{schematicValueText(ladder.front()), schematicValueText(ladder.back()), {}};
  for (int k = 1; k <= order; ++k) {
    const bool shunt = k % 2 != 0;
    const ArmRecipe& arm = shunt ? recipe.shunt : recipe.series;
    LadderArm drawn{shunt ? Arm::shunt : Arm::series, arm.join, {}};
    std::size_t entry = perArm * static_cast<std::size_t>(k - 1) + 1;
    for (const char letter : arm.letters)
      drawn.parts.push_back(
          {letter + std::to_string(++counts[letter]), schematicValueText(ladder[entry++])});
    plan.arms.push_back(std::move(drawn));
  }
  return plan;
}

}  // namespace korvelin::ladder
