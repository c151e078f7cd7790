#include "estimate_inputs.h"

namespace korvelin::estimates {

double required(const std::optional<double>& value, std::string_view entry) {
  if (!value) throw EstimateFailure("The " + std::string(entry) + " is not a number.");
  return *value;
}

const std::string& codeAt(const std::map<int, std::string>& table, int index,
                          std::string_view box) {
  const auto it = table.find(index);
  if (it == table.end())
    throw EstimateFailure("There is no " + std::string(box) + " with the index " +
                          std::to_string(index) + ".");
  return it->second;
}

}  // namespace korvelin::estimates
