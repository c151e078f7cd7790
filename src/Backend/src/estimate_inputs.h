#pragma once
// What both estimates read before they compute: the entries they use, as
// checked numbers, the codes of the radio selections, and the design the
// fields describe (its type, its settings, where its prototype is placed).
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Backend/Backend.h"
#include "filter_response.h"
#include "prototypes.h"

namespace korvelin::estimates {

// A failure of an estimate; its text goes to the user unchanged.
struct EstimateFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kTooHigh =
    "Sorry, the engine can't handle such high numbers. You can still increase n on your own if "
    "you'd like";
inline constexpr double kMaxAttenuationDb = 3000;

// An entry that gave no number; the estimate names it with its typed text.
struct UnreadableEntry : EstimateFailure {
  explicit UnreadableEntry(RequestField f) : EstimateFailure("unreadable entry"), field(f) {}
  RequestField field;
};

// The converted entry, or an UnreadableEntry when it did not convert.
double required(const std::optional<double>& value, RequestField entry);

// The code at `index` of one of getDict()'s tables, or a failure naming the box.
const std::string& codeAt(const std::map<int, std::string>& table, int index, std::string_view box);

// A frequency entry: converted, finite and above 0.
double frequency(const std::optional<double>& value, RequestField entry);

// Where the class code places the prototype; only the entries the class uses
// are read. Band corners must not be in reverse order; `halves` places a
// band design as its lowpass and highpass halves, else as the band transform
// (whose corners must differ).
Placement placementOf(const std::string& fclass, const std::optional<double>& fc,
                      const std::optional<double>& lcorner, const std::optional<double>& ucorner,
                      bool halves = false);

// The settings the type code reads: the ripple of ch1 and ell, the
// attenuation of ch2 and ell, the Bessel normalisation of the radio index.
prototypes::Settings settingsOf(const std::string& type, const std::optional<double>& rip,
                                const std::optional<double>& att, int besselIndex);

// The order of getSatt, as a design takes it: a whole number from 1 to
// kMaxOrder (kMaxLegendreOrder for Legendre), even for band designs of halves.
int orderOf(const std::optional<double>& value, const std::string& type,
            const std::string& fclass, bool halves = false);

// The whole decibels an estimate reports: the greatest whole number not
// above the attenuation, allowing for the rounding of the product of the
// response's factors (an attenuation that is a whole number in exact
// arithmetic must not come out one below it).
double wholeDecibels(double attenuationDb);

}  // namespace korvelin::estimates
