#pragma once
// Refusals that the design driver and the estimates share, word for word, so
// that both answer the same request the same way.
#include <string>

namespace korvelin::refusals {

inline constexpr const char* kOddBandPass =
    "Sorry, a band-pass filter of lowpass and highpass halves takes even orders only: choose the "
    "band realisation \"sections\" or \"auto\" for an odd order";
inline constexpr const char* kOddBandStop =
    "Sorry, a band-stop filter of lowpass and highpass halves takes even orders only: choose the "
    "band realisation \"sections\" or \"auto\" for an odd order";
inline constexpr const char* kEqualCorners =
    "Please choose two different corner frequencies: the band between them has no width";
inline constexpr const char* kCornerOrder =
    "Please choose a lower corner frequency that is not above the upper corner frequency";

inline constexpr const char* kFractionalOrder =
    "Please choose a whole number as the order: a filter has no fractional order.";

// The order limit of the designs, which the estimates share.
inline std::string orderTooLarge(int limit) {
  return "Sorry, orders above " + std::to_string(limit) +
         " are not supported: the order must lie between 1 and " + std::to_string(limit);
}

// A field that must hold a positive, finite number and does not.
inline std::string notPositive(const std::string& field) {
  return "Please choose a " + field + " that is a positive, finite number";
}

// A field whose text is no number in any notation the program reads.
inline std::string notANumber(const std::string& field) {
  return "The " + field +
         " is not a number: type digits with an SI prefix (\"4n7\", \"10k\", \"1.5Meg\") or "
         "an exponent (\"1.5e3\").";
}

// The op-amp fields: the gain-bandwidth product in Hz ("ideal", or nothing,
// for an ideal op-amp) and the open-loop DC gain in dB.
inline constexpr const char* kGbwNotANumber =
    "The op-amp gain-bandwidth is not a number: type the gain-bandwidth product in Hz with an "
    "SI prefix (\"3Meg\") or an exponent (\"3e6\"), or \"ideal\" for an ideal op-amp.";
inline constexpr const char* kGbwNotPositive =
    "Please choose an op-amp gain-bandwidth that is a positive, finite number of Hz (\"3Meg\"), "
    "or \"ideal\" for an ideal op-amp";
inline constexpr const char* kAolNotANumber =
    "The op-amp open-loop gain is not a number: type it in dB (\"100\"), or leave it empty for "
    "100 dB.";
inline constexpr const char* kAolNotPositive =
    "Please choose an op-amp open-loop gain that is a positive, finite number of dB (\"100\")";

// The open-loop gain above the largest one the program takes.
inline std::string aolTooLarge(double limitDb) {
  return "Please choose an op-amp open-loop gain of at most " +
         std::to_string(static_cast<int>(limitDb)) + " dB";
}

// An elliptic design whose stop band would begin so close above its cutoff
// that double precision no longer places its poles.
inline std::string tooNarrowElliptic(int order) {
  return "Sorry, an elliptic filter of order " + std::to_string(order) +
         " with this ripple and attenuation would start its stop band less than 1e-7 above "
         "the cutoff, closer than the program can compute: please choose a lower order or a "
         "higher stop-band attenuation";
}

}  // namespace korvelin::refusals
