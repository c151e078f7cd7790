// The tolerance settings read from their texts, every refusal naming its
// field and showing what to type.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "Backend/notation.h"
#include "tolerance/tolerance.h"

namespace korvelin::tolerance {
namespace {

constexpr const char* kBlanks = " \t\n\r\f\v";
constexpr const char* kToleranceExample = "write R=1%,C=5%,L=5%";

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  // The length runs from the first to the last non-blank inclusive: " 5% " gives "5%".
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string lower(std::string text) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// One "R=1%" of the tolerance list into `settings`; the refusal, or nothing.
std::optional<std::string> readTolerance(const std::string& item, Settings& settings) {
  const auto refuse = [&](const std::string& what) {
    return "Tolerance: " + quoted(item) + " " + what + "; " + kToleranceExample;
  };
  // Only the first '=' splits, so "R=1=2" hands "1=2" to the number check, which refuses it.
  const auto equals = item.find('=');
  if (equals == std::string::npos) return refuse("names no part");
  const std::string part = lower(trimmed(item.substr(0, equals)));
  // The part is trimmed and lower-cased first, so " c " selects the capacitor tolerance.
  double* target = part == "r" ? &settings.resistorPct
                   : part == "c" ? &settings.capacitorPct
                   : part == "l" ? &settings.inductorPct
                                 : nullptr;
  if (!target) return refuse("names no part (R, C or L)");
  std::string number = trimmed(item.substr(equals + 1));
  // One trailing '%' is dropped and the blanks before it trimmed: "5 %" becomes "5".
  if (!number.empty() && number.back() == '%') number = trimmed(number.substr(0, number.size() - 1));
  const auto value = cEEn(number);
  if (!value || !std::isfinite(*value)) return refuse("is not a number");
  // The target is written only after every check passes; a refusal discards the whole `settings`
  // in readSettings anyway.
  if (*value < 0) return refuse("is negative");
  if (*value > kMaxTolerancePct) return refuse("is above 50 %");
  *target = *value;
  return std::nullopt;
}

// A whole number from `low` to `high`, or nothing.
template <typename Number>
std::optional<Number> wholeNumber(const std::string& text, Number low, Number high) {
  const std::string t = trimmed(text);
  Number value{};
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // from_chars takes no leading '+', and trailing characters are refused; "-1" fails for the
  // unsigned seed.
  if (t.empty() || error != std::errc{} || end != t.data() + t.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

std::variant<Settings, std::string> readSettings(const SettingsText& text) {
  Settings settings;
  std::string list = text.tolerance;
  std::size_t start = 0;
  // Items are split on commas; empty ones such as those in ",," are skipped. For "R=1%,C=5%" (size
  // 9), the second search finds no comma, comma becomes 9, start becomes 10 and the loop ends. A
  // blank list keeps the default tolerances. The first refused item ends the whole read.
  while (!trimmed(list).empty() && start <= list.size()) {
    const auto comma = std::min(list.find(',', start), list.size());
    const std::string item = trimmed(list.substr(start, comma - start));
    if (!item.empty())
      if (const auto refusal = readTolerance(item, settings)) return *refusal;
    start = comma + 1;
  }
  const std::string distribution = lower(trimmed(text.distribution));
  // Compared lower-cased and trimmed, but the refusal quotes the text as typed.
  if (distribution == "uniform")
    settings.distribution = Distribution::uniform;
  else if (distribution == "gaussian")
    settings.distribution = Distribution::gaussian;
  else
    return "Distribution: " + quoted(text.distribution) + " is neither; write uniform or gaussian";
  const auto runs = wholeNumber<int>(text.runs, 1, kMaxRuns);
  if (!runs)
    return "Runs: " + quoted(text.runs) + " is not a whole number from 1 to 100000; write 500";
  settings.runs = *runs;
  // Any uint64 is accepted, so only non-numbers and out-of-range texts are refused.
  const auto seed = wholeNumber<std::uint64_t>(text.seed, 0, UINT64_MAX);
  if (!seed) return "Seed: " + quoted(text.seed) + " is not a whole number of 0 or more; write 1";
  settings.seed = *seed;
  return settings;
}

}  // namespace korvelin::tolerance
