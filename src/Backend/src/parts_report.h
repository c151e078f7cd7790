#pragma once
// What the engine adds to the text report: the lines under its head that
// state what was asked (frequencies, ripple, attenuation, resistor or
// impedance, series), and its block on buyable parts: what snapping to a
// series cost (the deviation from the ideal in decibels, each stage's f0 and
// Q errors) and the op-amp each active stage needs (gain-bandwidth product,
// slew rate), with the lines the design's answer repeats.
#include <optional>
#include <string>
#include <vector>

#include "Backend/Backend.h"
#include "series/series.h"
#include "stage_figures.h"

namespace korvelin {

// Three significant figures and an SI prefix: "160 kHz", "1.88 MHz".
std::string eng(double value, const char* unit);

struct PartsText {
  std::string head;     // for the report's head, under its class and topology lines
  std::string block;    // for the end of the text report
  std::string summary;  // for the design's answer
};

// `kinds` is empty for a ladder. `exact` and `written` are the table before
// and after snapping.
PartsText partsText(const ConvertedRequest& r, const ValueTable& exact, const ValueTable& written,
                    const std::vector<RowKind>& kinds, series::Series s,
                    const std::optional<Deviation>& deviation);

}  // namespace korvelin
