#pragma once
// Joins two constant tables into one, so that stage drawings sharing rows
// (the op-amps of the three-op-amp loop, say) keep them in one place.
#include <array>
#include <cstddef>

namespace korvelin {

template <typename Row, std::size_t First, std::size_t Second>
constexpr std::array<Row, First + Second> joined(const std::array<Row, First>& first,
                                                 const std::array<Row, Second>& second) {
  std::array<Row, First + Second> rows{};
  for (std::size_t i = 0; i < First; ++i) rows[i] = first[i];
  for (std::size_t i = 0; i < Second; ++i) rows[First + i] = second[i];
  return rows;
}

}  // namespace korvelin
