#pragma once
// The program's own rough stop-band attenuation: plain formulas in the order
// n and the frequency ratio r, used exactly as the window documents them.
#include <optional>
#include <string>

namespace korvelin::estimates {

// The frequency ratio r of the class code (lp, hp, bp, bs); only the entries
// the class uses must be present. Throws EstimateFailure.
double frequencyRatio(const std::string& fclass, const std::optional<double>& fc,
                      const std::optional<double>& fs, const std::optional<double>& lcorner,
                      const std::optional<double>& ucorner);

// The attenuation in dB for the type code, before rounding down. Throws
// EstimateFailure where the arithmetic has no real result.
double roughAttenuation(const std::string& ftype, double r, double n,
                        const std::optional<double>& rip);

// The greatest whole number not above `attenuation`. Throws EstimateFailure
// for NaN and for values beyond the range of a 64-bit integer.
long long floorToWhole(double attenuation);

}  // namespace korvelin::estimates
