#include "ladder_plan.h"

#include <map>
#include <stdexcept>

#include "createSchematics/createSchematics.h"
#include "korvelin/ladder_layout.h"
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

// A series tank of a lowpass or highpass ladder with transmission zeros, and
// the four-part arm a band transform makes of it (a parallel pair beside a
// series pair, all in the line).
const ArmRecipe kTankRecipe{{'C', 'L'}, Join::inParallel};
const ArmRecipe kBandTankRecipe{{'C', 'L', 'C', 'L'}, Join::inParallel};

const TextTable::value_type& ladderAt(const TextTable& values, std::size_t entries) {
  if (values.empty()) throw std::out_of_range("the value table holds no ladder");
  const auto& list = values.front();
  if (list.size() < entries)
    throw std::out_of_range("the ladder holds " + std::to_string(list.size()) +
                            " entries, fewer than the order needs");
  return list;
}

// Arm k with its parts read from the ladder from `entry` on.
void addArm(LadderPlan& plan, const ArmRecipe& recipe, int k, bool tank,
            const TextTable::value_type& ladder, std::size_t entry, std::map<char, int>& counts) {
  const bool shunt = k % 2 != 0;
  LadderArm drawn{shunt ? Arm::shunt : Arm::series, recipe.join, {}, tank};
  for (const char letter : recipe.letters) {
    drawn.parts.push_back(
        {letter + std::to_string(++counts[letter]), schematicValueText(ladder[entry]), entry});
    ++entry;
  }
  plan.arms.push_back(std::move(drawn));
}

const ArmRecipe& armRecipe(const ClassRecipe& recipe, int k, bool tank) {
  const bool band = recipe.shunt.letters.size() == 2;
  if (tank) return band ? kBandTankRecipe : kTankRecipe;
  return k % 2 != 0 ? recipe.shunt : recipe.series;
}

}  // namespace

LadderPlan ladderPlan(const std::string& fclass, const TextTable& values, int order) {
  const auto& recipe = recipeOf(fclass);
  if (order < 1) throw std::invalid_argument("a ladder of order " + std::to_string(order));
  const std::size_t perArm = recipe.shunt.letters.size();
  const auto& ladder = ladderAt(values, perArm * static_cast<std::size_t>(order) + 2);
  std::map<char, int> counts;
  LadderPlan plan{schematicValueText(ladder.front()), schematicValueText(ladder.back()),
                  ladder.size() - 1, {}, fclass == "bs"};
  const auto slots = perArm == 2 ? ladder_layout::bandArmSlots(order, ladder.size())
                                 : ladder_layout::armSlots(order, ladder.size());
  for (const auto& slot : slots) {
    const ArmRecipe& arm = armRecipe(recipe, slot.k, slot.tank);
    addArm(plan, arm, slot.k, slot.tank, ladder, slot.entry, counts);
  }
  return plan;
}

}  // namespace korvelin::ladder
