#pragma once
// Refusals that the design driver and the estimates share, word for word, so
// that both answer the same request the same way.
#include <string>
#include <string_view>

#include "Backend/Backend.h"

namespace korvelin::refusals {

// A typed field as the window labels it, and what to write instead.
struct FieldWords {
  const char* name;
  const char* example;
};

inline FieldWords fieldWords(RequestField field) {
  constexpr const char* kFrequency = "write 1.5k, 4n7 or 1e3";
  constexpr const char* kResistance = "write 10k, 4k7 or 1e4";
  switch (field) {
    case RequestField::order: return {"Filter order", "write a whole number such as 4"};
    case RequestField::fc: return {"Cutoff frequency", kFrequency};
    case RequestField::fs: return {"Stop-band frequency", kFrequency};
    case RequestField::att: return {"Stop-band attenuation", "write decibels such as 60 or 40.5"};
    case RequestField::rip: return {"Pass-band ripple", "write decibels such as 1 or 0.5"};
    case RequestField::CV: return {"Resistor value", kResistance};
    case RequestField::lcorner: return {"Lower corner frequency", kFrequency};
    case RequestField::ucorner: return {"Upper corner frequency", kFrequency};
    case RequestField::timp: return {"Target impedance", "write 50, 600 or 1k"};
    case RequestField::tname: return {"Output filename", "write a name such as MyFilter"};
    case RequestField::gbw: return {"Op-amp GBW", "write 3Meg, 1e7 or ideal"};
    case RequestField::aol: return {"Open-loop gain", "write decibels such as 100"};
    case RequestField::gain: return {"Pass-band gain", "write decibels from -20 to 40 such as 6 or 20"};
    case RequestField::vsupply: return {"Supply voltage", "write volts such as 5 or 3.3"};
  }
  return {"Field", "write a number"};
}

// The typed text as a refusal quotes it: at most 24 bytes (cut where a
// character begins), control characters and bytes of no UTF-8 character as
// "?", so that the message stays one readable line whatever was typed.
inline std::string quoted(std::string_view typed) {
  constexpr std::size_t kLongest = 24;
  std::string out = "\"";
  std::size_t i = 0;
  while (i < typed.size() && i < kLongest) {
    const auto c = static_cast<unsigned char>(typed[i]);
    const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool whole = length != 0 && i + length <= typed.size();
    for (std::size_t k = 1; whole && k < length; ++k)
      whole = (static_cast<unsigned char>(typed[i + k]) >> 6) == 2;
    if (whole && length > 1) {
      out.append(typed.substr(i, length));
      i += length;
      continue;
    }
    out += whole && c >= 0x20 && c != 0x7f ? static_cast<char>(c) : '?';
    ++i;
  }
  return out + (i < typed.size() ? "...\"" : "\"");
}

// "Cutoff frequency: <what is wrong>; write 1.5k, 4n7 or 1e3".
inline std::string aboutField(RequestField field, const std::string& problem) {
  const FieldWords words = fieldWords(field);
  return std::string(words.name) + ": " + problem + "; " + words.example;
}

// A field left empty (blanks only).
inline std::string emptyField(RequestField field) { return aboutField(field, "empty"); }

// A field whose typed text reads as no number.
inline std::string unreadableField(RequestField field, std::string_view typed) {
  return aboutField(field, quoted(typed) + " is not a number");
}

// A field that gives no number: empty, or typed text that reads as none.
inline std::string typedFieldRefusal(RequestField field, std::string_view typed) {
  const bool blank = typed.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
  return blank ? emptyField(field) : unreadableField(field, typed);
}

// The gain and supply fields read as numbers out of their range.
inline std::string gainOutOfRange(std::string_view typed) {
  return aboutField(RequestField::gain, quoted(typed) + " lies outside -20 to +40 dB");
}
inline std::string supplyOutOfRange(std::string_view typed) {
  return aboutField(RequestField::vsupply, quoted(typed) + " must be above 0 and at most 36 V");
}
inline std::string ladderGain(std::string_view typed) {
  return std::string(fieldWords(RequestField::gain).name) + ": " + quoted(typed) +
         " cannot be had from a passive LC ladder, whose pass band lies at 0 dB; write 0 or "
         "choose an active topology";
}

// A field read as a number the design cannot take.
inline std::string notPositiveField(RequestField field) {
  return aboutField(field, "must be a positive, finite number");
}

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

// An order below one.
inline std::string orderBelowOne() { return aboutField(RequestField::order, "must be at least 1"); }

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
