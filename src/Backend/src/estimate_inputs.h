#pragma once
// What both estimates need before they compute: the entries they use, as
// numbers, and the codes of the radio selections.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvelin::estimates {

// A failure of an estimate; its text goes to the user unchanged.
struct EstimateFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The converted entry, or a failure naming the entry when it did not convert.
double required(const std::optional<double>& value, std::string_view entry);

// The code at `index` of one of getDict()'s tables, or a failure naming the box.
const std::string& codeAt(const std::map<int, std::string>& table, int index, std::string_view box);

}  // namespace korvelin::estimates
