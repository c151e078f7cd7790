#pragma once
// The failure trap shared by the pole operations.
#include <exception>
#include <optional>
#include <string_view>

#include "korvelin/log.h"

namespace korvelin::detail {

// Runs `body`; any exception becomes one CRITICAL record with `context` and
// an empty result.
template <class Body>
auto guarded(std::string_view context, Body body) -> std::optional<decltype(body())> {
  try {
    return body();
  } catch (const std::exception& e) {
    log::critical(context, e.what());
  } catch (...) {
    log::critical(context, "unknown failure");
  }
  return std::nullopt;
}

}  // namespace korvelin::detail
