#pragma once
// Standard component values: the preferred-number series of IEC 60063
// ("Preferred number series for resistors and capacitors"), E6 to E96, and
// the values of a series nearest to or either side of a computed value.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvelin::series {

enum class Series { exact, E6, E12, E24, E48, E96 };

// The names a user may choose, "exact" first (as the window and the command
// line list them).
const std::vector<std::string>& names();
// The series of a name, case-insensitive ("e24" or "E24"); none for another text.
std::optional<Series> named(std::string_view name);
std::string nameOf(Series s);
// The tolerance a series' parts are usually made to: "20%" for E6, "10%"
// for E12, "5%" for E24, "2%" for E48, "1%" for E96; empty for exact.
std::string toleranceOf(Series s);

// One decade of the series as its published significant figures (two digits
// for E6 to E24: 10 ... 91; three digits for E48 and E96: 100 ... 976).
// Empty for exact.
std::span<const int> decade(Series s);

// The series values either side of a positive finite value: below <= value <= above
// (both equal when the value is a member). For exact, both are the value.
struct Neighbours {
  double below = 0, above = 0;
};
Neighbours neighbours(double value, Series s);

// The member nearest in ratio (the geometric middle decides); exact keeps
// the value. Values that are not positive and finite come back unchanged.
double nearest(double value, Series s);

// Whether a value is a member of the series to within `relative`.
bool isMember(double value, Series s, double relative = 1e-6);

}  // namespace korvelin::series
